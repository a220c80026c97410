#pragma once
// What the game service is given from outside: its settings and its clock.

#include <cstddef>
#include <string>
#include <vector>

#include "foundations/clock.h"
#include "tracker/protocol/abuse_limits.h"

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

    // Records waiting for password work or in it, at most; one more is
    // answered at once as a failure. Four per slow thread of the server's
    // default two: a sign-in waits behind at most a few hashes, under a
    // second, and a burst of players starting together still fits.
    std::size_t passwordQueue = 8;
    GuessLimits guesses;

    // Generous for people, tight for loops. A school or an office behind one
    // address can start thirty clients at once and a few more each minute;
    // a person creates a game every few minutes and writes a message every
    // few seconds at most, with bursts when answering several people.
    Rate newGuestsPerAddress{30, 10};
    Rate gamesPerSession{5, 6};
    Rate gamesPerAddress{20, 30};
    Rate messagesPerSession{20, 30};
    Rate messagesPerAddress{60, 120};
    // Game chat: a line every two seconds, with room for a quick exchange.
    Rate chatPerSession{10, 30};
    Rate chatPerAddress{30, 120};

    // A guest's session that makes no request this long ends: its client is
    // gone (a running client polls every few seconds), and the guest comes
    // back with its key anyway.
    double guestSessionSeconds = 3600;
    // A guest nobody has used this many days is deleted with its sessions
    // and its messages; 0 keeps guests for ever.
    int guestRetentionDays = 30;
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
