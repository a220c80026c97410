/*
 * Checks two parts of Board: how it finds five in a row, and which cells Place accepts, on a grid
 * whose cells are numbered from 1, row after row, as Pos computes. Each parameterized case puts
 * one symbol's stones on the board and asks MakesFive about both its last and its first stone. The
 * cases at the edges and the cases that wrap catch lines that run on from the end of one row into
 * the next row only because their cell numbers are consecutive.
 */
#include "tracker/rules/board.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorva::tracker {
namespace {

// Turns a zero-based column x and row y into the 1-based cell number, so (0, 0) is 1 and (0, 1) is
// 1 + kBoardColumns.
int Pos(int x, int y) {
    return 1 + x + kBoardColumns * y;
}

struct LineCase {
    const char* name;
    // The row case puts its middle stone down last, so the check cannot only look back along the
    // line.
    std::vector<int> cells;  // all of one symbol, the last one placed last
    bool wins;
};

class BoardLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BoardLines, FiveOrMoreInOneLineWins) {
    Board board;
    for (int p : GetParam().cells) board.Place(p, 'X');
    EXPECT_EQ(board.MakesFive(GetParam().cells.back()), GetParam().wins);
    // Every stone of a winning line sees the win, not only the last one.
    EXPECT_EQ(board.MakesFive(GetParam().cells.front()), GetParam().wins);
}

// In the two wrap cases, Pos(49, 0) and Pos(0, 1) have consecutive numbers, so a check that only
// steps through numbers would find five; the board has to use columns and rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardLines,
    ::testing::Values(
        LineCase{"row", {Pos(10, 5), Pos(11, 5), Pos(12, 5), Pos(14, 5), Pos(13, 5)}, true},
        LineCase{"column", {Pos(3, 0), Pos(3, 1), Pos(3, 2), Pos(3, 3), Pos(3, 4)}, true},
        LineCase{"falling_diagonal", {Pos(0, 0), Pos(1, 1), Pos(2, 2), Pos(3, 3), Pos(4, 4)}, true},
        LineCase{"rising_diagonal", {Pos(49, 25), Pos(48, 26), Pos(47, 27), Pos(46, 28), Pos(45, 29)}, true},
        LineCase{"right_edge_row", {Pos(45, 0), Pos(46, 0), Pos(47, 0), Pos(48, 0), Pos(49, 0)}, true},
        LineCase{
            "bottom_edge_column", {Pos(49, 25), Pos(49, 26), Pos(49, 27), Pos(49, 28), Pos(49, 29)}, true},
        LineCase{"last_cells", {1496, 1497, 1498, 1499, 1500}, true},
        LineCase{
            "overline_of_six", {Pos(5, 9), Pos(6, 9), Pos(7, 9), Pos(9, 9), Pos(10, 9), Pos(8, 9)}, true},
        LineCase{"four_only", {Pos(5, 9), Pos(6, 9), Pos(7, 9), Pos(8, 9)}, false},
        LineCase{
            "row_wraps_into_next_row", {Pos(47, 0), Pos(48, 0), Pos(49, 0), Pos(0, 1), Pos(1, 1)}, false},
        LineCase{"diagonal_wraps_at_edge", {Pos(47, 0), Pos(48, 1), Pos(49, 2), Pos(0, 3), Pos(1, 4)}, false},
        LineCase{"broken_row", {Pos(0, 7), Pos(1, 7), Pos(2, 7), Pos(4, 7), Pos(5, 7)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Board, MixedSymbolsDoNotMakeFive) {
    Board board;
    // Four O stones with an X at the end: a line of five cells must hold one symbol only, whether
    // it is checked from the X or from the O next to it.
    for (int x = 0; x < 4; ++x) board.Place(Pos(x, 0), 'O');
    board.Place(Pos(4, 0), 'X');
    EXPECT_FALSE(board.MakesFive(Pos(4, 0)));
    EXPECT_FALSE(board.MakesFive(Pos(3, 0)));
}

// Cells 0 and 1501 lie outside the valid range of 1 to 1500, and cell 1 already holds O. None of
// the X placements may change the board, and Text keeps one character for each of the 1500 cells.
TEST(Board, PlaceIgnoresOccupiedAndOutsideCells) {
    Board board;
    board.Place(1, 'O');
    board.Place(1, 'X');
    board.Place(0, 'X');
    board.Place(1501, 'X');
    EXPECT_EQ(board.At(1), 'O');
    EXPECT_EQ(board.Text().size(), 1500u);
    EXPECT_EQ(board.Text().find('X'), std::string::npos);
    EXPECT_FALSE(Board::IsPosition(0));
    EXPECT_TRUE(Board::IsPosition(1500));
    EXPECT_FALSE(Board::IsPosition(1501));
}

}  // namespace
}  // namespace dorva::tracker
