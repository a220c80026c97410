// Entry, sign-in, sign-out, registration and departure.

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/commands.h"
#include "tracker/protocol/request_handler.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/secrets.h"
#include "tracker/protocol/service_state.h"
#include "tracker/rules/elo.h"

namespace dorva::tracker {

namespace {

constexpr std::size_t kMaxEmailLength = 20;

// Packs the three version parts into one comparable number, four decimal digits per part.
long long VersionOf(const ServiceRequest& request) {
    auto part = [&](std::string_view key) {
        const double value = ToNumber(request.Get(key));
        // A part below 0 or above 9999 counts as 0; a fractional part is truncated.
        return value < 0 || value > 9999 ? 0LL : static_cast<long long>(value);
    };
    // Example: 2.5.13 gives 2 * 100000000 + 5 * 10000 + 13 = 200050013.
    return part(key::kVersionMajor) * 100000000LL + part(key::kVersionMinor) * 10000LL +
           part(key::kVersionRevision);
}

// Empty when the client's version is fine.
std::string VersionRefusal(const ServiceState& state, const ServiceRequest& request) {
    const long long minimum = state.Config().minimumVersion;
    // A minimum of 0 turns the check off; otherwise the refusal carries only the outdated command,
    // and no session is made.
    if (minimum == 0 || VersionOf(request) >= minimum) return {};
    return state.Start(request) + MakeTag(key::kCommand, value::kOutdated);
}

std::string AdminFlag(const ServiceState& state, const std::string& name) {
    // A listed name that is not registered gets "0".
    return MakeTag(key::kAdmin, state.identities.IsAdministrator(name) ? value::kAdministrator : "0");
}

std::string EnterAs(ServiceState& state, const ServiceRequest& request, bool passwordRight) {
    const std::string name = request.Get(key::kUserName);
    std::optional<Identity> identity;
    std::string guestKey;
    // A request with a password tries only the registered user; passwordRight is false from Enter
    // and from a slowed name, and otherwise comes from the checked password.
    if (request.Has(key::kPassword)) {
        if (const UserRecord* user = state.identities.FindUser(name); user != nullptr && passwordRight) {
            identity = Identity{user->name, true};
        }
    } else if (const std::string key = request.Get(key::kSessionToken); !key.empty()) {
        if (const GuestRecord* guest = state.identities.FindGuest(name);
            guest != nullptr && HashSecret(key) == guest->keyHash) {
            identity = Identity{guest->name, false};
            guestKey = key;
        }
    }
    // A wrong password makes a new guest rather than an error, so a client
    // whose stored password changed still gets in.
    std::optional<GuestRecord> newGuest;
    if (!identity) {
        // Over the new-guest rate the reply is the busy record, and nothing is stored.
        if (!state.WithinRate("new guests", request, state.newGuests)) return BusyRecord();
        // NewGuest writes the fresh key into guestKey, which the reply hands back to the client.
        newGuest = state.identities.NewGuest(guestKey);
        identity = Identity{newGuest->name, false};
    }
    const long long version = VersionOf(request);
    // The new guest is stored with the session; when that fails nothing is remembered and the
    // guest number is not taken.
    const auto token = state.identities.Open(*identity, newGuest, guestKey, version, state.Time().now);
    if (!token) return state.StoreFailure(request);
    state.MarkPresent(identity->name, request.address, version);
    std::string reply =
        state.Start(request) + MakeTag(key::kCommand, value::kOk) + MakeTag(key::kNewSessionToken, *token) +
        MakeTag(key::kUserName, identity->name) +
        MakeTag(key::kUserType, identity->registered ? value::kRegisteredUser : value::kGuest) +
        MakeTag(key::kGuestKey, guestKey) + AdminFlag(state, identity->name);
    state.AppendNews(reply, request, identity->name);
    return reply;
}

// The session now stands for `identity`: the previous one leaves the lobby
// and its games. False when the store failed.
bool ChangeIdentity(ServiceState& state, Session& session, const Identity& identity,
                    const std::optional<GuestRecord>& newGuest, const std::string& guestKey,
                    const std::string& address) {
    const std::string previous = session.record.userName;
    if (!state.identities.Change(session, identity, newGuest, guestKey)) return false;
    // Only a real change of name leaves the previous identity's lobby and games; signing in again
    // under the same name keeps them.
    if (previous != identity.name) state.LeaveEverything(previous);
    state.MarkPresent(identity.name, address, session.version);
    return true;
}

std::string SignIn(ServiceState& state, const ServiceRequest& request, bool passwordRight) {
    const std::string name = request.Get(key::kSignInName);
    Session* session = state.CurrentSession(request);
    // An empty name is reported as such; a missing session or a wrong password both answer bad
    // password.
    if (session == nullptr || name.empty() || !passwordRight) {
        return state.WithNews(state.Error(request, name.empty() ? value::kFillName : value::kBadPassword),
                              request);
    }
    const UserRecord* user = state.identities.FindUser(name);
    if (user == nullptr) return state.Error(request, value::kBadPassword);
    // The stored spelling of the name, not the request's, becomes the identity.
    const Identity identity{user->name, true};
    if (!ChangeIdentity(state, *session, identity, std::nullopt, {}, request.address)) {
        return state.StoreFailure(request);
    }
    std::string reply = state.Start(request) + MakeTag(key::kCommand, value::kOk) +
                        MakeTag(key::kName, identity.name) + MakeTag(key::kType, value::kRegisteredUser) +
                        AdminFlag(state, identity.name) + MakeTag(key::kGuestKey, session->guestKey);
    state.AppendNews(reply, request, identity.name);
    return reply;
}

std::string SignOut(ServiceState& state, const ServiceRequest& request) {
    Session* session = state.CurrentSession(request);
    const std::string name = request.Get(key::kSignInName);
    std::string key = request.Get(key::kGuestKey);
    std::optional<GuestRecord> newGuest;
    std::optional<Identity> identity;
    // A key matching the named guest returns to that guest; any other case, an empty name or a
    // wrong key included, makes a new guest whose key replaces `key`.
    if (const GuestRecord* guest = state.identities.FindGuest(name);
        guest != nullptr && HashSecret(key) == guest->keyHash) {
        identity = Identity{guest->name, false};
    } else {
        newGuest = state.identities.NewGuest(key);
        identity = Identity{newGuest->name, false};
    }
    // A missing session is answered as a store failure too.
    if (session == nullptr || !ChangeIdentity(state, *session, *identity, newGuest, key, request.address)) {
        return state.StoreFailure(request);
    }
    std::string reply = state.Start(request) + MakeTag(key::kCommand, value::kOk) +
                        MakeTag(key::kName, identity->name) + MakeTag(key::kType, value::kGuest) +
                        MakeTag(key::kGuestKey, key);
    state.AppendNews(reply, request, identity->name);
    return reply;
}

// The refusal of a registration; empty when it may go ahead.
std::string RegistrationRefusal(ServiceState& state, const ServiceRequest& request) {
    const std::string name = request.Get(key::kSignInName);
    const std::string password = request.Get(key::kSignInPassword);
    const std::string sex = request.Get(key::kSex);
    std::string_view type;
    // An administrator's name is registered only from the command line: the
    // first guest to claim it would otherwise see every player's address.
    if (IsReservedName(name) || state.identities.IsAdministratorName(name) ||
        (IsValidUserName(name) && state.identities.IdentityOf(name))) {
        type = value::kExists;
    } else if (!IsValidUserName(name) || !IsValidPassword(password) ||
               (sex != value::kMale && sex != value::kFemale) ||
               request.Get(key::kEmail).size() > kMaxEmailLength) {
        // The client checks all of these itself; failing them here means the
        // request was damaged on the way.
        type = value::kBadFields;
    }
    // An empty type means every check passed.
    if (type.empty()) return {};
    return state.WithNews(state.Error(request, type), request);
}

}  // namespace

std::string Enter(ServiceState& state, const ServiceRequest& request) {
    if (std::string refusal = VersionRefusal(state, request); !refusal.empty()) return refusal;
    // Without a checked password, a request holding a password enters as a new guest.
    return EnterAs(state, request, false);
}

// Either the reply is filled and sent at once, or storedHash and password are filled for a check
// whose outcome comes back through FinishEntry.
PasswordWork PrepareEntry(ServiceState& state, const ServiceRequest& request) {
    PasswordWork work;
    work.reply = VersionRefusal(state, request);
    if (!work.reply.empty()) return work;
    const std::string name = request.Get(key::kUserName);
    // While guesses on this name are slowed, the password is not checked and the client enters as
    // a guest.
    if (state.GuessSlowed(name, request)) {
        work.reply = EnterAs(state, request, false);
        return work;
    }
    work.storedHash = state.identities.PasswordHashOf(name);
    work.password = request.Get(key::kPassword);
    return work;
}

std::string FinishEntry(ServiceState& state, const ServiceRequest& request, const PasswordOutcome& outcome) {
    // Every checked attempt is counted, right or wrong, before entering.
    state.CountGuess(request.Get(key::kUserName), request, outcome.right);
    return EnterAs(state, request, outcome.right);
}

std::string Login(ServiceState& state, const ServiceRequest& request) {
    if (request.Get(key::kSignOut) == value::kSignOut) return SignOut(state, request);
    // With passwordRight false this path always ends in an error; a sign-in that can succeed goes
    // through PrepareSignIn and FinishSignIn.
    return SignIn(state, request, false);
}

PasswordWork PrepareSignIn(ServiceState& state, const ServiceRequest& request) {
    PasswordWork work;
    const std::string name = request.Get(key::kSignInName);
    if (state.GuessSlowed(name, request)) {
        work.reply = SignIn(state, request, false);
        return work;
    }
    work.storedHash = state.identities.PasswordHashOf(name);
    work.password = request.Get(key::kSignInPassword);
    return work;
}

std::string FinishSignIn(ServiceState& state, const ServiceRequest& request, const PasswordOutcome& outcome) {
    state.CountGuess(request.Get(key::kSignInName), request, outcome.right);
    return SignIn(state, request, outcome.right);
}

PasswordWork PrepareRegistration(ServiceState& state, const ServiceRequest& request) {
    PasswordWork work;
    work.reply = RegistrationRefusal(state, request);
    if (!work.reply.empty()) return work;
    // hashNew asks for a fresh hash of the password rather than a check; it comes back as
    // outcome.newHash.
    work.hashNew = true;
    work.password = request.Get(key::kSignInPassword);
    return work;
}

std::string FinishRegistration(ServiceState& state, const ServiceRequest& request,
                               const PasswordOutcome& outcome) {
    // Checked again: the name may have been taken while the password was hashed.
    if (std::string refusal = RegistrationRefusal(state, request); !refusal.empty()) return refusal;
    const auto& users = state.identities.Users();
    // The last field is one past the current count, for example 42 with 41 users registered.
    const UserRecord user{request.Get(key::kSignInName),
                          outcome.newHash,
                          request.Get(key::kSex),
                          CleanUserText(request.Get(key::kEmail)),
                          kStartRating,
                          0,
                          0,
                          static_cast<long long>(users.size()) + 1};
    // An empty hash is answered as a store failure, and no user is added.
    if (outcome.newHash.empty() || !state.identities.Add(user)) return state.StoreFailure(request);
    return state.WithNews(
        state.Start(request) + MakeTag(key::kCommand, value::kRegistered) + MakeTag(key::kName, user.name),
        request);
}

std::string Leave(ServiceState& state, const ServiceRequest& request) {
    // The reply is made while the session still exists; then the user leaves every seat and the
    // session is ended.
    std::string reply = state.WithNews(state.Start(request), request);
    state.LeaveEverything(request.unm);
    state.identities.End(request.cstHash);
    return reply;
}

}  // namespace dorva::tracker
