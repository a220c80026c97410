/*
 * Checks that a Position kept up to date by Play and Undo agrees with one built afresh from a
 * Board holding the same stones, and that cell numbers map to board positions inside a border of
 * walls. The random test plays and takes back stones near the middle and the corners, and compares
 * potentials, threat counts, per-direction shapes and candidate lists with a fresh Position every
 * 40 steps.
 */
#include "tracker/bot/position.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace dorva::tracker::bot {
namespace {

// Everything a position keeps stone by stone must equal what a position
// built afresh from the same stones holds.
void ExpectSame(const Position& kept, const Position& fresh, const std::string& when) {
    for (int player = 0; player < kPlayers; ++player) {
        EXPECT_EQ(kept.Potential(player), fresh.Potential(player)) << when;
        for (int t = 0; t < kThreatCount; ++t)
            EXPECT_EQ(kept.ThreatCount(player, static_cast<Threat>(t)),
                      fresh.ThreatCount(player, static_cast<Threat>(t)))
                << when << " threat " << t;
        for (int p = 1; p <= kBoardCells; ++p) {
            const int cell = CellOfPosition(p);
            for (int d = 0; d < 4; ++d)
                ASSERT_EQ(kept.ShapeAt(player, cell, d), fresh.ShapeAt(player, cell, d))
                    << when << " position " << p << " direction " << d;
        }
    }
    // Candidates are sorted before comparing, so only which cells appear matters, not their order.
    std::vector<int> a = kept.Candidates(), b = fresh.Candidates();
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << when;
}

Board BoardOf(const std::vector<int>& positions) {
    Board board;
    // Even indices get O, matching player played.size() % 2 in the test, so player 0 is noughts.
    for (std::size_t i = 0; i < positions.size(); ++i) board.Place(positions[i], i % 2 == 0 ? 'O' : 'X');
    return board;
}

TEST(Position, StoneByStoneEqualsBuiltAfresh) {
    std::mt19937_64 random(11);
    // Clusters at the middle and in every corner, where lines meet the edges.
    const std::vector<std::pair<int, int>> centres = {{25, 15}, {1, 1}, {48, 1}, {1, 28}, {48, 28}};
    Position kept;
    std::vector<int> played;
    for (int step = 0; step < 400; ++step) {
        // Roughly one step in four takes a stone back, when there is one.
        if (!played.empty() && random() % 4 == 0) {
            kept.Undo();
            played.pop_back();
        } else {
            const auto& [cx, cy] = centres[random() % centres.size()];
            std::uniform_int_distribution<int> offset(-3, 3);
            // Clamping keeps the corner clusters on the board, so several offsets land on the same
            // edge cell; a repeated cell is skipped by the check below.
            const int x = std::clamp(cx + offset(random), 0, kBoardColumns - 1);
            const int y = std::clamp(cy + offset(random), 0, kBoardRows - 1);
            const int p = 1 + x + kBoardColumns * y;
            if (std::find(played.begin(), played.end(), p) != played.end()) continue;
            kept.Play(CellOfPosition(p), static_cast<int>(played.size() % 2));
            played.push_back(p);
        }
        // The check runs at steps 39, 79 and so on up to 399, ten times.
        if (step % 40 == 39) ExpectSame(kept, Position(BoardOf(played)), "step " + std::to_string(step));
    }
    while (!played.empty()) kept.Undo(), played.pop_back();
    // Once every stone is taken back, the kept Position must equal an empty one.
    ExpectSame(kept, Position(), "all taken back");
}

TEST(Position, CellsMapToBoardPositionsAndEdgesAreWalls) {
    // With 50 columns these are the first cell, the ends of the first row, the start of the second
    // row, the last cell of the next-to-last row and the last cell of the board.
    for (int p : {1, 50, 51, 1450, 1500}) {
        EXPECT_EQ(PositionOfCell(CellOfPosition(p)), p);
    }
    const Position empty;
    EXPECT_EQ(empty.At(CellOfPosition(50) + 1), Position::kWall) << "right of the last column";
    EXPECT_EQ(empty.At(CellOfPosition(51) - 1), Position::kWall) << "left of the first column";
    EXPECT_EQ(empty.At(CellOfPosition(1) - kStride), Position::kWall) << "above the top row";
    EXPECT_EQ(empty.At(CellOfPosition(1500) + kStride), Position::kWall) << "below the bottom row";
}

}  // namespace
}  // namespace dorva::tracker::bot
