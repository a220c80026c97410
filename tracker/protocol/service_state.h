#pragma once
// Everything the game service knows, in four parts with one job each:
// `identities` (users, guests, sessions), `lobby` (who is present, the lobby
// lists), `games` (open games) and `mail` (private messages); and what
// every command shares: the time of the request, the session check, the
// sweep of what expired, and the parts every reply has.
//
// Locking: TrackerService holds its one mutex for every call into this
// class and its parts, from Begin to the finished reply; nothing here locks,
// hashes a password or reads a clock.

#include <optional>
#include <string>
#include <string_view>

#include "tracker/protocol/abuse_limits.h"
#include "tracker/protocol/games.h"
#include "tracker/protocol/identities.h"
#include "tracker/protocol/lobby.h"
#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/mail.h"
#include "tracker/protocol/refusal_log.h"
#include "tracker/protocol/service_config.h"
#include "tracker/protocol/service_request.h"
#include "tracker/protocol/service_time.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

class ServiceState {
    // Declared first: the parts hold references to them.
    ServiceConfig config_;
    ServiceTime time_;
    double lastSweep_ = -1;
    double lastForget_ = 0;
    RefusalLog refusals_;

public:
    // Loads the whole state from the store (throws StoreError when it
    // cannot) and warns in the log about administrator names nobody holds.
    ServiceState(Store& store, ServiceConfig config, double now, const LogSink& log);

    // Sets the time of what follows, and once a second ends what expired:
    // presence, sessions, empty games and time limits.
    void Begin(double now, const LocalTime& localNow);

    // The session check of signed requests: the reply to send instead when
    // it fails, nothing when the session is live (its time is then renewed).
    std::optional<std::string> CheckSession(const ServiceRequest& request);
    Session* CurrentSession(const ServiceRequest& request);
    void MarkPresent(const std::string& name, const std::string& address, long long version);
    // The user leaves the lobby and every game.
    void LeaveEverything(const std::string& name);

    // "VTD" and "NVR", which every reply to a known command begins with.
    std::string Start(const ServiceRequest& request) const;
    std::string Error(const ServiceRequest& request, std::string_view type) const;
    // What the user gets with every reply: "USC", the lists whose marks
    // differ, and due private messages.
    void AppendNews(std::string& reply, const ServiceRequest& request, const std::string& user,
                    bool forcePlayers = false, bool forceGames = false);
    // `reply` with the asking user's news appended.
    std::string WithNews(std::string reply, const ServiceRequest& request);
    // The answer when the store refused a change: "TYP" = "DB" where the
    // client reads it ("REGISTRACE", "CGAME"); elsewhere a reply without
    // "VTD" carrying "ERROR" = "DBERROR", which the client counts as a failed
    // task and reports as a database problem.
    std::string StoreFailure(const ServiceRequest& request);

    // Password guessing. True when this attempt on `name` is answered as a
    // wrong password without being tried (and logged as refused).
    bool GuessSlowed(std::string_view name, const ServiceRequest& request);
    void CountGuess(std::string_view name, const ServiceRequest& request, bool right);
    // Takes one action of the request's address (and session, when given)
    // from the rates; false, logged, when either is used up.
    bool WithinRate(std::string_view kind, const ServiceRequest& request, RateLimiter& byAddress,
                    RateLimiter* bySession = nullptr);
    void Refused(std::string_view kind, const ServiceRequest& request);

    const ServiceConfig& Config() const { return config_; }
    const ServiceTime& Time() const { return time_; }

    Identities identities;
    Games games;
    Mail mail;
    Lobby lobby;

    GuessThrottle guesses;
    RateLimiter newGuests;
    RateLimiter gamesBySession, gamesByAddress;
    RateLimiter messagesBySession, messagesByAddress;
    RateLimiter chatBySession, chatByAddress;

private:
    void Sweep();
};

}  // namespace dorva::tracker
