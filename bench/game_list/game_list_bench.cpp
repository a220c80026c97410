// A "REFRESH" reply with 100 players and 100 or 1000 open games handed to
// the real dispatcher, whose games list is the real GameList in a window of
// the lobby panel's size; each iteration ends with the list painted, as the
// next frame would paint it. The players list and the other windows do
// nothing, so the time is the dispatch plus the games list. Offscreen.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/dispatch/lean_client.h"
#include "bench/dispatch/refresh_reply.h"
#include "bench/support/show_exposed.h"
#include "game/widgets/game_list.h"

namespace dorva::bench {
namespace {

constexpr int kPlayers = 100;

class ListedGames : public GamesListPort {
public:
    explicit ListedGames(GameList& list) : list_(list) {}
    void Clear() override { list_.Clear(); }
    void AddGame(const std::string& gameData, bool done) override { list_.AddGame(gameData, done); }
    void SetCountLabel(const QString&) override {}

private:
    GameList& list_;
};

struct Client {
    Client() {
        // The list's place in the lobby panel at the window's design size.
        list.resize(163, 260);
        lean.Wire(lean.ports.players, games);
    }
    LeanClient lean{"game_list_bench.ddb"};
    GameList list;
    ListedGames games{list};
};

void BM_RefreshRebuildsGameList(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const std::string reply = RefreshReply(kPlayers, games);
    Client client;
    if (!ShowExposed(client.list)) {
        state.SkipWithError("the list's window was never exposed");
        return;
    }
    client.lean.HandleRefresh(reply);
    client.list.repaint();
    if (client.list.Model().ShownCount() != games) {
        state.SkipWithError("the list did not receive every game");
        return;
    }
    for (auto _ : state) {
        client.lean.HandleRefresh(reply);
        client.list.repaint();
    }
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_RefreshRebuildsGameList)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace dorva::bench
