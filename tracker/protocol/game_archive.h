#pragma once
// Finished games, and the one running on a game's current board, as the
// archive shows and exports them: the page of recent games, a replay, the
// plain-text position format that gomoku engines and their tournament
// managers read, and JSON for programs. A game is named by its game and
// board numbers, "12-3", since a game's board starts again after each end.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/store/store.h"

namespace dorva::tracker {

struct ArchivedGame {
    long long gameId = 0;
    long long board = 0;
    std::string name;  // Windows-1250, as every name the service keeps
    std::string noughts;
    std::string crosses;
    bool running = false;
    std::string outcome;  // "O", "X" or "D"; "" while running
    std::string reason;   // "FIVE", "TIME", "LEFT", "FULL"; "" while running
    std::string startedAt;
    std::string finishedAt;
    std::vector<int> moves;       // positions 1..1500, noughts first
    std::vector<int> moveMillis;  // since the board started, one per move; empty when not kept
};

// What the archive asks of the game service.
class GameArchive {
public:
    virtual ~GameArchive() = default;
    // The last `limit` finished games, the last finished first.
    virtual std::vector<ArchivedGame> RecentGames(std::size_t limit) = 0;
    // The board, finished or running; nothing for a board that never was.
    virtual std::optional<ArchivedGame> FindGame(long long gameId, long long board) = 0;
};

ArchivedGame ArchivedOf(const ResultRecord& result);

// "12-3" → {12, 3}; nothing for anything else.
std::optional<std::pair<long long, long long>> ParseArchiveId(std::string_view text);
std::string ArchiveId(const ArchivedGame& game);

// Milliseconds the whole game took, when its move times were kept.
std::optional<long long> GameLength(const ArchivedGame& game);

// The position file: "Piskvorky 50x30, 11:11, 0", then one "x,y,time" line
// per move (columns and rows counted from 1, the milliseconds the move
// took), then "-1".
std::string GamePsq(const ArchivedGame& game);
// The same for programs, names in UTF-8.
std::string GameJson(const ArchivedGame& game);

// "13.12.2026 9:05:03" → 20261213; nothing for anything else.
std::optional<long long> DayOf(std::string_view dated);

}  // namespace dorva::tracker
