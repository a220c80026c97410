#pragma once
// The search's own board: the 50 × 30 cells padded with walls, so that a
// line running off an edge meets a wall instead of the next row, and for
// every empty cell the shape each player would make there along each line,
// kept up to date stone by stone.

#include <array>
#include <cstdint>
#include <vector>

#include "tracker/bot/line_shapes.h"
#include "tracker/rules/board.h"

namespace dorva::tracker::bot {

// Players are 0 (noughts, who begin) and 1 (crosses).
inline constexpr int kPlayers = 2;
inline constexpr int Opponent(int player) {
    return 1 - player;
}

// One wall column closes every row on both sides (the next row's left edge
// is the same column); rows of walls above and below keep every look four
// cells along a line inside the array.
inline constexpr int kStride = kBoardColumns + 1;
inline constexpr int kPadRows = 6;
inline constexpr int kCells = kStride * (kBoardRows + 2 * kPadRows);
inline constexpr std::array<int, 4> kSteps = {1, kStride, kStride + 1, kStride - 1};

inline constexpr int CellOf(int x, int y) {
    return (y + kPadRows) * kStride + x;
}
inline constexpr int CellOfPosition(int position) {
    return CellOf((position - 1) % kBoardColumns, (position - 1) / kBoardColumns);
}
inline constexpr int PositionOfCell(int cell) {
    return 1 + cell % kStride + kBoardColumns * (cell / kStride - kPadRows);
}

// What a stone on a cell would do for its player, all lines together;
// ordered by strength.
enum Threat : std::uint8_t {
    kQuiet,
    kOpenThreeThreat,  // an open three: one more stone makes an open four
    kDoubleThree,      // two open threes
    kFourThreat,       // a four: the opponent must answer on one cell
    kFourThree,        // a four and an open three
    kOpenFourThreat,   // an open four or two fours: the opponent cannot answer both
    kFiveThreat,
};
inline constexpr int kThreatCount = 7;

class Position {
public:
    Position();
    explicit Position(const Board& board);

    enum Stone : std::uint8_t { kEmpty = 0, kNought = 1, kCross = 2, kWall = 3 };

    Stone At(int cell) const { return static_cast<Stone>(stones_[static_cast<std::size_t>(cell)]); }
    bool IsEmpty(int cell) const { return At(cell) == kEmpty; }
    int Stones() const { return static_cast<int>(history_.size()); }

    // Puts the player's stone on an empty cell of the board.
    void Play(int cell, int player);
    // Takes back the last stone played (those of the board it was made from too).
    void Undo();

    Shape ShapeAt(int player, int cell, int direction) const {
        return static_cast<Shape>(shapes_[Index(player, cell)][static_cast<std::size_t>(direction)]);
    }
    Threat ThreatAt(int player, int cell) const { return static_cast<Threat>(threats_[Index(player, cell)]); }
    int ScoreAt(int player, int cell) const { return scores_[Index(player, cell)]; }
    // Empty cells where the player has exactly that threat.
    int ThreatCount(int player, Threat threat) const {
        return threatCounts_[static_cast<std::size_t>(player)][threat];
    }
    bool HasThreat(int player, Threat atLeast) const;
    // The sum of the player's scores over every empty cell: what the player
    // could build, wherever.
    long long Potential(int player) const { return potential_[static_cast<std::size_t>(player)]; }

    // Empty cells within two steps along a line of some stone.
    const std::vector<int>& Candidates() const { return candidates_; }

private:
    static std::size_t Index(int player, int cell) {
        return static_cast<std::size_t>(player * kCells + cell);
    }
    void RefreshLine(int cell, int direction);
    void RefreshCell(int player, int cell);
    void Forget(int cell);
    void Neighbours(int cell, int change);
    void AddCandidate(int cell);
    void RemoveCandidate(int cell);

    std::array<std::uint8_t, kCells> stones_{};
    std::vector<std::array<std::uint8_t, 4>> shapes_;  // per player and cell
    std::vector<std::uint8_t> threats_;
    std::vector<int> scores_;
    std::array<std::array<int, kThreatCount>, kPlayers> threatCounts_{};
    std::array<long long, kPlayers> potential_{};
    std::array<std::uint8_t, kCells> near_{};
    std::vector<int> candidates_;
    std::array<int, kCells> candidateIndex_{};
    std::vector<int> history_;
};

}  // namespace dorva::tracker::bot
