/*
 * Keeps registered users, guests and sessions in memory, and every change is written to the store
 * before memory is touched. Users sit in a vector in registration order, with a NameKey index into
 * it; guests are keyed by NameKey and sessions by token hash. Load fills all three and must run
 * before any lookup. Open and Change create or retarget a session, and a new guest enters memory
 * through Remember only after the store accepted it. ExpireSessions drops sessions by idle time,
 * and DeleteUnusedGuests drops guests by day along with every session naming them.
 */
#include "tracker/protocol/identities.h"

#include <algorithm>
#include <unordered_set>

#include "foundations/windows1250.h"
#include "tracker/protocol/request_record.h"
#include "tracker/protocol/secrets.h"

namespace dorva::tracker {

Identities::Identities(Store& store, const ServiceTime& time, LogSink log,
                       const std::vector<std::string>& administrators)
    : store_(store), time_(time), log_(std::move(log)), adminNames_(administrators) {
    // Keys are computed once so IsAdministratorName compares NameKey to NameKey, while adminNames_
    // keeps the configured spelling for the warning.
    for (const auto& name : administrators) adminKeys_.push_back(NameKey(name));
}

void Identities::Load(StoreSnapshot& snapshot, double now) {
    users_ = std::move(snapshot.users);
    // The index holds positions in users_, so users_ must keep its order; Add appends and records
    // the position the user takes.
    for (std::size_t i = 0; i < users_.size(); ++i) userIndex_[NameKey(users_[i].name)] = i;
    for (auto& guest : snapshot.guests) guests_[NameKey(guest.name)] = std::move(guest);
    for (auto& session : snapshot.sessions) {
        // Copied first: in an assignment C++17 evaluates the right side, which moves the record
        // out, before the subscript. guestKey starts empty and version 0, and usedDay stays -1 so
        // the first MarkUsed looks at the guest.
        std::string hash = session.tokenHash;
        sessions_[hash] = Session{std::move(session), {}, 0, now};
    }
    lastGuestNumber_ = snapshot.lastGuestNumber;
}

void Identities::WarnUnregisteredAdministrators() const {
    if (!log_) return;
    for (const auto& name : adminNames_) {
        if (FindUser(name) != nullptr) continue;
        // Names are held in Windows-1250 and converted only for the log text.
        const std::string shown = Cp1250ToUtf8(name);
        log_("warning: administrator " + shown + " is not registered; register it with \"tracker add-user " +
             shown + "\"\n");
    }
}

const UserRecord* Identities::FindUser(std::string_view name) const {
    auto it = userIndex_.find(NameKey(name));
    // The pointer is into users_ and goes stale when Add makes the vector grow.
    return it == userIndex_.end() ? nullptr : &users_[it->second];
}

const GuestRecord* Identities::FindGuest(std::string_view name) const {
    auto it = guests_.find(NameKey(name));
    return it == guests_.end() ? nullptr : &it->second;
}

std::optional<Identity> Identities::IdentityOf(std::string_view name) const {
    if (const UserRecord* user = FindUser(name)) return Identity{user->name, true};
    if (const GuestRecord* guest = FindGuest(name)) return Identity{guest->name, false};
    return std::nullopt;
}

bool Identities::IsAdministratorName(std::string_view name) const {
    return std::find(adminKeys_.begin(), adminKeys_.end(), NameKey(name)) != adminKeys_.end();
}

// A listed name held by a guest, or by nobody, gives no administrator rights.
bool Identities::IsAdministrator(std::string_view name) const {
    return FindUser(name) != nullptr && IsAdministratorName(name);
}

std::string Identities::PasswordHashOf(std::string_view name) const {
    const UserRecord* user = FindUser(name);
    return user == nullptr ? std::string() : user->passwordHash;
}

Session* Identities::Find(const std::string& tokenHash, const std::string& user) {
    auto it = sessions_.find(tokenHash);
    // A token hash presented with another user name finds nothing.
    if (it == sessions_.end() || it->second.record.userName != user) return nullptr;
    return &it->second;
}

// lastGuestNumber_ is not advanced here, so two calls before Remember give the same number.
// Example: with lastGuestNumber_ 41 the guest is kGuestPrefix followed by 42.
GuestRecord Identities::NewGuest(std::string& key) const {
    key = RandomToken();
    const long long number = lastGuestNumber_ + 1;
    return GuestRecord{std::string(kGuestPrefix) + std::to_string(number), number, HashSecret(key),
                       time_.Day()};
}

void Identities::Remember(const std::optional<GuestRecord>& newGuest) {
    if (!newGuest) return;
    guests_[NameKey(newGuest->name)] = *newGuest;
    lastGuestNumber_ = newGuest->number;
}

std::optional<std::string> Identities::Open(const Identity& identity,
                                            const std::optional<GuestRecord>& newGuest,
                                            const std::string& guestKey, long long version, double now) {
    const std::string token = RandomToken();
    // guestName is filled only for a guest identity; a registered user's session starts with it
    // empty, which MarkUsed reads as nothing to mark.
    SessionRecord record{HashSecret(token), identity.name, identity.registered ? "" : identity.name};
    try {
        store_.PutSession(record, newGuest);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return std::nullopt;
    }
    Remember(newGuest);
    std::string hash = record.tokenHash;
    // Same copy of the hash as in Load, for the same order of evaluation.
    Session& session = sessions_[hash] = Session{std::move(record), guestKey, version, now};
    // The guest is marked used today as the session opens.
    MarkUsed(session);
    return token;
}

bool Identities::Change(Session& session, const Identity& identity,
                        const std::optional<GuestRecord>& newGuest, const std::string& guestKey) {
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
        LogStoreFailure(log_, error);
        return false;
    }
    Remember(newGuest);
    session.record = std::move(record);
    session.usedDay = -1;  // its guest may be another now
    // A registered identity keeps the old guestKey, which SignIn hands back so the client can sign
    // out to the same guest.
    if (!identity.registered) session.guestKey = guestKey;
    return true;
}

