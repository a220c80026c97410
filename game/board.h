#pragma once
// The board of a game window: 50 × 30 cells, the game string in which the
// server sends the whole board, and the short history of recent moves
// (`GStr`). The client never judges the game; it only stores and shows what
// the server reports. Drawing is left to a BoardObserver (the board widget),
// which is told of every cell that changes, so a single move costs one cell.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dorva {

inline constexpr int kBoardColumns = 50;
inline constexpr int kBoardRows = 30;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;

// (x, y): x = 0 to 49 from the left, y = 0 to 29 from the top. A cell may
// lie outside the board (a last move beyond position 1500).
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// 1 + x + 50·y: 1 (top left) to 1500 (bottom right) on the board.
constexpr int PositionOf(Cell cell) {
    return 1 + cell.x + kBoardColumns * cell.y;
}
// The reverse, for positions from 1.
constexpr Cell CellOf(int position) {
    return {(position - 1) % kBoardColumns, (position - 1) / kBoardColumns};
}
constexpr bool OnBoard(Cell cell) {
    return cell.x >= 0 && cell.x < kBoardColumns && cell.y >= 0 && cell.y < kBoardRows;
}

inline constexpr char kEmptyField = ' ';
inline constexpr char kOutsideField = 'E';
inline constexpr char kCross = 'X';
inline constexpr char kNought = 'O';

class BoardObserver {
public:
    virtual ~BoardObserver() = default;
    // Every cell empty: only the grid is left; the marker is hidden.
    virtual void BoardCleared() = 0;
    // The cell's interior was drawn again: a cross ('X'), a nought ('O'), or
    // nothing for any other character. Only cells on the board are told.
    virtual void CellDrawn(Cell cell, char symbol) = 0;
    // The last-move marker moved to `cell` (which may lie outside the board),
    // or was hidden (nullopt).
    virtual void MarkerMoved(std::optional<Cell> cell) = 0;
};

class GameBoard {
public:
    static constexpr std::size_t kHistoryLength = 20;

    // Why a symbol is placed (`DRW`).
    static constexpr int kNewMove = 0;     // only on an empty cell; history entry and marker
    static constexpr int kRedraw = 1;      // while a whole game string is drawn; marker hidden
    static constexpr int kServerMove = 2;  // the last move a reply reports; redrawn whatever the cell holds

    GameBoard();

    // `observer` may be nullptr; it must outlive the board or be replaced.
    void SetObserver(BoardObserver* observer) { observer_ = observer; }

    // Empties the board: 1500 spaces, grid only, marker hidden.
    void RefreshScreen();
    // Replaces the whole board; a shorter text is padded with spaces, a
    // longer one cut at 1500. "X", "x", "2" draw a cross, "O", "o", "1" a
    // nought; any other character is stored and shows nothing.
    void SetGameString(std::string_view newGameString);
    // Stores one cell and draws it (`drw` as above). The symbol is taken in
    // upper case; "1" becomes "O" and "2" becomes "X".
    void PlaceSymbol(std::string_view symbol, int x, int y, int drw = kNewMove);
    // The cell's character, or 'E' outside the board.
    char FieldStatus(int x, int y) const;
    // Writes one character; a cell outside the board is ignored.
    void SetFieldStatus(int x, int y, char symbol);

    const std::string& GameString() const { return gameString_; }
    // Recent moves, newest first ("X751O750X700"), at most 20 characters.
    const std::string& GStr() const { return gStr_; }
    void SetGStr(std::string history) { gStr_ = std::move(history); }
    // Where the last-move marker is shown; nullopt while hidden.
    std::optional<Cell> Marker() const { return marker_; }

private:
    void MoveMarker(std::optional<Cell> cell);

    std::string gameString_;
    std::string gStr_;
    std::optional<Cell> marker_;
    BoardObserver* observer_ = nullptr;
};

}  // namespace dorva
