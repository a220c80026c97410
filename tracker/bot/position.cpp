/*
 * Keeps the search's board current stone by stone: for every empty cell and player it holds the
 * shape along each of four lines, the threat they combine into, and a score. Play and Undo change
 * one cell and let Neighbours refresh empty cells up to four steps away; RefreshLine turns a line
 * into a LineShapes key, and RefreshCell recomputes threat and score while keeping per-player
 * threat counts and potentials as running sums. Undo pops the history, so stones come off in
 * reverse order of play.
 */
#include "tracker/bot/position.h"

#include <algorithm>

namespace dorva::tracker::bot {
namespace {

// Indexed by Shape, weakest first; a cell's score sums its four lines, e.g. a four, an open three,
// a one and a dead line give 100 + 60 + 1 + 0 = 161, plus any kThreatBonus.
constexpr std::array<int, kShapeCount> kShapeWeights = {0, 1, 3, 10, 25, 60, 100, 400, 5000};

// A cell's line digit for each player, by the stone on it.
constexpr std::array<std::array<int, 4>, kPlayers> kDigits = {{
    {kLineEmpty, kLineOwn, kLineBlocked, kLineBlocked},
    {kLineEmpty, kLineBlocked, kLineOwn, kLineBlocked},
}};

// Two plain fours count as an open four because the opponent can block only one of them.
Threat ThreatOf(const std::array<std::uint8_t, 4>& shapes) {
    std::array<int, kShapeCount> count{};
    for (auto shape : shapes) ++count[shape];
    if (count[kFive] > 0) return kFiveThreat;
    if (count[kOpenFour] > 0 || count[kFour] >= 2) return kOpenFourThreat;
    if (count[kFour] > 0 && count[kOpenThree] > 0) return kFourThree;
    if (count[kFour] > 0) return kFourThreat;
    if (count[kOpenThree] >= 2) return kDoubleThree;
    if (count[kOpenThree] > 0) return kOpenThreeThreat;
    return kQuiet;
}

// Combinations are worth more than their lines: each is a win in a few
// moves unless the opponent is quicker.
constexpr std::array<int, kThreatCount> kThreatBonus = {0, 0, 300, 0, 500, 400, 0};

}  // namespace

Position::Position() : shapes_(kPlayers * kCells), threats_(kPlayers * kCells), scores_(kPlayers * kCells) {
    stones_.fill(kWall);
    candidateIndex_.fill(-1);
    // Every cell, walls included, starts zeroed as kQuiet, so the quiet count starts at kCells and
    // RefreshCell's first decrement stays balanced.
    for (auto& counts : threatCounts_) counts[kQuiet] = kCells;
    for (int y = 0; y < kBoardRows; ++y)
        for (int x = 0; x < kBoardColumns; ++x) stones_[static_cast<std::size_t>(CellOf(x, y))] = kEmpty;
    for (int y = 0; y < kBoardRows; ++y) {
        for (int x = 0; x < kBoardColumns; ++x) {
            const int cell = CellOf(x, y);
            for (int d = 0; d < 4; ++d) RefreshLine(cell, d);
        }
    }
    candidates_.reserve(kBoardCells);
    history_.reserve(kBoardCells);
}

Position::Position(const Board& board) : Position() {
    for (int p = 1; p <= kBoardCells; ++p) {
        if (board.At(p) == 'O') Play(CellOfPosition(p), 0);
        if (board.At(p) == 'X') Play(CellOfPosition(p), 1);
    }
}

bool Position::HasThreat(int player, Threat atLeast) const {
    const auto& counts = threatCounts_[static_cast<std::size_t>(player)];
    for (int t = atLeast; t < kThreatCount; ++t)
        if (counts[static_cast<std::size_t>(t)] > 0) return true;
    return false;
}

void Position::Play(int cell, int player) {
    // Forget runs while the cell still counts as empty, so its threat and score leave the running
    // totals before it is occupied.
    Forget(cell);
    stones_[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(player == 0 ? kNought : kCross);
    RemoveCandidate(cell);
    history_.push_back(cell);
    Neighbours(cell, +1);
}

void Position::Undo() {
    const int cell = history_.back();
    history_.pop_back();
    stones_[static_cast<std::size_t>(cell)] = kEmpty;
    Neighbours(cell, -1);
    for (int d = 0; d < 4; ++d) RefreshLine(cell, d);
    // near_ is kept on occupied cells too, so it tells at once whether the freed cell is within
    // two steps of a stone.
    if (near_[static_cast<std::size_t>(cell)] > 0) AddCandidate(cell);
}

// A stone changes the lines of the empty cells up to four steps away along
// its four lines, and makes the cells two steps away worth looking at.
void Position::Neighbours(int cell, int change) {
    for (int d = 0; d < 4; ++d) {
        for (int sign : {-1, 1}) {
            const int step = sign * kSteps[static_cast<std::size_t>(d)];
            // The walk stops at a wall: a cell beyond it sees the wall as blocked, and a shape
            // never depends on what lies past a blocked cell.
            for (int i = 1, n = cell + step; i <= 4 && stones_[static_cast<std::size_t>(n)] != kWall;
                 ++i, n += step) {
                const auto at = static_cast<std::size_t>(n);
                if (i <= 2) {
                    near_[at] = static_cast<std::uint8_t>(near_[at] + change);
                    if (stones_[at] == kEmpty) {
                        if (near_[at] == 0)
                            RemoveCandidate(n);
                        else if (change > 0 && near_[at] == 1)
                            AddCandidate(n);
                    }
                }
                // Occupied cells hold no shapes, so only empty ones are refreshed, and only along
                // direction d, the one line this stone lies on.
                if (stones_[at] == kEmpty) RefreshLine(n, d);
            }
        }
    }
}

void Position::RefreshLine(int cell, int direction) {
    const int step = kSteps[static_cast<std::size_t>(direction)];
    std::array<int, kPlayers> keys{};
    int slot = 0;
    for (int i = -4; i <= 4; ++i) {
        if (i == 0) continue;
        const auto stone = stones_[static_cast<std::size_t>(cell + i * step)];
        // Slots run −4…−1 then +1…+4, as in Encode; e.g. noughts at +1 and +2 with the rest empty
        // give player 0 the key 81 + 243 = 324.
        const int weight = kLineDigitWeights[static_cast<std::size_t>(slot++)];
        keys[0] += kDigits[0][stone] * weight;
        keys[1] += kDigits[1][stone] * weight;
    }
    const auto& lineShapes = LineShapes();
    for (int player = 0; player < kPlayers; ++player) {
        auto& shape = shapes_[Index(player, cell)][static_cast<std::size_t>(direction)];
        const Shape now = lineShapes[static_cast<std::size_t>(keys[static_cast<std::size_t>(player)])];
        if (shape == now) continue;
        shape = now;
        RefreshCell(player, cell);
    }
}

void Position::RefreshCell(int player, int cell) {
    const std::size_t index = Index(player, cell);
    auto& counts = threatCounts_[static_cast<std::size_t>(player)];
    // The old threat and score leave the totals before the new ones enter, so counts and potential
    // stay exact sums over all cells.
    --counts[threats_[index]];
    potential_[static_cast<std::size_t>(player)] -= scores_[index];
    const Threat threat = ThreatOf(shapes_[index]);
    int score = kThreatBonus[threat];
    for (auto shape : shapes_[index]) score += kShapeWeights[shape];
    threats_[index] = threat;
    scores_[index] = score;
    ++counts[threat];
    potential_[static_cast<std::size_t>(player)] += score;
}

// An occupied cell holds no threat and no score.
void Position::Forget(int cell) {
    for (int player = 0; player < kPlayers; ++player) {
        const std::size_t index = Index(player, cell);
        --threatCounts_[static_cast<std::size_t>(player)][threats_[index]];
        potential_[static_cast<std::size_t>(player)] -= scores_[index];
        // Zeroed shapes read as kDead, so Undo's RefreshLine sees a change on every live line and
        // restores threat and score.
        shapes_[index] = {};
        threats_[index] = kQuiet;
        scores_[index] = 0;
        ++threatCounts_[static_cast<std::size_t>(player)][kQuiet];
    }
}

void Position::AddCandidate(int cell) {
    auto& index = candidateIndex_[static_cast<std::size_t>(cell)];
    if (index >= 0) return;
    index = static_cast<int>(candidates_.size());
    candidates_.push_back(cell);
}

void Position::RemoveCandidate(int cell) {
    auto& index = candidateIndex_[static_cast<std::size_t>(cell)];
    if (index < 0) return;
    const int last = candidates_.back();
    candidates_[static_cast<std::size_t>(index)] = last;
    candidateIndex_[static_cast<std::size_t>(last)] = index;
    candidates_.pop_back();
    // Set after the last entry is moved, so removing the last cell itself still ends with index
    // −1.
    index = -1;
}

}  // namespace dorva::tracker::bot
