// One lobby "REFRESH" reply that rebuilds the players list, handed to a real
// dispatcher with the real OnlineList behind it, drawing included: every row
// into the off-screen picture, then the shown list painted once, offscreen.
// The reply carries 100 open games too (counted, not drawn). The counters
// give the median and the 90th percentile of single rebuilds; one frame is
// 16.7 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "bench/dispatch/lean_ports.h"
#include "bench/dispatch/refresh_reply.h"
#include "lobby/lobby_refresh.h"
#include "lobby/user_data.h"
#include "lobby/widgets/online_list.h"
#include "serverlink/dispatcher.h"

namespace dorva::bench {
namespace {

constexpr int kGames = 100;

struct Client {
    ClientPorts Ports() {
        return {ports.window, ports.window, ports.window,    ports.window, ports.connection, ports.windows,
                list,         ports.games,  ports.directory, ports.update, ports.tray,       ports.process};
    }

    LeanPorts ports;
    LeanTimers timers;
    SecondsClock clock{timers.ClockSource()};
    UserData session{ports.window};
    OnlineList list{session, ports.directory};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    LobbyRefresh lobby{queue,        session,       clock, timers,    ports.window,
                       ports.window, ports.windows, list,  ports.tray};
    ServerMeasures measures;
    DbStore settings{"online_list_bench.ddb"};  // never written by a refresh
    Dispatcher dispatcher{queue,   measures, session, lobby,
                          Ports(), settings, timers,  QStringLiteral("http://dorva.example/")};
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

void BM_RefreshRebuildsPlayersList(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const std::string reply = RefreshReply(players, kGames);
    Client client;
    client.session.SetUserName("hrac3");
    client.list.resize(165, 300);
    client.list.show();
    client.dispatcher.HandleReply("REFRESH", reply);
    if (client.list.Model().RowCount() != players) {
        state.SkipWithError("the list did not receive every record");
        return;
    }
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client.dispatcher.HandleReply("REFRESH", reply);
        client.list.repaint();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["median_ms"] = Percentile(times, 0.5);
    state.counters["p90_ms"] = Percentile(times, 0.9);
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_RefreshRebuildsPlayersList)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva::bench

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
