// The SQLite store's most frequent write: a move, one transaction synced to
// disk before the player gets the reply. It is bound by the disk's fsync, so
// set TMPDIR to the disk the server would use.

#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tracker/sqlite/sqlite_store.h"

namespace {

using dorva::tracker::GameRecord;
using dorva::tracker::SqliteStore;

GameRecord Game(long long id) {
    GameRecord game;
    game.id = id;
    game.name = "Partie " + std::to_string(id);
    game.noughts = "hrac" + std::to_string(2 * id);
    game.crosses = "hrac" + std::to_string(2 * id + 1);
    game.state = 1;
    game.board = 1;
    return game;
}

void BM_AddMove(benchmark::State& state) {
    dorva::test::TempDir dir;
    SqliteStore store(dir.File("tracker.db"));
    GameRecord game = Game(1);
    store.StartBoard(game);
    for (auto _ : state) {
        if (game.moves.size() == 1500) {
            state.PauseTiming();
            game.moves.clear();
            store.StartBoard(game);
            state.ResumeTiming();
        }
        game.moves.push_back(static_cast<int>(game.moves.size()) + 1);
        store.AddMove(game);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AddMove);

}  // namespace

BENCHMARK_MAIN();
