// The computer player's time per move with the real budget (kMoveTime, read
// against the steady clock as the tracker does), move by move, as median and
// 99th percentile: a person waits for the slowest moves, not the mean.
// Sparse boards are early games, middle boards games thirty moves on,
// crowded boards over four hundred stones all over with no twos, where the
// engine has the most cells to look at and nothing forced.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "bench/support/frame_times.h"
#include "tracker/bot/engine.h"

namespace dorva::tracker::bot {
namespace {

// Both sides played by the engine on a small node budget, from a few random
// stones near the middle, until `stones` are on the board (or someone won).
Board Played(std::uint64_t seed, int stones) {
    std::mt19937_64 random(seed);
    Board board;
    std::uniform_int_distribution<int> offset(-2, 2);
    for (int placed = 0; placed < 3;) {
        const int p =
            1 + kBoardColumns / 2 + offset(random) + kBoardColumns * (kBoardRows / 2 + offset(random));
        if (!board.IsEmpty(p)) continue;
        board.Place(p, placed++ % 2 == 0 ? 'O' : 'X');
    }
    MoveBudget quick;
    quick.maxNodes = 300;
    for (int turn = 3; turn < stones; ++turn) {
        const char symbol = turn % 2 == 0 ? 'O' : 'X';
        Board next = board;
        const int p = ChooseMove(board, symbol, quick, random).position;
        next.Place(p, symbol);
        if (next.MakesFive(p)) break;
        board = next;
    }
    return board;
}

// True when the stone at (x, y) has another of its kind in some five cells
// in a row with the others empty: something to build on, which on a board
// this full soon gives one side a forced win to read instead of a search.
bool MakesTwo(const Board& board, int x, int y) {
    const char symbol = board.At(1 + x + kBoardColumns * y);
    constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& d : kDirections) {
        for (int start = -4; start <= 0; ++start) {
            int own = 0, empty = 0;
            for (int i = start; i < start + 5; ++i) {
                const int cx = x + i * d[0], cy = y + i * d[1];
                if (cx < 0 || cx >= kBoardColumns || cy < 0 || cy >= kBoardRows) break;
                const char c = board.At(1 + cx + kBoardColumns * cy);
                own += c == symbol ? 1 : 0;
                empty += c == ' ' ? 1 : 0;
            }
            if (own >= 2 && own + empty == 5) return true;
        }
    }
    return false;
}

// Random stones over the whole board, up to a third of the cells, no twos.
Board Crowded(std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> anywhere(1, kBoardCells);
    Board board;
    for (int placed = 0, tries = 0; placed < kBoardCells / 3 && tries < 100000; ++tries) {
        const int p = anywhere(random);
        if (!board.IsEmpty(p)) continue;
        Board next = board;
        next.Place(p, placed % 2 == 0 ? 'O' : 'X');
        if (MakesTwo(next, (p - 1) % kBoardColumns, (p - 1) / kBoardColumns)) continue;
        board = next;
        ++placed;
    }
    return board;
}

void TimeMoves(benchmark::State& state, const std::vector<Board>& boards) {
    dorva::bench::FrameTimes times;
    std::mt19937_64 random(1);
    std::size_t next = 0;
    long long depths = 0, moves = 0;
    for (auto _ : state) {
        const Board& board = boards[next++ % boards.size()];
        int filled = 0;
        for (int p = 1; p <= kBoardCells; ++p) filled += board.IsEmpty(p) ? 0 : 1;
        const char symbol = filled % 2 == 0 ? 'O' : 'X';
        times.Time([&] {
            const auto deadline = std::chrono::steady_clock::now() + kMoveTime;
            MoveBudget budget;
            budget.timeIsUp = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
            const MoveChoice choice = ChooseMove(board, symbol, budget, random);
            depths += choice.depth;
            ++moves;
            benchmark::DoNotOptimize(choice);
        });
    }
    times.Report(state);
    state.counters["p99_ms"] = times.Percentile(0.99);
    state.counters["mean_depth"] = moves > 0 ? static_cast<double>(depths) / static_cast<double>(moves) : 0;
}

// Games that went on that long.
std::vector<Board> PlayedBoards(int stones) {
    std::vector<Board> boards;
    for (std::uint64_t seed = 1; boards.size() < 25; ++seed) {
        Board board = Played(seed, stones);
        int filled = 0;
        for (int p = 1; p <= kBoardCells; ++p) filled += board.IsEmpty(p) ? 0 : 1;
        if (filled == stones) boards.push_back(board);
    }
    return boards;
}

void BM_MoveSparse(benchmark::State& state) {
    static const std::vector<Board> boards = PlayedBoards(12);
    TimeMoves(state, boards);
}
BENCHMARK(BM_MoveSparse)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_MoveMiddle(benchmark::State& state) {
    static const std::vector<Board> boards = PlayedBoards(30);
    TimeMoves(state, boards);
}
BENCHMARK(BM_MoveMiddle)->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_MoveCrowded(benchmark::State& state) {
    static const std::vector<Board> boards = [] {
        std::vector<Board> crowded;
        for (std::uint64_t seed = 1; seed <= 10; ++seed) crowded.push_back(Crowded(seed));
        return crowded;
    }();
    TimeMoves(state, boards);
}
BENCHMARK(BM_MoveCrowded)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva::tracker::bot

BENCHMARK_MAIN();
