#pragma once
// Where the server's log lines go: standard error in the program, a string
// in tests, nowhere when nobody asked.

#include <functional>
#include <string_view>

namespace dorva::tracker {

// Receives finished lines, newline included; called from several threads.
using LogSink = std::function<void(std::string_view line)>;

}  // namespace dorva::tracker
