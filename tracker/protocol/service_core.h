#pragma once
// The game service's state and its command handlers. Everything here runs
// under the lock that TrackerService holds; nothing here locks, hashes a
// password or reads a clock. Each change is written to the store first and
// applied in memory only when the store took it, so a store that fails
// leaves both as they were.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tracker/protocol/lobby_lists.h"
#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/service_config.h"
#include "tracker/rules/game.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

inline constexpr double kPresenceSeconds = 90;
inline constexpr double kSessionSeconds = 24 * 3600;
inline constexpr double kEmptyGameSeconds = 120;
inline constexpr double kMessageRepeatSeconds = 15;
inline constexpr std::size_t kMessagesPerReply = 20;
inline constexpr std::size_t kMessageMaxLength = 1000;
inline constexpr std::size_t kChatMaxLength = 4000;
inline constexpr std::size_t kHistoryMaxLength = 20;

// One request as the handlers see it: already checked, signature included.
struct ServiceRequest {
    std::string_view record;
    std::string co;       // as received, with the slot digits
    std::string command;  // without them
    std::string chck;     // always three characters
    std::string unm;
    std::string cst;
    std::string cstHash;  // HashSecret(cst), made before the lock is taken
    std::string address;

    std::string Get(std::string_view key) const;
    bool Has(std::string_view key) const;
};

// The identity a session stands for.
struct Identity {
    std::string name;
    bool registered = false;
};

class ServiceCore {
public:
    // Warns in the log about every administrator name nobody has registered.
    ServiceCore(Store& store, ServiceConfig config, double now, LogSink log);

    // Sets the time of what follows, and once a second evaluates expiry of
    // presence, sessions, empty games and time limits.
    void Begin(double now, const LocalTime& localNow);

    // The session check of signed requests: the reply to send instead when
    // it fails, nothing when the session is live (its time is then renewed).
    std::optional<std::string> CheckSession(const ServiceRequest& request);

    // Commands; each returns the whole reply.
    std::string Refresh(const ServiceRequest& request);
    std::string Plain(const ServiceRequest& request);  // "CHECKAV", "GETOL", "GETGL", ...
    std::string UserList(const ServiceRequest& request);
    std::string UserCount(const ServiceRequest& request);
    std::string Top100(const ServiceRequest& request);
    std::string Updated(const ServiceRequest& request);
    std::string Leave(const ServiceRequest& request);  // "ODCHOD"
    std::string SignOut(const ServiceRequest& request);
    std::string CreateGame(const ServiceRequest& request);
    std::string RefreshGame(const ServiceRequest& request);
    std::string LeaveGame(const ServiceRequest& request);
    std::string PostMessage(const ServiceRequest& request);
    std::string DeleteMessage(const ServiceRequest& request);

    // The slow commands in two halves around the password work, which runs
    // without the lock: what to hash or verify, then the answer.
    std::string VersionRefusal(const ServiceRequest& request) const;  // empty when the version is fine
    std::string PasswordHashOf(std::string_view name) const;          // empty for an unknown user
    std::string Enter(const ServiceRequest& request, bool passwordRight);
    std::string SignIn(const ServiceRequest& request, bool passwordRight);
    std::optional<std::string> RegistrationRefusal(const ServiceRequest& request);
    std::string Register(const ServiceRequest& request, const std::string& passwordHash);

    std::string BadRequest() const;
    // The answer when the store refused a change: "TYP" = "DB" where the
    // client reads it ("REGISTRACE", "CGAME"); elsewhere a reply without
    // "VTD" carrying "ERROR" = "DBERROR", which the client counts as a failed
    // task and reports as a database problem.
    std::string StoreFailure(const ServiceRequest& request);
    std::string Error(const ServiceRequest& request, std::string_view type) const;

private:
    struct Session {
        SessionRecord record;
        std::string guestKey;  // known while the service runs, never stored
        long long version = 0;
        double lastSeen = 0;
    };
    struct Presence {
        double lastSeen = 0;
        bool away = false;
        bool invisible = false;
        long long version = 0;
        std::string address;
    };
    struct Message {
        MessageRecord record;
        bool offered = false;
        double lastOffered = 0;
    };
    struct LiveGame {
        GameRecord row;  // id, name, chat, chatId; the rest lives in `rules`
        Game rules;
        double lastActivity = 0;
    };

    // Every failed change is logged with the store's own text, which never
    // holds what a request carried.
    void LogStoreFailure(const StoreError& error) const;

    // Identity and presence.
    bool IsAdministratorName(std::string_view name) const;
    std::optional<Identity> IdentityOf(std::string_view name) const;
    bool IsAdministrator(std::string_view name) const;
    const UserRecord* FindUser(std::string_view name) const;
    const GuestRecord* FindGuest(std::string_view name) const;
    GuestRecord NewGuest(std::string& key) const;
    std::optional<std::string> OpenSession(const ServiceRequest& request, const Identity& identity,
                                           const std::optional<GuestRecord>& newGuest,
                                           const std::string& guestKey, long long version);
    bool ChangeIdentity(Session& session, const Identity& identity,
                        const std::optional<GuestRecord>& newGuest, const std::string& guestKey,
                        const std::string& address);
    void MarkPresent(const std::string& name, const std::string& address, long long version);
    void LeaveEverything(const std::string& name);
    Session* CurrentSession(const ServiceRequest& request);
    void Sweep();

    // Replies.
    std::string Start(const ServiceRequest& request) const;  // "VTD" and "NVR"
    void AppendNews(std::string& reply, const ServiceRequest& request, const std::string& user,
                    bool forcePlayers, bool forceGames);
    void AppendMessages(std::string& reply, const std::string& user);
    std::string PlayersText(bool forAdministrator);
    void RefreshMarks();

    // Games.
    GameRecord RowOf(const LiveGame& game) const;
    enum class Write { Row, NewBoard, Move };
    bool Persist(LiveGame& game, const Game& next, const GameStep& step, Write write);
    bool ExpireLimit(LiveGame& game);
    std::string GameReply(const ServiceRequest& request, const LiveGame& game, const std::string& user) const;
    std::vector<UserRecord> RateGame(const std::string& noughts, const std::string& crosses,
                                     const GameEnd& end) const;
    std::string Dated() const;  // the local time as "13.12.2026 9:05:03"

    Store& store_;
    ServiceConfig config_;
    LogSink log_;
    std::vector<std::string> adminKeys_;

    std::vector<UserRecord> users_;                               // by registration order
    std::unordered_map<std::string, std::size_t> userIndex_;      // NameKey → index in users_
    std::unordered_map<std::string, GuestRecord> guests_;         // NameKey → guest
    std::unordered_map<std::string, Session> sessions_;           // token hash → session
    std::map<std::string, Presence> presence_;                    // exact name → presence
    std::map<long long, Message> messages_;                       // id → message
    std::unordered_map<std::string, std::set<long long>> inbox_;  // NameKey of recipient → ids
    std::map<long long, LiveGame> games_;                         // id → game, in order of creation
    long long lastGuestNumber_ = 0;
    long long lastGameId_ = 0;
    long long lastMessageId_ = 0;

    ListMark playersMark_;
    ListMark gamesMark_;
    ListMark top3Mark_;
    std::string publicPlayers_;  // the players list without invisible users and addresses
    bool playersDirty_ = true;
    bool gamesDirty_ = true;
    bool rankingDirty_ = true;
    std::string top100_;
    double now_ = 0;
    LocalTime local_;
    double lastSweep_ = -1;
};

}  // namespace dorva::tracker
