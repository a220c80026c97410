/*
 * Holds the tracker's shared request state. The constructor wires identities, games, mail and the
 * lobby to one store and clock and loads them from a single snapshot. Begin sets the clock for
 * each request and sweeps at most once a second. Handlers use CheckSession to validate and refresh
 * a session, GuessSlowed and CountGuess around password checks, and WithinRate for limits. Start,
 * Error, AppendNews and StoreFailure build replies. Absent or departing players leave games and
 * the lobby through LeaveEverything.
 */
#include "tracker/protocol/service_state.h"

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tracker/protocol/request_record.h"

namespace dorva::tracker {

ServiceState::ServiceState(Store& store, ServiceConfig config, double now, const LogSink& log)
    : config_(std::move(config)),
      time_{now, {}},
      lastForget_(now),
      refusals_(log),
      identities(store, time_, log, config_.administrators),
      games(store, identities, time_, log, config_.unratedNames),
      mail(store, time_, log),
      lobby(identities, games),
      guesses(config_.guesses),
      newGuests(config_.newGuestsPerAddress),
      gamesBySession(config_.gamesPerSession),
      gamesByAddress(config_.gamesPerAddress),
      messagesBySession(config_.messagesPerSession),
      messagesByAddress(config_.messagesPerAddress),
      chatBySession(config_.chatPerSession),
      chatByAddress(config_.chatPerAddress) {
    // Identities, games and mail all load from one snapshot, so they start from the same stored
    // state.
    StoreSnapshot snapshot = store.Load();
    identities.Load(snapshot, now);
    games.Load(snapshot);
    mail.Load(snapshot);
    // Until the name is registered from the command line its rights wait
    // unused, since no request can register it.
    identities.WarnUnregisteredAdministrators();
}

void ServiceState::Begin(double now, const LocalTime& localNow) {
    time_.now = now;
    time_.local = localNow;
    // A negative lastSweep_ forces a sweep on the first request. After that, requests arriving
    // less than a second apart share one sweep.
    if (lastSweep_ < 0 || now - lastSweep_ >= 1) {
        lastSweep_ = now;
        Sweep();
    }
}

void ServiceState::Sweep() {
    // Absent players leave their games first, so their seats are freed before sessions expire and
    // games are swept.
    for (const auto& name : lobby.Absent(time_.now)) LeaveEverything(name);
    identities.ExpireSessions(time_.now, config_.guestSessionSeconds);
    games.Sweep();
    // What the limits remember is dropped once it no longer limits anyone;
    // once a minute is soon enough to bound it.
    if (time_.now - lastForget_ >= 60) {
        lastForget_ = time_.now;
        guesses.Forget(time_.now);
        if (config_.guestRetentionDays > 0) {
            // Guests are deleted only when a retention period is set. Each deleted guest's inbox
            // is dropped with it.
            for (const auto& name : identities.DeleteUnusedGuests(config_.guestRetentionDays)) {
                mail.ForgetInbox(name);
            }
        }
        for (RateLimiter* rate : {&newGuests, &gamesBySession, &gamesByAddress, &messagesBySession,
                                  &messagesByAddress, &chatBySession, &chatByAddress}) {
            rate->Forget(time_.now);
        }
    }
}

namespace {

// The account's key when `name` is a registered user's; guesses at names
// nobody holds count for the address only.
std::string AccountKey(const Identities& identities, std::string_view name) {
    // Returns an empty key for names no user holds.
    const UserRecord* user = identities.FindUser(name);
    return user == nullptr ? std::string() : NameKey(user->name);
}

}  // namespace

bool ServiceState::GuessSlowed(std::string_view name, const ServiceRequest& request) {
    // A request already admitted skips the check. Otherwise an attempt that is not slowed is
    // recorded as allowed before returning false.
    if (request.admitted) return false;
    const std::string account = AccountKey(identities, name);
    if (!guesses.Slowed(account, request.address, time_.now)) {
        guesses.Allowed(account, request.address, time_.now);
        return false;
    }
    // The name only when it is a user's: those are checked names, fit for a
    // log line; anything else a guesser sends is not written anywhere.
    const UserRecord* user = identities.FindUser(name);
    Refused(user == nullptr ? std::string("password guessing")
                            : "password guessing on " + Cp1250ToUtf8(user->name),
            request);
    return true;
}

void ServiceState::CountGuess(std::string_view name, const ServiceRequest& request, bool right) {
    const std::string account = AccountKey(identities, name);
    if (right) {
        guesses.Right(account, request.address);
    } else {
        guesses.Wrong(account, request.address, time_.now);
    }
}

bool ServiceState::WithinRate(std::string_view kind, const ServiceRequest& request, RateLimiter& byAddress,
                              RateLimiter* bySession) {
    // The session first: one that is over its rate does not use up what the
    // others behind the same address have left.
    if ((bySession == nullptr || bySession->Take(request.cstHash, time_.now)) &&
        byAddress.Take(request.address, time_.now)) {
        return true;
    }
    Refused(kind, request);
    return false;
}

void ServiceState::Refused(std::string_view kind, const ServiceRequest& request) {
    refusals_.Refused(kind, request.address, time_.now);
}

Session* ServiceState::CurrentSession(const ServiceRequest& request) {
    return identities.Find(request.cstHash, request.unm);
}

std::optional<std::string> ServiceState::CheckSession(const ServiceRequest& request) {
    // A request without a session token gets the no-session error. An unknown token gets a
    // bad-login reply that echoes the command and name but carries no error type.
    if (request.cst.empty()) return Error(request, value::kNoSession);
    Session* session = CurrentSession(request);
    if (session == nullptr) {
        return MakeTag(key::kEcho, request.co) + MakeTag(key::kBadLogin, value::kBadLogin) +
               MakeTag(key::kUserName, request.unm);
    }
    // A found session is kept alive and marked present on every checked request. nullopt tells the
    // caller to proceed.
    session->lastSeen = time_.now;
    identities.MarkUsed(*session);
    MarkPresent(session->record.userName, request.address, session->version);
    return std::nullopt;
}

void ServiceState::MarkPresent(const std::string& name, const std::string& address, long long version) {
    lobby.MarkPresent(name, address, version, time_.now);
}

void ServiceState::LeaveEverything(const std::string& name) {
    games.LeaveAll(name);
    lobby.Remove(name);
}

std::string ServiceState::Start(const ServiceRequest& request) const {
    std::string reply = MakeTag(key::kEcho, request.co);
    // The newest version is advertised only when one is configured.
    if (config_.newestVersion != 0)
        reply += MakeTag(key::kNewestVersion, std::to_string(config_.newestVersion));
    return reply;
}

std::string ServiceState::Error(const ServiceRequest& request, std::string_view type) const {
    return Start(request) + MakeTag(key::kCommand, value::kError) + MakeTag(key::kErrorType, type);
}

void ServiceState::AppendNews(std::string& reply, const ServiceRequest& request, const std::string& user,
                              bool forcePlayers, bool forceGames) {
    // The score is added only for registered users.
    if (const UserRecord* record = identities.FindUser(user)) {
        reply += MakeTag(key::kUserScore, std::to_string(record->rating));
    }
    lobby.AppendLists(reply, request.chck, identities.IsAdministrator(user), forcePlayers, forceGames);
    mail.AppendDue(reply, user);
}

std::string ServiceState::WithNews(std::string reply, const ServiceRequest& request) {
    AppendNews(reply, request, request.unm);
    return reply;
}

std::string ServiceState::StoreFailure(const ServiceRequest& request) {
    // Commands other than register and create game get a bare error with no echo and no news.
    // Those two get a full Error reply with news.
    if (request.command != cmd::kRegister && request.command != cmd::kCreateGame) {
        return MakeTag(key::kCommand, value::kError) + MakeTag(key::kErrorType, value::kDatabase) +
               MakeTag(key::kError, value::kDatabaseError);
    }
    return WithNews(Error(request, value::kDatabase), request);
}

}  // namespace dorva::tracker
