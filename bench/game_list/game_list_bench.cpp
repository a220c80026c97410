// A "REFRESH" reply with 100 players and 100 or 1000 open games handed to
// the real dispatcher, whose games list is the real GameList in a window of
// the lobby panel's size; each iteration ends with the list painted, as the
// next frame would paint it. The players list and the other windows do
// nothing, so the time is the dispatch plus the games list. Offscreen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "bench/dispatch/lean_ports.h"
#include "bench/dispatch/refresh_reply.h"
#include "game/widgets/game_list.h"
#include "lobby/lobby_refresh.h"
#include "lobby/user_data.h"
#include "serverlink/dispatcher.h"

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
        list.show();
    }
    ClientPorts Ports() {
        return {ports.window,  ports.window, ports.window,    ports.window, ports.connection, ports.windows,
                ports.players, games,        ports.directory, ports.update, ports.tray,       ports.process};
    }
    LeanPorts ports;
    GameList list;
    ListedGames games{list};
    LeanTimers timers;
    SecondsClock clock{timers.ClockSource()};
    UserData session{ports.window};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    LobbyRefresh lobby{queue,        session,       clock,         timers,    ports.window,
                       ports.window, ports.windows, ports.players, ports.tray};
    ServerMeasures measures;
    DbStore settings{"game_list_bench.ddb"};
    Dispatcher dispatcher{queue,   measures, session, lobby,
                          Ports(), settings, timers,  QStringLiteral("http://dorva.example/")};
};

void BM_RefreshRebuildsGameList(benchmark::State& state) {
    const int games = static_cast<int>(state.range(0));
    const std::string reply = RefreshReply(kPlayers, games);
    Client client;
    client.dispatcher.HandleReply("REFRESH", reply);
    client.list.repaint();
    if (client.list.Model().ShownCount() != games) {
        state.SkipWithError("the list did not receive every game");
        return;
    }
    for (auto _ : state) {
        client.dispatcher.HandleReply("REFRESH", reply);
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

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
