#pragma once
// Who is who: registered users, guests, and the sessions that stand for
// either. A change goes to the store first and into memory only when the
// store took it, so a store that fails leaves both as they were; every
// failure is logged. Nothing here locks (see TrackerService).

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/service_time.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

inline constexpr double kSessionSeconds = 24 * 3600;

// The identity a session stands for.
struct Identity {
    std::string name;
    bool registered = false;
};

struct Session {
    SessionRecord record;
    std::string guestKey;  // known while the service runs, never stored
    long long version = 0;
    double lastSeen = 0;
    long long usedDay = -1;  // the day its guest was last marked used, so a poll costs no lookup
};

class Identities {
public:
    // `administrators` are names compared without regard to case.
    Identities(Store& store, const ServiceTime& time, LogSink log,
               const std::vector<std::string>& administrators);

    // Takes users, guests and sessions from the snapshot. A restart renews
    // every session: how long each had been idle is not kept.
    void Load(StoreSnapshot& snapshot, double now);
    // Logs a warning for every administrator name that nobody holds.
    void WarnUnregisteredAdministrators() const;

    const UserRecord* FindUser(std::string_view name) const;
    const GuestRecord* FindGuest(std::string_view name) const;
    std::optional<Identity> IdentityOf(std::string_view name) const;
    // Listed by "--admins", registered or not.
    bool IsAdministratorName(std::string_view name) const;
    // Listed and registered.
    bool IsAdministrator(std::string_view name) const;
    std::string PasswordHashOf(std::string_view name) const;  // empty for an unknown user
    const std::vector<UserRecord>& Users() const { return users_; }
    // Moves on whenever a rating, a count of games won or played changes.
    long long RatingsRevision() const { return ratingsRevision_; }

    // The live session of the token's hash, when it belongs to `user`.
    Session* Find(const std::string& tokenHash, const std::string& user);
    // A guest with the next number and a fresh key (returned in `key`), used today.
    GuestRecord NewGuest(std::string& key) const;
    // A new session, with the new guest when given; its token, or nothing
    // when the store failed.
    std::optional<std::string> Open(const Identity& identity, const std::optional<GuestRecord>& newGuest,
                                    const std::string& guestKey, long long version, double now);
    // The session now stands for `identity`; false when the store failed.
    bool Change(Session& session, const Identity& identity, const std::optional<GuestRecord>& newGuest,
                const std::string& guestKey);
    // The session is gone; when the store fails it ends by expiry instead.
    void End(const std::string& tokenHash);
    // Ends the sessions idle for 24 h, and a guest's own idle for `guestSeconds`.
    void ExpireSessions(double now, double guestSeconds);
    // The session's guest identity was used today; stored at most once a day.
    void MarkUsed(Session& session);
    // Deletes the guests unused for more than `days` days, with their
    // sessions; their names, for the other parts to forget them too.
    std::vector<std::string> DeleteUnusedGuests(int days);

    // The user is registered; false when the store failed.
    bool Add(const UserRecord& user);
    void ApplyRatings(const std::vector<UserRecord>& rated);

private:
    void Remember(const std::optional<GuestRecord>& newGuest);

    Store& store_;
    const ServiceTime& time_;
    LogSink log_;
    std::vector<std::string> adminNames_;  // as configured
    std::vector<std::string> adminKeys_;
    std::vector<UserRecord> users_;                           // by registration order
    std::unordered_map<std::string, std::size_t> userIndex_;  // NameKey → index in users_
    std::unordered_map<std::string, GuestRecord> guests_;     // NameKey → guest
    std::unordered_map<std::string, Session> sessions_;       // token hash → session
    long long lastGuestNumber_ = 0;
    long long ratingsRevision_ = 0;
};

}  // namespace dorva::tracker
