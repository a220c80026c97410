#pragma once
// The open games: creation, the actions of a game refresh, leaving, time
// limits, and the end of a game with its result and ratings. A change goes
// to the store first and into memory only when the store took it; every
// failure is logged. Nothing here locks (see TrackerService).

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tracker/protocol/log_sink.h"
#include "tracker/protocol/service_request.h"
#include "tracker/protocol/service_time.h"
#include "tracker/rules/game.h"
#include "tracker/store/store.h"

namespace dorva::tracker {

class Identities;

inline constexpr double kEmptyGameSeconds = 120;
inline constexpr std::size_t kChatMaxLength = 4000;
inline constexpr std::size_t kHistoryMaxLength = 20;

struct LiveGame {
    GameRecord row;  // id, name, chat, chatId, startedAt, moveMillis; the rest lives in `rules`
    Game rules;
    double lastActivity = 0;
    double boardStarted = 0;  // steady time the current board started
};

class Games {
public:
    // Ratings of finished games go to `identities`, except for games of the
    // `unrated` players.
    Games(Store& store, Identities& identities, const ServiceTime& time, LogSink log,
          std::vector<std::string> unrated = {});

    void Load(StoreSnapshot& snapshot);
    // Moves on whenever the open games list may have changed.
    long long Revision() const { return revision_; }
    const std::map<long long, LiveGame>& All() const { return games_; }

    // True when an open game has the name, without regard to case.
    bool IsTaken(const std::string& name) const;
    // The new game's id; nothing when the store failed.
    std::optional<long long> Create(const std::string& name);
    LiveGame* Find(std::string_view id);

    // The actions of a "RFSHGAME" by `user`, in the order the client's
    // window expects them; false when the store failed one of them.
    bool Act(LiveGame& game, const ServiceRequest& request, const std::string& user, bool withChat = true);
    // "OK" and the game as `user` sees it, for a request holding "N" and "Q".
    std::string Reply(const ServiceRequest& request, const LiveGame& game, const std::string& user) const;
    // The user leaves the game's seat (a running game is lost); false when
    // the store failed.
    bool Leave(LiveGame& game, const std::string& user);
    // The user leaves every seat.
    void LeaveAll(const std::string& user);
    // Ends limits that ran out and removes games nobody used for 120 s.
    void Sweep();

private:
    enum class Write { Row, NewBoard, Move };
    bool Persist(LiveGame& game, const Game& next, const GameStep& step, Write write);
    bool ExpireLimit(LiveGame& game);
    bool AddChat(LiveGame& game, const std::string& user, const std::string& text);
    std::vector<UserRecord> RateGame(const std::string& noughts, const std::string& crosses,
                                     const GameEnd& end) const;

    Store& store_;
    Identities& identities_;
    const ServiceTime& time_;
    LogSink log_;
    std::vector<std::string> unrated_;
    std::map<long long, LiveGame> games_;  // id → game, in order of creation
    long long lastGameId_ = 0;
    long long revision_ = 0;
};

}  // namespace dorva::tracker
