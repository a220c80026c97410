#include "tracker/bot/engine.h"

#include <algorithm>
#include <vector>

#include "tracker/bot/position.h"

namespace dorva::tracker::bot {
namespace {

// Forced answers to fours do not count against the depth; this bounds them.
constexpr int kMaxPly = 60;
// Moves looked at in a quiet position, best-looking first.
constexpr std::size_t kWidth = 12;
constexpr std::size_t kRootWidth = 20;
// A sure win that is still some moves away is worth less than one found.
constexpr int kLikelyWin = 30000;
constexpr int kVcfNodes = 4000;

bool IsWin(int score) {
    return score > kWinScore - kMaxPly - 10;
}

struct ScoredMove {
    int cell;
    int value;
};

class Search {
public:
    Search(const Board& board, int player, const MoveBudget& budget, std::mt19937_64& random)
        : position_(board), player_(player), budget_(budget), random_(random) {}

    MoveChoice Run();

private:
    int Negamax(int side, int depth, int alpha, int beta, int ply);
    int Evaluate(int side) const;
    void Moves(int side, std::vector<ScoredMove>& moves, std::size_t width) const;
    int FindThreat(int player, Threat threat) const;
    bool Vcf(int side, int depth, int& first);
    bool OutOfBudget();
    MoveChoice Opening();

