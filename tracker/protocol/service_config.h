#pragma once
// What the game service is given from outside: its settings and its clock.

#include <cstddef>
#include <string>
#include <vector>

#include "foundations/clock.h"

namespace dorva::tracker {

struct ServiceConfig {
    // Client versions in the form of the client's `VersionNumber`: major,
    // minor and revision, four digits each (2.4.3 is 200040003).
    long long newestVersion = 0;   // announced as "NVR"; 0 announces nothing
    long long minimumVersion = 0;  // entries below it are answered "VERSION"
    // Names of the administrators (Windows-1250), compared without regard to case.
    std::vector<std::string> administrators;
    // Players whose games are never rated (the tracker's own computer
    // players): rankings stay between people.
    std::vector<std::string> unratedNames;
    // Argon2id work factors of crypto_pwhash_str; tests pass the minimum.
    unsigned long long hashOpsLimit = 2;           // crypto_pwhash_OPSLIMIT_INTERACTIVE
    std::size_t hashMemLimit = 64u * 1024 * 1024;  // crypto_pwhash_MEMLIMIT_INTERACTIVE
};

class ServiceClock {
public:
    virtual ~ServiceClock() = default;
    // Steady seconds for time limits, presence and expiry; only differences count.
    virtual double SteadySeconds() = 0;
    // The server's local wall-clock time, for the dates of messages and results.
    virtual LocalTime LocalNow() = 0;
};

// The real clocks of the machine.
class SystemServiceClock : public ServiceClock {
public:
    double SteadySeconds() override;
    LocalTime LocalNow() override;
};

}  // namespace dorva::tracker
