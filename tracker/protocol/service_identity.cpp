// Entry, sign-in, sign-out, registration and departure.

#include "foundations/helpers.h"
#include "foundations/tag_record.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/secrets.h"
#include "tracker/protocol/service_core.h"
#include "tracker/rules/elo.h"

namespace dorva::tracker {

namespace {

// The limit on the raw EMAIL field that RegistrationRefusal checks.
constexpr std::size_t kMaxEmailLength = 20;

// Each part outside 0..9999 becomes 0, and fractions are truncated by the cast. The parts are
// packed as V1·10^8 + V2·10^4 + V3, so 2.15.3 becomes 200150003 and versions compare as plain
// numbers.
long long VersionOf(const ServiceRequest& request) {
    auto part = [&](std::string_view key) {
        const double value = ToNumber(request.Get(key));
        return value < 0 || value > 9999 ? 0LL : static_cast<long long>(value);
    };
    return part("V1") * 100000000LL + part("V2") * 10000LL + part("V3");
}

}  // namespace

std::string ServiceCore::VersionRefusal(const ServiceRequest& request) const {
    // An empty string means the client is accepted. A minimumVersion of 0 turns the check off.
    if (config_.minimumVersion == 0 || VersionOf(request) >= config_.minimumVersion) return {};
    return Start(request) + MakeTag("CO", "VERSION");
}

// Returns an empty string for a name with no registered user.
std::string ServiceCore::PasswordHashOf(std::string_view name) const {
    const UserRecord* user = FindUser(name);
    return user == nullptr ? std::string() : user->passwordHash;
}

// Puts a fresh random key in `key` and keeps only its hash in the record. lastGuestNumber_ is not
// advanced here; OpenSession and ChangeIdentity do that after the store accepts the guest.
GuestRecord ServiceCore::NewGuest(std::string& key) const {
    key = RandomToken();
    const long long number = lastGuestNumber_ + 1;
    return GuestRecord{"guest_" + std::to_string(number), number, HashSecret(key)};
}

// The client receives the plain token, and only its hash is stored and used as the sessions_ key.
// A registered identity gets an empty guestName. If PutSession fails, nullopt is returned and no
// guest, session or presence is recorded.
std::optional<std::string> ServiceCore::OpenSession(const ServiceRequest& request, const Identity& identity,
                                                    const std::optional<GuestRecord>& newGuest,
                                                    const std::string& guestKey, long long version) {
    const std::string token = RandomToken();
    SessionRecord record{HashSecret(token), identity.name, identity.registered ? "" : identity.name};
    try {
        store_.PutSession(record, newGuest);
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        return std::nullopt;
    }
    if (newGuest) {
        guests_[NameKey(newGuest->name)] = *newGuest;
        lastGuestNumber_ = newGuest->number;
    }
    // The hash is copied out before the record is moved into the session.
    std::string hash = record.tokenHash;
    sessions_[hash] = Session{std::move(record), guestKey, version, now_};
    MarkPresent(identity.name, request.address, version);
    return token;
}

// Tries three routes in order: a registered user when UPW is present and the caller found the
// password right, then a known guest whose CST key hashes to the stored one, then a brand-new
// guest. NHSH carries the guest key, which is empty for a registered user.
std::string ServiceCore::Enter(const ServiceRequest& request, bool passwordRight) {
    const std::string name = request.Get("UNM");
    std::optional<Identity> identity;
    std::string guestKey;
    if (request.Has("UPW")) {
        if (const UserRecord* user = FindUser(name); user != nullptr && passwordRight) {
            identity = Identity{user->name, true};
        }
    } else if (const std::string key = request.Get("CST"); !key.empty()) {
        if (const GuestRecord* guest = FindGuest(name);
            guest != nullptr && HashSecret(key) == guest->keyHash) {
            identity = Identity{guest->name, false};
            guestKey = key;
        }
    }
    // A wrong password makes a new guest rather than an error, so a client
    // whose stored password changed still gets in.
    std::optional<GuestRecord> newGuest;
    if (!identity) {
        newGuest = NewGuest(guestKey);
        identity = Identity{newGuest->name, false};
    }
    const auto token = OpenSession(request, *identity, newGuest, guestKey, VersionOf(request));
    if (!token) return StoreFailure(request);
    std::string reply = Start(request) + MakeTag("CO", "OK") + MakeTag("CSTR", *token) +
                        MakeTag("UNM", identity->name) +
                        MakeTag("UTP", identity->registered ? "REG" : "HOST") + MakeTag("NHSH", guestKey) +
                        MakeTag("Adminn", IsAdministrator(identity->name) ? "2" : "0");
    AppendNews(reply, request, identity->name, false, false);
    return reply;
}

// For a guest identity, the guest becomes the session's guest. When a registered user signs in
// from a session held by a guest, that guest's name is kept as guestName. A switch from one
// registered user to another leaves guestName as it was.
bool ServiceCore::ChangeIdentity(Session& session, const Identity& identity,
                                 const std::optional<GuestRecord>& newGuest, const std::string& guestKey,
                                 const std::string& address) {
    SessionRecord record = session.record;
    record.userName = identity.name;
    if (!identity.registered) {
        record.guestName = identity.name;
    } else if (FindUser(session.record.userName) == nullptr) {
        record.guestName = session.record.userName;  // the guest the user signed in from
    }
    try {
        store_.PutSession(record, newGuest);
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        return false;
    }
    if (newGuest) {
        guests_[NameKey(newGuest->name)] = *newGuest;
        lastGuestNumber_ = newGuest->number;
    }
    // When the name really changes, the old identity gives up its seats and lobby presence, after
    // the store write.
    const std::string previous = session.record.userName;
    session.record = std::move(record);
    // A registered identity keeps the session's existing guest key, which SignIn sends back as
    // NHSH.
    if (!identity.registered) session.guestKey = guestKey;
    if (previous != identity.name) LeaveEverything(previous);
    MarkPresent(identity.name, address, session.version);
    return true;
}

std::string ServiceCore::SignIn(const ServiceRequest& request, bool passwordRight) {
    const std::string name = request.Get("JMENO");
    Session* session = CurrentSession(request);
    // A missing session, an empty name or a wrong password all end here. Only the empty name gets
    // FILLNAME; the others get BADPW.
    if (session == nullptr || name.empty() || !passwordRight) {
        std::string reply = Error(request, name.empty() ? "FILLNAME" : "BADPW");
        AppendNews(reply, request, request.unm, false, false);
        return reply;
    }
    const UserRecord* user = FindUser(name);
    // This path returns without the news the other errors carry.
    if (user == nullptr) return Error(request, "BADPW");
    const Identity identity{user->name, true};
    if (!ChangeIdentity(*session, identity, std::nullopt, {}, request.address)) {
        return StoreFailure(request);
    }
    std::string reply =
        Start(request) + MakeTag("CO", "OK") + MakeTag("NAME", identity.name) + MakeTag("TYPE", "REG") +
        MakeTag("Adminn", IsAdministrator(identity.name) ? "2" : "0") + MakeTag("NHSH", session->guestKey);
    AppendNews(reply, request, identity.name, false, false);
    return reply;
}

// Returns to the guest named in JMENO when the NHSH key matches it; otherwise a new guest is made
// and `key` is replaced by that guest's fresh key. A request without a session is answered as a
// store failure.
std::string ServiceCore::SignOut(const ServiceRequest& request) {
    Session* session = CurrentSession(request);
    const std::string name = request.Get("JMENO");
    std::string key = request.Get("NHSH");
    std::optional<GuestRecord> newGuest;
    std::optional<Identity> identity;
    if (const GuestRecord* guest = FindGuest(name); guest != nullptr && HashSecret(key) == guest->keyHash) {
        identity = Identity{guest->name, false};
    } else {
        newGuest = NewGuest(key);
        identity = Identity{newGuest->name, false};
    }
    if (session == nullptr || !ChangeIdentity(*session, *identity, newGuest, key, request.address)) {
        return StoreFailure(request);
    }
    std::string reply = Start(request) + MakeTag("CO", "OK") + MakeTag("NAME", identity->name) +
                        MakeTag("TYPE", "HOST") + MakeTag("NHSH", key);
    AppendNews(reply, request, identity->name, false, false);
    return reply;
}

// Returns nullopt when registration may go ahead. Otherwise it returns a finished error reply:
// EXISTS for reserved, administrator or already held names, and EPW for any malformed field.
std::optional<std::string> ServiceCore::RegistrationRefusal(const ServiceRequest& request) {
    const std::string name = request.Get("JMENO");
    const std::string password = request.Get("PASSWORD");
    const std::string sex = request.Get("POHLAVI");
    const char* type = nullptr;
    // An administrator's name is registered only from the command line: the
    // first guest to claim it would otherwise see every player's address.
    if (IsReservedName(name) || IsAdministratorName(name) || (IsValidUserName(name) && IdentityOf(name))) {
        type = "EXISTS";
    } else if (!IsValidUserName(name) || !IsValidPassword(password) || (sex != "M" && sex != "Z") ||
               request.Get("EMAIL").size() > kMaxEmailLength) {
        // The client checks all of these itself; failing them here means the
        // request was damaged on the way.
        type = "EPW";
    }
    if (type == nullptr) return std::nullopt;
    std::string reply = Error(request, type);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

// An empty passwordHash is treated as a store failure and nothing is written. The new user's
// number is users_.size() + 1.
std::string ServiceCore::Register(const ServiceRequest& request, const std::string& passwordHash) {
    if (auto refusal = RegistrationRefusal(request)) return *refusal;
    UserRecord user{request.Get("JMENO"),
                    passwordHash,
                    request.Get("POHLAVI"),
                    CleanUserText(request.Get("EMAIL")),
                    kStartRating,
                    0,
                    0,
                    static_cast<long long>(users_.size()) + 1};
    bool stored = !passwordHash.empty();
    if (stored) {
        try {
            store_.AddUser(user);
        } catch (const StoreError& error) {
            LogStoreFailure(error);
            stored = false;
        }
    }
    if (!stored) {
        return StoreFailure(request);
    }
    // The index entry is set before push_back, so it records the position the user is about to
    // occupy.
    userIndex_[NameKey(user.name)] = users_.size();
    users_.push_back(user);
    std::string reply = Start(request) + MakeTag("CO", "REGOK") + MakeTag("NAME", user.name);
    AppendNews(reply, request, request.unm, false, false);
    return reply;
}

std::string ServiceCore::Leave(const ServiceRequest& request) {
    // The reply and its news are built before the user leaves, so the lists in it still show the
    // user present.
    std::string reply = Start(request);
    AppendNews(reply, request, request.unm, false, false);
    LeaveEverything(request.unm);
    try {
        // The in-memory session is dropped only if the stored one was deleted.
        store_.DeleteSessions({request.cstHash});
        sessions_.erase(request.cstHash);
    } catch (const StoreError& error) {
        LogStoreFailure(error);
        // The session then ends by expiry.
    }
    return reply;
}

// Persist's result is ignored here. A game whose store write fails stays as it was, with the user
// still seated.
void ServiceCore::LeaveEverything(const std::string& name) {
    for (auto& [id, game] : games_) {
        if (game.rules.SeatOf(name) == 0) continue;
        Game next = game.rules;
        const GameStep step = next.Leave(name);
        Persist(game, next, step, Write::Row);
    }
    // The player list is marked dirty only if the name was actually present.
    if (presence_.erase(name) != 0) playersDirty_ = true;
}

}  // namespace dorva::tracker
