/*
 * Picks the baseline's move. On an empty board it returns the middle cell. Otherwise every empty
 * cell within two cells of a stone is scored by LineValue, once for the player and once for the
 * opponent, and one of the best-scoring cells is drawn at random. LineValue walks the run of
 * stones the new stone would extend, both ways along four directions, and counts the empty ends.
 */
#include "greedy_player.h"

#include <vector>

namespace dorva::tracker::bot {
namespace {

// Each direction is walked both ways, so these four cover every line through a cell once.
constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

bool OnBoard(int x, int y) {
    return x >= 0 && x < kBoardColumns && y >= 0 && y < kBoardRows;
}

char At(const Board& board, int x, int y) {
    // '#' matches neither a symbol nor ' ', so off the board a run stops and no open end is
    // counted.
    return OnBoard(x, y) ? board.At(1 + x + kBoardColumns * y) : '#';
}

// The stones of `symbol` in a row through (x, y) if it were put there, and
// how many ends of that row are still empty.
long long LineValue(const Board& board, int x, int y, char symbol) {
    long long total = 0;
    for (const auto& d : kDirections) {
        int run = 1, open = 0;
        for (int sign : {-1, 1}) {
            int k = 1;
            while (At(board, x + sign * k * d[0], y + sign * k * d[1]) == symbol) ++run, ++k;
            if (At(board, x + sign * k * d[0], y + sign * k * d[1]) == ' ') ++open;
        }
        if (run >= 5) return 1'000'000'000;
        if (open == 0) continue;
        long long value = 1;
        // A run of n with open ends is worth 10^(n-1) per open end: a run of 3 open at both ends
        // gives 100 * 2 = 200.
        for (int i = 1; i < run; ++i) value *= 10;
        total += value * open;
    }
    return total;
}

bool NearStone(const Board& board, int x, int y) {
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const char c = At(board, x + dx, y + dy);
            if (c == 'O' || c == 'X') return true;
        }
    return false;
}

}  // namespace

int GreedyMove(const Board& board, char symbol, std::mt19937_64& random) {
    const char other = symbol == 'O' ? 'X' : 'O';
    std::vector<int> best;
    long long bestValue = -1;
    bool empty = true;
    for (int p = 1; p <= kBoardCells && empty; ++p) empty = board.IsEmpty(p);
    if (empty) return 1 + kBoardColumns / 2 + kBoardColumns * (kBoardRows / 2);
    for (int y = 0; y < kBoardRows; ++y)
        for (int x = 0; x < kBoardColumns; ++x) {
            const int p = 1 + x + kBoardColumns * y;
            if (!board.IsEmpty(p) || !NearStone(board, x, y)) continue;
            // Its own five first, then blocking the opponent's.
            const long long own = LineValue(board, x, y, symbol);
            const long long theirs = LineValue(board, x, y, other);
            // Its own five beats any sum; otherwise the opponent's value counts at 9/10, so own
            // 200 with theirs 100 gives 290.
            const long long value = own >= 1'000'000'000 ? 4'000'000'000 : own + theirs * 9 / 10;
            if (value > bestValue) bestValue = value, best.clear();
            if (value == bestValue) best.push_back(p);
        }
    std::uniform_int_distribution<std::size_t> pick(0, best.size() - 1);
    return best[pick(random)];
}

}  // namespace dorva::tracker::bot
