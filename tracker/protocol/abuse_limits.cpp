/*
 * Implements the token buckets and the wrong-password throttle. RateLimiter never ticks on its
 * own: a bucket is refilled only when its key comes back, from the seconds since it was last
 * touched. GuessThrottle counts failures per address and per account, and keeps each account's few
 * recent good addresses. Callers ask Slowed before trying a password, then report the attempt with
 * Allowed, Wrong or Right. Forget on either class drops entries whose answers would be the same as
 * having no entry at all.
 */
#include "tracker/protocol/abuse_limits.h"

#include <algorithm>
#include <cmath>

namespace dorva::tracker {
namespace {

// A few devices and networks per owner (home, work, phone, a new lease).
constexpr std::size_t kUsualAddresses = 4;

}  // namespace

double RateLimiter::Refilled(const Bucket& bucket, double now) const {
    // Tokens grow at perMinute/60 per second, capped at burst. For example, with burst 5 and 30
    // per minute, 0.5 tokens and 4 seconds elapsed give 0.5 + 2 = 2.5.
    return std::min(rate_.burst, bucket.tokens + (now - bucket.at) * rate_.perMinute / 60);
}

bool RateLimiter::Take(const std::string& key, double now) {
    if (rate_.burst <= 0) return true;
    // The bucket value here only matters for a new key, which starts full.
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{rate_.burst, now});
    Bucket& bucket = it->second;
    bucket.tokens = fresh ? rate_.burst : Refilled(bucket, now);
    bucket.at = now;
    // Below one token the action is refused without a debit, and `at` has already moved to now.
    // The partial token is kept, so refilling goes on from here.
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

void RateLimiter::Forget(double now) {
    // A full bucket answers exactly as a new key would, so erasing it changes no outcome.
    std::erase_if(buckets_, [&](const auto& entry) { return Refilled(entry.second, now) >= rate_.burst; });
}

bool GuessThrottle::Delayed(const std::unordered_map<std::string, Failures>& table, const std::string& key,
                            double now) const {
    auto it = table.find(key);
    if (it == table.end() || it->second.count < limits_.free) return false;
    // Capping at 30 doublings keeps ldexp finite. For example, with free 5 and firstDelay 1, count
    // 8 gives 3 doublings, so 8 seconds, never more than maxDelay.
    const int doublings = std::min(it->second.count - limits_.free, 30);
    const double delay = std::min(limits_.firstDelay * std::ldexp(1.0, doublings), limits_.maxDelay);
    // The delay runs from the last wrong password, or from the last attempt Allowed let through.
    return now - it->second.last < delay;
}

bool GuessThrottle::Usual(const std::string& accountKey, const std::string& address) const {
    auto it = usual_.find(accountKey);
    return it != usual_.end() && std::find(it->second.begin(), it->second.end(), address) != it->second.end();
}

bool GuessThrottle::Slowed(const std::string& accountKey, const std::string& address, double now) const {
    if (Delayed(addresses_, address, now)) return true;
    // The address delay always applies. The account delay is waived for that account's usual
    // addresses.
    return !accountKey.empty() && Delayed(accounts_, accountKey, now) && !Usual(accountKey, address);
}

void GuessThrottle::Allowed(const std::string& accountKey, const std::string& address, double now) {
    auto restart = [&](std::unordered_map<std::string, Failures>& table, const std::string& key) {
        auto it = table.find(key);
        // Only entries already past the free attempts get a new start; the others are left as they
        // are.
        if (it != table.end() && it->second.count >= limits_.free) it->second.last = now;
    };
    restart(addresses_, address);
    if (!accountKey.empty()) restart(accounts_, accountKey);
}

void GuessThrottle::Wrong(const std::string& accountKey, const std::string& address, double now) {
    auto count = [&](Failures& failures) {
        ++failures.count;
        failures.last = now;
    };
    // operator[] creates an entry with count 0 for a first failure.
    count(addresses_[address]);
    if (!accountKey.empty()) count(accounts_[accountKey]);
}

void GuessThrottle::Right(const std::string& accountKey, const std::string& address) {
    std::vector<std::string>& usual = usual_[accountKey];
    // Erasing first and then appending moves a known address to the newest end, so the list never
    // holds duplicates.
    std::erase(usual, address);
    usual.push_back(address);
    // A fifth distinct address pushes out the oldest.
    if (usual.size() > kUsualAddresses) usual.erase(usual.begin());
}

void GuessThrottle::Forget(double now) {
    // Quiet is measured from the last failure or Allowed restart.
    auto quiet = [&](const auto& entry) { return now - entry.second.last >= limits_.quietSeconds; };
    std::erase_if(accounts_, quiet);
    std::erase_if(addresses_, quiet);
}

}  // namespace dorva::tracker