    Position position_;
    int player_;
    const MoveBudget& budget_;
    std::mt19937_64& random_;
    long long nodes_ = 0;
    long long vcfNodes_ = 0;
    bool stopped_ = false;
};

bool Search::OutOfBudget() {
    if (stopped_) return true;
    if (budget_.maxNodes > 0 && nodes_ >= budget_.maxNodes) stopped_ = true;
    if ((nodes_ & 255) == 0 && budget_.timeIsUp && budget_.timeIsUp()) stopped_ = true;
    return stopped_;
}

int Search::FindThreat(int player, Threat threat) const {
    for (int cell : position_.Candidates())
        if (position_.ThreatAt(player, cell) == threat) return cell;
    return 0;
}

// The cells worth a move for `side`, best-looking first. When the opponent
// threatens an open four (or two fours) with its next stone, only the cells
// that stop it and the side's own fours can help.
void Search::Moves(int side, std::vector<ScoredMove>& moves, std::size_t width) const {
    const int other = Opponent(side);
    const bool mustDefend = position_.HasThreat(other, kOpenFourThreat);
    moves.clear();
    for (int cell : position_.Candidates()) {
        const Threat attack = position_.ThreatAt(side, cell);
        const Threat defence = position_.ThreatAt(other, cell);
        if (mustDefend && attack < kFourThreat && defence < kFourThreat) continue;
        int value = position_.ScoreAt(side, cell) + position_.ScoreAt(other, cell) * 4 / 5;
        if (attack >= kFourThree) value += 20000;
        moves.push_back({cell, value});
    }
    const auto byValue = [](const ScoredMove& a, const ScoredMove& b) { return a.value > b.value; };
    if (moves.size() > width) {
        std::partial_sort(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(width), moves.end(),
                          byValue);
        moves.resize(width);
    } else {
        std::sort(moves.begin(), moves.end(), byValue);
    }
}

int Search::Evaluate(int side) const {
    const int other = Opponent(side);
    // The side to move with a four and three, or two open threes, wins
    // unless the opponent can keep it busy with fours of its own.
    if (!position_.HasThreat(other, kFourThreat) &&
        (position_.HasThreat(side, kFourThree) || position_.ThreatCount(side, kDoubleThree) > 0) &&
        !position_.HasThreat(other, kOpenFourThreat))
        return kLikelyWin;
    int best = 0;
    for (int cell : position_.Candidates()) best = std::max(best, position_.ScoreAt(side, cell));
    const long long balance = position_.Potential(side) - position_.Potential(other) + best;
    return static_cast<int>(std::clamp<long long>(balance, -kLikelyWin + 1, kLikelyWin - 1));
}

int Search::Negamax(int side, int depth, int alpha, int beta, int ply) {
    ++nodes_;
    if (OutOfBudget()) return 0;
    const int other = Opponent(side);
    if (position_.ThreatCount(side, kFiveThreat) > 0) return kWinScore - ply;
    const int fives = position_.ThreatCount(other, kFiveThreat);
    if (fives >= 2) return -(kWinScore - ply - 1);
    if (fives == 1) {
        if (ply >= kMaxPly) return Evaluate(side);
        const int cell = FindThreat(other, kFiveThreat);
        position_.Play(cell, side);
        const int score = -Negamax(other, depth, -beta, -alpha, ply + 1);
        position_.Undo();
        return score;
    }
    if (position_.ThreatCount(side, kOpenFourThreat) > 0) return kWinScore - ply - 2;
    if (depth <= 0 || ply >= kMaxPly) return Evaluate(side);

    std::vector<ScoredMove> moves;
    Moves(side, moves, kWidth);
    if (moves.empty()) return Evaluate(side);
    int best = -kWinScore;
    bool first = true;
    for (const auto& move : moves) {
        position_.Play(move.cell, side);
        int score;
        if (first) {
            score = -Negamax(other, depth - 1, -beta, -alpha, ply + 1);
        } else {
            score = -Negamax(other, depth - 1, -alpha - 1, -alpha, ply + 1);
            if (score > alpha && score < beta) score = -Negamax(other, depth - 1, -beta, -alpha, ply + 1);
        }
        position_.Undo();
        if (stopped_) return 0;
        first = false;
        best = std::max(best, score);
        alpha = std::max(alpha, score);
        if (alpha >= beta) break;
    }
    return best;
}

// A win by fours alone: every stone of `side` makes a four, so the opponent's
// answers are forced, until a five or an open four is made.
bool Search::Vcf(int side, int depth, int& first) {
    if (++vcfNodes_ > kVcfNodes) return false;
    const int other = Opponent(side);
    if (position_.ThreatCount(side, kFiveThreat) > 0) {
        first = FindThreat(side, kFiveThreat);
        return true;
    }
    const int fives = position_.ThreatCount(other, kFiveThreat);
    if (fives >= 2) return false;
    if (fives == 0 && position_.ThreatCount(side, kOpenFourThreat) > 0) {
        first = FindThreat(side, kOpenFourThreat);
        return true;
    }
    if (depth <= 0) return false;
    std::vector<int> fours;
    if (fives == 1) {
        // The opponent's four must be blocked; it goes on only if the block
        // is a four too.
        const int block = FindThreat(other, kFiveThreat);
        if (position_.ThreatAt(side, block) >= kFourThreat) fours.push_back(block);
    } else {
        for (int cell : position_.Candidates())
            if (position_.ThreatAt(side, cell) >= kFourThreat) fours.push_back(cell);
    }
    for (int cell : fours) {
        position_.Play(cell, side);
        const int answer = FindThreat(side, kFiveThreat);
        bool wins = false;
        if (answer != 0) {
            position_.Play(answer, other);
            int ignored = 0;
            wins = Vcf(side, depth - 1, ignored);
            position_.Undo();
        }
        position_.Undo();
        if (wins) {
            first = cell;
            return true;
        }
    }
    return false;
}

MoveChoice Search::Opening() {
    // Near the middle of the board, a little different each game.
    std::uniform_int_distribution<int> offset(-2, 2);
    const int x = kBoardColumns / 2 + offset(random_);
    const int y = kBoardRows / 2 + offset(random_);
    return {1 + x + kBoardColumns * y, 0, 0, 0};
}

MoveChoice Search::Run() {
    if (position_.Stones() == 0) return Opening();
    const int other = Opponent(player_);
    MoveChoice choice;
    const auto decided = [&](int cell, int score) {
        choice.position = PositionOfCell(cell);
        choice.score = score;
        choice.nodes = nodes_ + vcfNodes_;
        return choice;
    };
    // Answers that need no search: a five, a block of the opponent's four
    // (one of them, when there are two and the game is lost), an open four.
    if (position_.ThreatCount(player_, kFiveThreat) > 0)
        return decided(FindThreat(player_, kFiveThreat), kWinScore);
    if (position_.ThreatCount(other, kFiveThreat) > 0) {
        const int score = position_.ThreatCount(other, kFiveThreat) > 1 ? -kWinScore + 1 : 0;
        return decided(FindThreat(other, kFiveThreat), score);
    }
    if (position_.ThreatCount(player_, kOpenFourThreat) > 0)
        return decided(FindThreat(player_, kOpenFourThreat), kWinScore - 2);
    int vcfFirst = 0;
    if (Vcf(player_, 12, vcfFirst)) return decided(vcfFirst, kWinScore - 3);

    std::vector<ScoredMove> moves;
    Moves(player_, moves, position_.Candidates().size());
    if (moves.empty()) {
        // No stone near any empty cell: any empty cell will do.
        for (int p = 1; p <= kBoardCells; ++p)
            if (position_.IsEmpty(CellOfPosition(p))) return decided(CellOfPosition(p), 0);
        return choice;
    }
    // Equal-looking moves in a different order each game.
    std::shuffle(moves.begin(), moves.end(), random_);
    std::stable_sort(moves.begin(), moves.end(),
                     [](const ScoredMove& a, const ScoredMove& b) { return a.value > b.value; });
    if (moves.size() > kRootWidth) moves.resize(kRootWidth);

    int bestCell = moves.front().cell;
    int bestScore = 0;
    for (int depth = 1; depth <= std::max(1, budget_.maxDepth); ++depth) {
        int alpha = -kWinScore - 1;
        int iterationCell = 0;
        int iterationScore = -kWinScore - 1;
        for (const auto& move : moves) {
            position_.Play(move.cell, player_);
            const int score = -Negamax(other, depth - 1, -kWinScore - 1, -alpha, 1);
            position_.Undo();
            if (stopped_) break;
            if (score > iterationScore) iterationScore = score, iterationCell = move.cell;
            alpha = std::max(alpha, score);
        }
        // An unfinished depth searched the previous best move first: a move
        // that beat its new score is still the better move.
        if (iterationCell != 0) {
            bestCell = iterationCell;
            bestScore = iterationScore;
        }
        if (stopped_) break;
        choice.depth = depth;
        const auto at =
            std::find_if(moves.begin(), moves.end(), [&](const ScoredMove& m) { return m.cell == bestCell; });
        std::rotate(moves.begin(), at, at + 1);
        if (IsWin(bestScore) || IsWin(-bestScore)) break;
    }
    return decided(bestCell, bestScore);
}

}  // namespace

MoveChoice ChooseMove(const Board& board, char symbol, const MoveBudget& budget, std::mt19937_64& random) {
    Search search(board, symbol == 'O' ? 0 : 1, budget, random);
    return search.Run();
}

}  // namespace dorva::tracker::bot