void Identities::End(const std::string& tokenHash) {
    try {
        // Memory loses the session only after the store delete succeeded.
        store_.DeleteSessions({tokenHash});
        sessions_.erase(tokenHash);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
    }
}

void Identities::ExpireSessions(double now, double guestSeconds) {
    std::vector<std::string> expired;
    for (const auto& [hash, session] : sessions_) {
        // A guest's session stands for its guest; once signed in, for a user.
        const bool guest = session.record.userName == session.record.guestName;
        // Example: with guestSeconds 600 a guest session idle 600 s expires, while a user's lasts
        // 86400 s; guestSeconds above 24 h is capped at 24 h.
        if (now - session.lastSeen >= (guest ? std::min(guestSeconds, kSessionSeconds) : kSessionSeconds))
            expired.push_back(hash);
    }
    // No store call when nothing expired.
    if (expired.empty()) return;
    try {
        store_.DeleteSessions(expired);
        for (const auto& hash : expired) sessions_.erase(hash);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);  // tried again at the next sweep
    }
}

void Identities::MarkUsed(Session& session) {
    const long long today = time_.Day();
    // usedDay equal to today skips repeated polls; an empty guestName, a session opened as a
    // registered user, has no guest to mark.
    if (session.usedDay == today || session.record.guestName.empty()) return;
    auto it = guests_.find(NameKey(session.record.guestName));
    if (it == guests_.end()) return;
    // Another session of the same guest may already have stored today, so only this session's
    // cached day is set.
    if (it->second.lastUsedDay >= today) {
        session.usedDay = today;
        return;
    }
    try {
        store_.MarkGuestUsed(it->second.name, today);
        it->second.lastUsedDay = today;
        session.usedDay = today;
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);  // tried again at the guest's next request
    }
}

std::vector<std::string> Identities::DeleteUnusedGuests(int days) {
    std::vector<std::string> unused;
    const long long today = time_.Day();
    for (const auto& [key, guest] : guests_) {
        // Example: days 30 and today 100: a guest last used on day 69 (difference 31) is deleted,
        // one used on day 70 stays.
        if (today - guest.lastUsedDay > days) unused.push_back(guest.name);
    }
    if (unused.empty()) return unused;
    try {
        store_.DeleteGuests(unused);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);  // tried again at the next sweep
        // Memory stays untouched, and the empty list tells the caller no names are gone.
        return {};
    }
    std::unordered_set<std::string> gone;
    for (const auto& name : unused) {
        guests_.erase(NameKey(name));
        gone.insert(NameKey(name));
    }
    // A session matches by guestName or userName, so a registered user's session whose guestName
    // is a deleted guest is dropped too.
    std::erase_if(sessions_, [&](const auto& entry) {
        const SessionRecord& record = entry.second.record;
        return gone.contains(NameKey(record.guestName)) || gone.contains(NameKey(record.userName));
    });
    return unused;
}

bool Identities::Add(const UserRecord& user) {
    try {
        store_.AddUser(user);
    } catch (const StoreError& error) {
        LogStoreFailure(log_, error);
        return false;
    }
    // The size before push_back is the position the user is about to take.
    userIndex_[NameKey(user.name)] = users_.size();
    users_.push_back(user);
    return true;
}

void Identities::ApplyRatings(const std::vector<UserRecord>& rated) {
    for (const auto& user : rated) {
        auto it = userIndex_.find(NameKey(user.name));
        // Names that are not registered users are skipped.
        if (it == userIndex_.end()) continue;
        users_[it->second].rating = user.rating;
        users_[it->second].won = user.won;
        users_[it->second].played = user.played;
        // Moves once per applied user, even when the values did not change.
        ++ratingsRevision_;
    }
}

}  // namespace dorva::tracker
