#pragma once
// Log lines for refusals that a flood repeats: each kind of refusal from one
// address is written once per interval, with the number of refusals the
// previous line left untold, so a flood costs a few lines a minute instead
// of one per request.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "tracker/protocol/log_sink.h"

namespace dorva::tracker {

class RefusalLog {
public:
    // `intervalSeconds` on the clock whose readings Refused is given.
    explicit RefusalLog(LogSink log, double intervalSeconds = 60);

    // One refusal of `kind` ("connection cap", "password queue full", …) to
    // `address` at steady time `now`. Safe from several threads.
    void Refused(std::string_view kind, std::string_view address, double now);

private:
    struct Seen {
        double loggedAt = 0;
        std::size_t untold = 0;  // refusals since the last line
    };
    void Forget(double now);

    LogSink log_;
    double interval_;
    std::mutex mutex_;
    std::unordered_map<std::string, Seen> seen_;  // kind + ' ' + address
};

}  // namespace dorva::tracker
