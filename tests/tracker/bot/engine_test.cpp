#include "tracker/bot/engine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>

#include "board_diagram.h"
#include "greedy_player.h"
#include "tracker/bot/position.h"

namespace dorva::tracker::bot {
namespace {

MoveBudget Budget() {
    MoveBudget budget;
    budget.maxNodes = 20000;
    budget.maxDepth = 6;
    return budget;
}

int Choose(const Board& board, char symbol) {
    std::mt19937_64 random(7);
    return ChooseMove(board, symbol, Budget(), random).position;
}

std::string Where(int position) {
    return "(" + std::to_string((position - 1) % kBoardColumns) + ", " +
           std::to_string((position - 1) / kBoardColumns) + ")";
}

// One line of a position: where it starts, its step and its cells.
struct LineCase {
    const char* name;
    int x, y, dx, dy;
    const char* cells;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name << " " << c.cells;
}

std::string CaseName(const ::testing::TestParamInfo<LineCase>& info) {
    return info.param.name;
}

// Crosses move on the case's line drawn with another, `other`, from (x, y)
// along a row: the engine must answer on a marked cell.
void ExpectAnswerOnMark(const LineCase& c, int x, int y, const char* other) {
    Drawing drawing;
    drawing.Line(c.x, c.y, c.dx, c.dy, c.cells).Line(x, y, 1, 0, other);
    const int move = Choose(drawing.board, 'X');
    EXPECT_TRUE(drawing.answers.count(move)) << Where(move);
}

// Crosses to move. Their own five comes before blocking the four of noughts
// far away.
class WinsInOne : public ::testing::TestWithParam<LineCase> {};

TEST_P(WinsInOne, CompletesItsFive) {
    ExpectAnswerOnMark(GetParam(), 20, 15, ".OOOO.");
}

INSTANTIATE_TEST_SUITE_P(Lines, WinsInOne,
                         ::testing::Values(LineCase{"row", 10, 5, 1, 0, "OXXXX*"},
                                           LineCase{"column", 40, 3, 0, 1, "XX*XX"},
                                           LineCase{"falling_diagonal", 3, 3, 1, 1, "*XXXXO"},
                                           LineCase{"rising_diagonal", 30, 12, 1, -1, "X*XXX"},
                                           LineCase{"overline", 5, 25, 1, 0, "XXX*XX"},
                                           LineCase{"left_edge", 0, 8, 1, 0, "*XXXXO"},
                                           LineCase{"right_edge", 44, 8, 1, 0, "OXXXX*"},
                                           LineCase{"top_edge", 12, 0, 0, 1, "*XXXXO"},
                                           LineCase{"bottom_edge", 12, 24, 0, 1, "OXXXX*"},
                                           LineCase{"into_the_corner", 44, 24, 1, 1, "OXXXX*"},
                                           LineCase{"from_the_corner", 0, 29, 1, -1, "*XXXXO"}),
                         CaseName);

// Crosses to move, with nothing of their own: the four of noughts must be
// blocked on its one empty cell, or on one of the two of an open four.
class BlocksAFour : public ::testing::TestWithParam<LineCase> {};

TEST_P(BlocksAFour, TakesTheCellOfTheFive) {
    ExpectAnswerOnMark(GetParam(), 25, 14, "X...X");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BlocksAFour,
    ::testing::Values(
        LineCase{"closed_row", 10, 5, 1, 0, "XOOOO*"}, LineCase{"closed_column", 40, 3, 0, 1, "*OOOOX"},
        LineCase{"closed_falling_diagonal", 3, 3, 1, 1, "XOOOO*"},
        LineCase{"closed_rising_diagonal", 30, 12, 1, -1, "*OOOOX"},
        LineCase{"broken_row", 10, 20, 1, 0, "OO*OO"}, LineCase{"broken_column", 44, 10, 0, 1, "O*OOO"},
        LineCase{"broken_falling_diagonal", 8, 10, 1, 1, "OOO*O"},
        LineCase{"broken_rising_diagonal", 16, 28, 1, -1, "O*OOO"},
        LineCase{"open_row", 10, 5, 1, 0, "*OOOO*"}, LineCase{"open_column", 40, 3, 0, 1, "*OOOO*"},
        LineCase{"open_falling_diagonal", 3, 3, 1, 1, "*OOOO*"},
        LineCase{"open_rising_diagonal", 30, 12, 1, -1, "*OOOO*"}, LineCase{"left_edge", 0, 8, 1, 0, "OOOO*"},
        LineCase{"right_edge", 45, 8, 1, 0, "*OOOO"}, LineCase{"top_edge", 12, 0, 0, 1, "OOOO*"},
        LineCase{"bottom_edge", 12, 25, 0, 1, "*OOOO"}, LineCase{"into_the_corner", 44, 24, 1, 1, "*OOOO"},
        LineCase{"from_the_corner", 0, 0, 1, 1, "OOOO*"}),
    CaseName);

// Crosses to move, with nothing of their own: an open three of noughts is
// stopped next to it (or in its gap), not by a stone one cell further out.
class AnswersAnOpenThree : public ::testing::TestWithParam<LineCase> {};

TEST_P(AnswersAnOpenThree, BlocksBeforeItBecomesAnOpenFour) {
    ExpectAnswerOnMark(GetParam(), 30, 25, "X...X");
}

INSTANTIATE_TEST_SUITE_P(Lines, AnswersAnOpenThree,
                         ::testing::Values(LineCase{"row", 10, 5, 1, 0, "..*OOO*.."},
                                           LineCase{"column", 40, 3, 0, 1, "..*OOO*.."},
                                           LineCase{"falling_diagonal", 3, 3, 1, 1, "..*OOO*.."},
                                           LineCase{"rising_diagonal", 20, 20, 1, -1, "..*OOO*.."},
                                           LineCase{"broken_row", 10, 5, 1, 0, ".*O*OO*."},
                                           LineCase{"broken_column", 40, 3, 0, 1, ".*OO*O*."},
                                           LineCase{"at_the_edge", 0, 12, 1, 0, "*OOO*.."}),
                         CaseName);

TEST(Engine, SeesNoFiveAcrossTheRowEnd) {
    // Crosses' stones at the end of a row (or of a diagonal) and at the start
    // of the next one are two lines, not one: blocking the four of noughts
    // comes first.
    Drawing row;
    row.Line(47, 8, 1, 0, "XXX").Line(0, 9, 1, 0, "X").Line(10, 20, 1, 0, "XOOOO*");
    Drawing diagonal;
    diagonal.Line(47, 5, 1, 1, "XXX").Line(0, 9, 1, 0, "X").Line(10, 20, 1, 0, "XOOOO*");
    for (Drawing* drawing : {&row, &diagonal}) {
        const int move = Choose(drawing->board, 'X');
        EXPECT_TRUE(drawing->answers.count(move)) << Where(move);
    }
}

TEST(Engine, MakesAWinningDoubleThreat) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"two_open_twos",
         {"..........",  //
          "....X.....",  //
          "....X.....",  //
          ".XX.*.....",  //
          "..........",  //
          "......O...",  //
          ".O......O."}},
        {"four_and_three",
         {"..........",  //
          "..O.......",  //
          "..X.......",  //
          "..X.......",  //
          "..X.......",  //
          "..*.XX....",  //
          "......O.O."}},
    };
    for (const auto& c : cases) {
        Drawing drawing;
        drawing.Rows(20, 10, c.rows);
        std::mt19937_64 random(3);
        const MoveChoice choice = ChooseMove(drawing.board, 'X', Budget(), random);
        EXPECT_TRUE(drawing.answers.count(choice.position)) << c.name << " " << Where(choice.position);
        EXPECT_GT(choice.score, kWinScore - 20) << c.name << ": the engine sees the win";
    }
}

