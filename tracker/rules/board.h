#pragma once
// The board of 50 × 30 cells. Cells are addressed by position
// p = 1 + x + 50·y (1 top left, 1500 bottom right); rows never wrap into
// each other, so a line that runs off the right edge does not go on at the
// left of the next row.

#include <string>

namespace dorva::tracker {

inline constexpr int kBoardColumns = 50;
inline constexpr int kBoardRows = 30;
inline constexpr int kBoardCells = kBoardColumns * kBoardRows;

class Board {
public:
    Board();

    static bool IsPosition(int position) { return position >= 1 && position <= kBoardCells; }

    // 'O', 'X' or ' '.
    char At(int position) const { return cells_[static_cast<std::size_t>(position - 1)]; }
    bool IsEmpty(int position) const { return At(position) == ' '; }

    // Puts the symbol on an empty cell of the board; anything else is ignored.
    void Place(int position, char symbol);

    // True when the symbol at `position` is part of five or more of the same
    // in a row, column or diagonal (overlines count as wins).
    bool MakesFive(int position) const;

    bool IsFull() const { return filled_ == kBoardCells; }

    // The whole board, character p − 1 for position p: the game string.
    const std::string& Text() const { return cells_; }

private:
    std::string cells_;
    int filled_ = 0;
};

}  // namespace dorva::tracker
