#pragma once
// The computer player's move choice. It reads no clock and keeps nothing
// between moves: the caller says how long it may think (a callback polled
// during the search, a node budget, a depth) and gives the random generator
// that varies its openings, so a choice can be repeated exactly.

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

#include "tracker/rules/board.h"

namespace dorva::tracker::bot {

struct MoveBudget {
    // Polled now and then during the search; true ends it, and the best move
    // found so far is played. Empty: no time limit.
    std::function<bool()> timeIsUp;
    // Positions the search may visit; 0 for no limit.
    long long maxNodes = 0;
    // How many moves ahead the search looks at most, forced answers to fours
    // not counted.
    int maxDepth = 10;
};

struct MoveChoice {
    int position = 0;  // 1…1500; 0 when the board has no empty cell
    int score = 0;     // for the player who moves; kWinScore less the moves to win, negative for a loss
    int depth = 0;     // the deepest search finished
    long long nodes = 0;
};

inline constexpr int kWinScore = 1'000'000;

// The time a bot player gives the engine for one move: well within a game
// refresh, and short enough that a move never keeps a person waiting.
inline constexpr std::chrono::milliseconds kMoveTime{200};

// The move of `symbol` ('O' or 'X') on the board.
MoveChoice ChooseMove(const Board& board, char symbol, const MoveBudget& budget, std::mt19937_64& random);

}  // namespace dorva::tracker::bot