TEST(Engine, StopsADoubleThreatBeforeItIsMade) {
    // Noughts would make two open threes, or a four and an open three, on
    // the marked cell; after the engine's move no cell may do that.
    const std::vector<std::vector<std::string>> cases = {
        {"..........",  //
         "....O.....",  //
         "....O.....",  //
         ".OO.......",  //
         "..........",  //
         "X.........",  //
         "......X..."},
        {"..X.......",  //
         "..O.......",  //
         "..O.......",  //
         "..O.......",  //
         "....OO....",  //
         "..........",  //
         "X......X.."},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Drawing drawing;
        drawing.Rows(20, 10, cases[i]);
        ASSERT_TRUE(Position(drawing.board).HasThreat(0, kDoubleThree)) << "case " << i;
        const int move = Choose(drawing.board, 'X');
        drawing.board.Place(move, 'X');
        const Position after(drawing.board);
        EXPECT_FALSE(after.HasThreat(0, kDoubleThree)) << "case " << i << " " << Where(move);
    }
}

// Positions from many games of the baseline against itself: whoever is to
// move takes a five when there is one, and otherwise blocks a four of the
// opponent. The cells are found here the slow way, from the rules' board.
TEST(Engine, NeverMissesAFiveOrABlockInPlayedPositions) {
    const auto fives = [](Board board, char symbol) {
        std::set<int> cells;
        for (int p = 1; p <= kBoardCells; ++p) {
            if (!board.IsEmpty(p)) continue;
            Board trial = board;
            trial.Place(p, symbol);
            if (trial.MakesFive(p)) cells.insert(p);
        }
        return cells;
    };
    int wins = 0, blocks = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        std::mt19937_64 random(seed);
        Board board;
        std::uniform_int_distribution<int> noise(0, 3);
        for (int turn = 0; turn < 200; ++turn) {
            const char symbol = turn % 2 == 0 ? 'O' : 'X';
            const char other = turn % 2 == 0 ? 'X' : 'O';
            const std::set<int> own = fives(board, symbol);
            const std::set<int> theirs = fives(board, other);
            if (!own.empty() || !theirs.empty()) {
                std::mt19937_64 engineRandom(seed);
                const int move = ChooseMove(board, symbol, Budget(), engineRandom).position;
                if (!own.empty()) {
                    EXPECT_TRUE(own.count(move)) << "seed " << seed << " turn " << turn << " " << Where(move);
                    ++wins;
                    break;
                }
                EXPECT_TRUE(theirs.count(move)) << "seed " << seed << " turn " << turn << " " << Where(move);
                ++blocks;
            }
            // A careless baseline now and then, so that fives come up.
            int p = GreedyMove(board, symbol, random);
            if (noise(random) == 0) {
                std::uniform_int_distribution<int> anywhere(-3, 3);
                const int near = p + anywhere(random) + kBoardColumns * anywhere(random);
                if (Board::IsPosition(near) && board.IsEmpty(near)) p = near;
            }
            board.Place(p, symbol);
            if (board.MakesFive(p)) break;
        }
    }
    EXPECT_GT(wins, 10);
    EXPECT_GT(blocks, 10);
}

