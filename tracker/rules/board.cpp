/*
 * A 50 × 30 board kept as one string of 1500 cells. Place fills only empty cells and counts them,
 * so IsFull needs no scan. MakesFive counts the run through one cell along four lines, with bounds
 * checks that keep rows from wrapping.
 */
#include "tracker/rules/board.h"

namespace dorva::tracker {

Board::Board() : cells_(kBoardCells, ' ') {}

void Board::Place(int position, char symbol) {
    // Invalid positions, occupied cells and symbols other than 'O' and 'X' change nothing, so
    // `filled_` stays exact.
    if (!IsPosition(position) || !IsEmpty(position) || (symbol != 'O' && symbol != 'X')) return;
    cells_[static_cast<std::size_t>(position - 1)] = symbol;
    ++filled_;
}

bool Board::MakesFive(int position) const {
    if (!IsPosition(position) || IsEmpty(position)) return false;
    const char symbol = At(position);
    // Position 52, for example, gives x0 = 1 and y0 = 1.
    const int x0 = (position - 1) % kBoardColumns;
    const int y0 = (position - 1) / kBoardColumns;
    auto same = [&](int x, int y) {
        // Cells outside the 50 × 30 grid end a run, so a line never continues onto the next row.
        return x >= 0 && x < kBoardColumns && y >= 0 && y < kBoardRows &&
               At(1 + x + kBoardColumns * y) == symbol;
    };
    // Right, down, down-right and up-right; each line is counted in both directions from the cell.
    static constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& d : kDirections) {
        int run = 1;
        for (int k = 1; same(x0 + k * d[0], y0 + k * d[1]); ++k) ++run;
        for (int k = 1; same(x0 - k * d[0], y0 - k * d[1]); ++k) ++run;
        // The cell itself plus both sides: for example, two on each side gives five.
        if (run >= 5) return true;
    }
    return false;
}

}  // namespace dorva::tracker
