// The board: game strings, placed symbols, the history of recent moves and
// what the drawing side is told.

#include "game/board.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorva {
namespace {

// Records every observer call in order, so tests can count clears, list the drawn cells with their
// symbols, and list each marker move.
struct Recorder final : BoardObserver {
    int cleared = 0;
    std::vector<std::pair<Cell, char>> drawn;
    std::vector<std::optional<Cell>> markers;
    void BoardCleared() override { ++cleared; }
    void CellDrawn(Cell cell, char symbol) override { drawn.emplace_back(cell, symbol); }
    void MarkerMoved(std::optional<Cell> cell) override { markers.push_back(cell); }
};

// SetGameString writes x, X and 2 as X and o, O and 1 as O, keeps other characters such as Z, and
// pads with spaces to 1500 cells. A longer string is cut: 1499 spaces plus OX puts O at index
// 1499, which is cell (49, 29) since 29*50 + 49 = 1499, and the X is dropped.
TEST(GameBoardTest, AGameStringIsPaddedCutAndReadWithItsSymbolSpellings) {
    GameBoard board;
    board.SetGameString("xX2oO1Z ");
    EXPECT_EQ(board.GameString().substr(0, 8), "XXXOOOZ ");
    EXPECT_EQ(board.GameString().size(), 1500u);
    EXPECT_EQ(board.FieldStatus(6, 0), 'Z');
    EXPECT_EQ(board.FieldStatus(10, 0), ' ');
    EXPECT_FALSE(board.Marker());

    board.SetGameString(std::string(1499, ' ') + "OX");
    EXPECT_EQ(board.FieldStatus(49, 29), 'O');
    EXPECT_EQ(board.GameString().size(), 1500u);

    board.SetGameString("");
    EXPECT_EQ(board.GameString(), std::string(1500, ' '));
    EXPECT_TRUE(board.GStr().empty()) << "redrawing a game string adds no history";
}

// Coordinates outside 0..49 by 0..29 read as E rather than as any cell's content.
TEST(GameBoardTest, FieldStatusIsEOutsideTheBoard) {
    GameBoard board;
    for (const auto& [x, y] : {std::pair{50, 0}, {0, 30}, {-1, 5}, {0, -1}})
        EXPECT_EQ(board.FieldStatus(x, y), 'E');
    EXPECT_EQ(board.FieldStatus(49, 29), ' ');
}

// A server move writes its history entry as the symbol and a one-based cell number: (3, 2) is 2*50
// + 3 + 1 = 104, giving X104. The same move again redraws the occupied cell, adds no entry and
// does not move the marker. A later O on that cell changes and draws nothing.
TEST(GameBoardTest, AServerMoveEntersTheHistoryOnceAndAlwaysMovesTheMarker) {
    GameBoard board;
    Recorder seen;
    board.SetObserver(&seen);
    board.PlaceSymbol("X", 3, 2, GameBoard::kServerMove);
    EXPECT_EQ(board.GStr(), "X104");
    EXPECT_EQ(board.Marker(), (Cell{3, 2}));
    board.PlaceSymbol("X", 3, 2, GameBoard::kServerMove);
    EXPECT_EQ(board.GStr(), "X104") << "an occupied cell is drawn again without an entry";
    EXPECT_EQ(seen.drawn.size(), 2u);
    EXPECT_EQ(seen.markers.size(), 1u) << "the marker stayed where it was";

    board.PlaceSymbol("O", 3, 2);
    EXPECT_EQ(board.FieldStatus(3, 2), 'X') << "a new move never replaces a symbol";
    EXPECT_EQ(seen.drawn.size(), 2u);
}

// The new entry goes in front, and x at (49, 1) is written as X with number 1*50 + 49 + 1 = 100.
// X100 followed by the old 18 characters makes 22, which are cut to 20, dropping the end of the
// oldest entry.
TEST(GameBoardTest, TheHistoryKeepsItsFirstTwentyCharacters) {
    GameBoard board;
    board.SetGStr("O99X1498O1497X1496");
    board.PlaceSymbol("x", 49, 1, GameBoard::kServerMove);
    EXPECT_EQ(board.GStr(), "X100O99X1498O1497X14");
}

// CellOf takes the same one-based number as the history, so 1501 is index 1500: cell (0, 30), one
// row below the board. Such a move stores no symbol, adds no history and draws nothing, yet the
// marker still moves there.
TEST(GameBoardTest, AMoveBeyondTheLastRowStoresNothingAndTakesTheMarkerOffTheBoard) {
    GameBoard board;
    Recorder seen;
    board.SetObserver(&seen);
    board.PlaceSymbol("O", CellOf(1501).x, CellOf(1501).y, GameBoard::kServerMove);
    EXPECT_EQ(board.GameString(), std::string(1500, ' '));
    EXPECT_TRUE(board.GStr().empty());
    EXPECT_TRUE(seen.drawn.empty());
    EXPECT_EQ(board.Marker(), (Cell{0, 30}));
}

// The observer is attached after the first X, so it sees only the new string: exactly one clear,
// then O drawn at (0, 0). The marker disappears without any MarkerMoved call.
TEST(GameBoardTest, AWholeGameStringClearsOnceAndHidesTheMarker) {
    GameBoard board;
    board.PlaceSymbol("X", 0, 0, GameBoard::kServerMove);
    Recorder seen;
    board.SetObserver(&seen);
    board.SetGameString("OX");
    EXPECT_EQ(seen.cleared, 1);
    EXPECT_EQ(seen.drawn.front(), (std::pair{Cell{0, 0}, 'O'}));
    EXPECT_FALSE(board.Marker());
    EXPECT_TRUE(seen.markers.empty()) << "clearing the board hides the marker with it";
}

}  // namespace
}  // namespace dorva
