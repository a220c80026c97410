#pragma once
// Positions for the engine's tests, drawn as text: 'O' and 'X' are stones,
// '*' an empty cell the engine may answer on, anything else an empty cell.

#include <set>
#include <string>
#include <vector>

#include "tracker/rules/board.h"

namespace dorva::tracker::bot {

inline int At(int x, int y) {
    return 1 + x + kBoardColumns * y;
}

struct Drawing {
    Board board;
    std::set<int> answers;  // the cells marked '*'

    // Draws the rows with their top left corner at (x, y).
    Drawing& Rows(int x, int y, const std::vector<std::string>& rows) {
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                Put(x + static_cast<int>(c), y + static_cast<int>(r), rows[r][c]);
        return *this;
    }
    // Draws the cells one after another from (x, y) in the step (dx, dy).
    Drawing& Line(int x, int y, int dx, int dy, const std::string& cells) {
        for (std::size_t i = 0; i < cells.size(); ++i)
            Put(x + dx * static_cast<int>(i), y + dy * static_cast<int>(i), cells[i]);
        return *this;
    }

private:
    void Put(int x, int y, char c) {
        if (c == 'O' || c == 'X') board.Place(At(x, y), c);
        if (c == '*') answers.insert(At(x, y));
    }
};

}  // namespace dorva::tracker::bot
