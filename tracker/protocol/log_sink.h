#pragma once
// Where the server's log lines go: standard error in the program, a string
// in tests, nowhere when nobody asked.

#include <functional>
#include <string>
#include <string_view>

#include "tracker/store/store.h"

namespace dorva::tracker {

// Receives finished lines, newline included; called from several threads.
using LogSink = std::function<void(std::string_view line)>;

// A change the store refused, with the store's own text, which never holds
// what a request carried.
inline void LogStoreFailure(const LogSink& log, const StoreError& error) {
    if (log) log(std::string("store failure: ") + error.what() + "\n");
}

}  // namespace dorva::tracker
