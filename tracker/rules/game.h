#pragma once
// One game's rules: two seats, the start agreement, turns, five in a row,
// the move time limit and leaving. Time is passed in (steady seconds); the
// class reads no clock and does no I/O.
//
// States: 0 a seat is free; 3 both seated, nobody agreed; 4 noughts agreed;
// 5 crosses agreed; 1 running, noughts to move; 2 running, crosses to move.
// After a game the state is 3 (0 when a seat became free) and the final
// board stays until the next start.

#include <optional>
#include <string>
#include <vector>

#include "tracker/rules/board.h"

namespace dorva::tracker {

inline constexpr int kStateSeatFree = 0;
inline constexpr int kStateNoughtsToMove = 1;
inline constexpr int kStateCrossesToMove = 2;
inline constexpr int kStateBothSeated = 3;
inline constexpr int kStateNoughtsAgreed = 4;
inline constexpr int kStateCrossesAgreed = 5;
inline constexpr double kMoveLimitSeconds = 60;

struct GameEnd {
    char outcome = 'D';  // 'O' noughts won, 'X' crosses won, 'D' draw
    std::string reason;  // "FIVE", "TIME", "LEFT", "FULL"
};

// What one action did: whether it changed the game, and the end it caused.
struct GameStep {
    bool changed = false;
    std::optional<GameEnd> end;
};

class Game {
public:
    Game() = default;
    // A game as stored. A limit that ran on the current move starts again in
    // full at `now`: its old deadline is not known after a restart.
    Game(std::string noughts, std::string crosses, int state, long long boardNumber,
         const std::vector<int>& moves, int limitMove, double now);

    const std::string& Noughts() const { return noughts_; }
    const std::string& Crosses() const { return crosses_; }
    int State() const { return state_; }
    bool Running() const { return state_ == kStateNoughtsToMove || state_ == kStateCrossesToMove; }
    long long BoardNumber() const { return boardNumber_; }
    const std::vector<int>& Moves() const { return moves_; }
    const Board& GetBoard() const { return board_; }
    int LimitMove() const { return limitMove_; }

    // 'O' or 'X' for the seat the user holds, 0 for none.
    char SeatOf(const std::string& user) const;
    // 'O' or 'X' for the symbol of move number `index` (0 first): noughts begin.
    static char SymbolOfMove(std::size_t index) { return index % 2 == 0 ? 'O' : 'X'; }

    // 'O' or 'X' takes that free seat for a user who holds none.
    bool TakeSeat(char seat, const std::string& user);
    // Frees the user's seat; refused while the game runs.
    bool LeaveSeat(const std::string& user);
    // A seated player agrees to start; both agreed starts a new board.
    bool Agree(const std::string& user);
    // A move of the player to move on an empty cell; anything else is ignored.
    GameStep Play(const std::string& user, int position);
    // A seated player waiting for the opponent starts the limit on the
    // current move; once per move.
    bool StartLimit(const std::string& user, double now);
    // Whole seconds left (rounded up) while a limit runs.
    std::optional<int> LimitLeft(double now) const;
    // Ends the game against the player to move when the limit ran out.
    GameStep ExpireLimit(double now);
    // The user leaves the game: the seat is freed, a running game is lost.
    GameStep Leave(const std::string& user);

private:
    bool LimitRunning() const;
    GameEnd Finish(char outcome, const char* reason);
    void StartBoard();

    std::string noughts_;
    std::string crosses_;
    int state_ = kStateSeatFree;
    long long boardNumber_ = 1;
    std::vector<int> moves_;
    Board board_;
    int limitMove_ = -1;
    double limitDeadline_ = 0;
};

}  // namespace dorva::tracker
