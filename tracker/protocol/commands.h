#pragma once
// The handlers of the tracker's commands, each the whole reply to one
// command over the service's state; TrackerService's table of commands
// names which handler answers which word. All run under TrackerService's
// lock, after the session check of signed commands.

#include <string>
#include <string_view>

#include "tracker/protocol/service_request.h"

namespace dorva::tracker {

class ServiceState;

// The outcome of the password work that runs between the two halves of a
// slow command, away from the lock.
struct PasswordOutcome {
    bool right = false;   // the password matched the stored hash
    std::string newHash;  // the hash of a new user's password; empty when hashing failed
};

// What the first half of a slow command asks of the password work.
struct PasswordWork {
    std::string reply;     // the answer at once, when not empty: nothing to hash or verify
    bool hashNew = false;  // hash `password` for a new user; else verify it against `storedHash`
    std::string password;
    std::string storedHash;
};

// Entry, sign-in, sign-out, registration, departure (identity_commands.cpp).
std::string Enter(ServiceState& state, const ServiceRequest& request);  // without a password
PasswordWork PrepareEntry(ServiceState& state, const ServiceRequest& request);
std::string FinishEntry(ServiceState& state, const ServiceRequest& request, const PasswordOutcome& outcome);
// Sign-out, or a sign-in without a name (which needs no password work).
std::string Login(ServiceState& state, const ServiceRequest& request);
PasswordWork PrepareSignIn(ServiceState& state, const ServiceRequest& request);
std::string FinishSignIn(ServiceState& state, const ServiceRequest& request, const PasswordOutcome& outcome);
PasswordWork PrepareRegistration(ServiceState& state, const ServiceRequest& request);
std::string FinishRegistration(ServiceState& state, const ServiceRequest& request,
                               const PasswordOutcome& outcome);
std::string Leave(ServiceState& state, const ServiceRequest& request);

// The lobby (lobby_commands.cpp).
std::string Refresh(ServiceState& state, const ServiceRequest& request);
std::string Plain(ServiceState& state, const ServiceRequest& request);  // "CHECKAV"
std::string Players(ServiceState& state, const ServiceRequest& request);
std::string GameList(ServiceState& state, const ServiceRequest& request);
std::string Top100(ServiceState& state, const ServiceRequest& request);
std::string UserList(ServiceState& state, const ServiceRequest& request);
std::string UserCount(ServiceState& state, const ServiceRequest& request);
std::string Updated(ServiceState& state, const ServiceRequest& request);

// Games (game_commands.cpp).
std::string CreateGame(ServiceState& state, const ServiceRequest& request);
std::string RefreshGame(ServiceState& state, const ServiceRequest& request);
std::string LeaveGame(ServiceState& state, const ServiceRequest& request);

// Private messages (mail_commands.cpp).
std::string PostMessage(ServiceState& state, const ServiceRequest& request);
std::string DeleteMessage(ServiceState& state, const ServiceRequest& request);

}  // namespace dorva::tracker
