// The engine against the greedy baseline over many seeded games, each from
// a different opening, half of them on each side.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "greedy_player.h"
#include "tracker/bot/engine.h"

namespace dorva::tracker::bot {
namespace {

// A few stones of each side near the middle, at random.
Board Opening(std::mt19937_64& random) {
    // Two to four stones, O first and then alternating, fall within two cells of the middle; an
    // occupied draw is retried without counting.
    Board board;
    std::uniform_int_distribution<int> offset(-2, 2);
    std::uniform_int_distribution<int> count(2, 4);
    const int stones = count(random);
    for (int placed = 0; placed < stones;) {
        const int p =
            1 + (kBoardColumns / 2 + offset(random)) + kBoardColumns * (kBoardRows / 2 + offset(random));
        if (!board.IsEmpty(p)) continue;
        board.Place(p, placed % 2 == 0 ? 'O' : 'X');
        ++placed;
    }
    return board;
}

struct Result {
    char winner = 0;  // 0 for a draw
    int moves = 0;
};

// One generator feeds the opening, the engine and the baseline, so a seed fixes the whole game. An
// invalid move ends the game with no winner.
Result Play(std::uint64_t seed, char engineSymbol, const MoveBudget& budget) {
    std::mt19937_64 random(seed);
    Board board = Opening(random);
    int stones = 0;
    for (int p = 1; p <= kBoardCells; ++p) stones += board.IsEmpty(p) ? 0 : 1;
    Result result;
    // Turns are counted from the opening's stone count, so its parity picks who moves next: three
    // opening stones make turn 3, and crosses move.
    for (int turn = stones; !board.IsFull(); ++turn) {
        const char symbol = turn % 2 == 0 ? 'O' : 'X';
        const int p = symbol == engineSymbol ? ChooseMove(board, symbol, budget, random).position
                                             : GreedyMove(board, symbol, random);
        EXPECT_TRUE(Board::IsPosition(p) && board.IsEmpty(p)) << "seed " << seed << " move " << turn;
        if (!Board::IsPosition(p) || !board.IsEmpty(p)) return result;
        board.Place(p, symbol);
        ++result.moves;
        if (board.MakesFive(p)) {
            result.winner = symbol;
            return result;
        }
    }
    return result;
}

TEST(EngineMatch, BeatsTheGreedyBaselineFromVariedOpenings) {
    MoveBudget budget;
    budget.maxNodes = 2000;
    int wins = 0;
    std::string lost;
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        // Even seeds give the engine noughts and odd seeds crosses, so each side plays 50 of the
        // 100 games.
        const char engine = seed % 2 == 0 ? 'O' : 'X';
        const Result result = Play(seed, engine, budget);
        if (result.winner == engine)
            ++wins;
        else
            lost += " " + std::to_string(seed) + engine;
    }
    // A draw counts as not won, and each such game is listed as its seed followed by the engine's
    // symbol.
    EXPECT_GE(wins, 95) << "games not won (seed and the engine's side):" << lost;
}

}  // namespace
}  // namespace dorva::tracker::bot
