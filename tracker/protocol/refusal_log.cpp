#include "tracker/protocol/refusal_log.h"

#include <utility>

namespace dorva::tracker {
namespace {

// Past this many remembered addresses the stale ones are dropped, so a flood
// from many addresses cannot grow the table without bound.
constexpr std::size_t kForgetAbove = 4096;

}  // namespace

RefusalLog::RefusalLog(LogSink log, double intervalSeconds)
    : log_(std::move(log)), interval_(intervalSeconds) {}

void RefusalLog::Refused(std::string_view kind, std::string_view address, double now) {
    std::string line;
    {
        std::lock_guard lock(mutex_);
        if (seen_.size() >= kForgetAbove) Forget(now);
        std::string key;
        key.reserve(kind.size() + 1 + address.size());
        key.append(kind).append(1, ' ').append(address);
        auto [it, first] = seen_.try_emplace(std::move(key));
        Seen& seen = it->second;
        if (!first && now - seen.loggedAt < interval_) {
            ++seen.untold;
            return;
        }
        line = "refused " + std::string(kind) + " from " + std::string(address.empty() ? "-" : address);
        if (seen.untold > 0) line += " (and " + std::to_string(seen.untold) + " more since the last line)";
        line += "\n";
        seen.loggedAt = now;
        seen.untold = 0;
    }
    if (log_) log_(line);
}

// Entries whose interval has passed carry at most an untold count; a later
// refusal from the same address starts a fresh line anyway.
void RefusalLog::Forget(double now) {
    std::erase_if(seen_, [&](const auto& entry) { return now - entry.second.loggedAt >= interval_; });
}

}  // namespace dorva::tracker