TEST(Engine, OpensNearTheMiddleAndIsRepeatableBySeed) {
    const Board empty;
    std::set<int> openings;
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        std::mt19937_64 first(seed), second(seed);
        const int move = ChooseMove(empty, 'O', Budget(), first).position;
        EXPECT_EQ(ChooseMove(empty, 'O', Budget(), second).position, move);
        EXPECT_LE(std::abs((move - 1) % kBoardColumns - kBoardColumns / 2), 2) << Where(move);
        EXPECT_LE(std::abs((move - 1) / kBoardColumns - kBoardRows / 2), 2) << Where(move);
        openings.insert(move);
    }
    EXPECT_GT(openings.size(), 3u) << "openings vary with the seed";
}

TEST(Engine, StopsWhenTheTimeIsUp) {
    Drawing drawing;
    drawing.Rows(20, 10, {"..O.X..", ".XOOX..", "..XOO..", "...X..."});
    int polls = 0;
    MoveBudget budget;
    budget.maxDepth = 40;
    budget.timeIsUp = [&polls] { return ++polls > 3; };
    std::mt19937_64 random(1);
    const MoveChoice choice = ChooseMove(drawing.board, 'O', budget, random);
    EXPECT_TRUE(Board::IsPosition(choice.position) && drawing.board.IsEmpty(choice.position));
    EXPECT_LT(choice.depth, 40);
    EXPECT_LE(choice.nodes, 4 * 256 + 1) << "a few polls, a few nodes each";
}

TEST(Engine, AnswersOnAFullBoardWithNoMove) {
    Board board;
    for (int p = 1; p <= kBoardCells; ++p)
        board.Place(p, ((p - 1) / 2 + (p - 1) / kBoardColumns) % 2 ? 'O' : 'X');
    ASSERT_TRUE(board.IsFull());
    std::mt19937_64 random(1);
    EXPECT_EQ(ChooseMove(board, 'O', Budget(), random).position, 0);
}

}  // namespace
}  // namespace dorva::tracker::bot
