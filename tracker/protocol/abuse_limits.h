#pragma once
// What keeps one host from wearing the service down: rates of new guests,
// games and messages (token buckets), and delays that grow with wrong
// passwords. All on steady seconds of the service clock; nothing here locks
// (TrackerService's one mutex covers it) and nothing keeps a password.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dorva::tracker {

// `burst` at once, then `perMinute` on average. A burst of 0 switches the
// rate off.
struct Rate {
    double burst = 0;
    double perMinute = 0;
};

// Token buckets by key (an address, a session): each starts full and takes
// one token per action.
class RateLimiter {
public:
    explicit RateLimiter(Rate rate = {}) : rate_(rate) {}

    // True when the action may happen (it then takes a token).
    bool Take(const std::string& key, double now);
    // Drops the buckets that have filled up again, which cost nothing to forget.
    void Forget(double now);
    std::size_t Size() const { return buckets_.size(); }

private:
    struct Bucket {
        double tokens = 0;
        double at = 0;
    };
    double Refilled(const Bucket& bucket, double now) const;

    Rate rate_;
    std::unordered_map<std::string, Bucket> buckets_;
};

struct GuessLimits {
    int free = 5;                // wrong passwords allowed without delay
    double firstDelay = 1;       // seconds after the first wrong password beyond them, doubling with each
    double maxDelay = 900;       // the longest delay
    double quietSeconds = 3600;  // wrong passwords are forgotten after this long without one
};

// Wrong passwords counted per account and per address. Past the free ones,
// each wrong password delays the next attempt by twice the delay before;
// an attempt during the delay is answered as wrong without being tried.
// The account's delay does not hold for the addresses its owner last signed
// in from, so a guesser elsewhere cannot lock the owner out.
class GuessThrottle {
public:
    explicit GuessThrottle(GuessLimits limits = {}) : limits_(limits) {}

    // `accountKey` empty when the name belongs to nobody.
    bool Slowed(const std::string& accountKey, const std::string& address, double now) const;
    // An attempt past the free ones is let through: the next waits a delay
    // from now, so that several arriving at once make one guess, not many.
    void Allowed(const std::string& accountKey, const std::string& address, double now);
    void Wrong(const std::string& accountKey, const std::string& address, double now);
    // The owner's address is remembered as usual for the account.
    void Right(const std::string& accountKey, const std::string& address);
    void Forget(double now);

private:
    struct Failures {
        int count = 0;
        double last = 0;
    };
    bool Delayed(const std::unordered_map<std::string, Failures>& table, const std::string& key,
                 double now) const;
    bool Usual(const std::string& accountKey, const std::string& address) const;

    GuessLimits limits_;
    std::unordered_map<std::string, Failures> accounts_;
    std::unordered_map<std::string, Failures> addresses_;
    std::unordered_map<std::string, std::vector<std::string>> usual_;  // newest last
};

}  // namespace dorva::tracker
