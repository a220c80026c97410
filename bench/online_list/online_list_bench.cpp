// One lobby "REFRESH" reply that rebuilds the players list, handed to a real
// dispatcher with the real OnlineList behind it, drawing included: every row
// into the off-screen picture, then the shown list painted once, offscreen.
// The reply carries 100 open games too (counted, not drawn). The counters
// give the median and the 90th percentile of single rebuilds; one frame is
// 16.7 ms.

#include <benchmark/benchmark.h>

#include "bench/dispatch/lean_client.h"
#include "bench/dispatch/refresh_reply.h"
#include "bench/support/frame_times.h"
#include "bench/support/show_exposed.h"
#include "lobby/widgets/online_list.h"

namespace dorva::bench {
namespace {

constexpr int kGames = 100;

struct Client {
    Client() { lean.Wire(list, lean.ports.games); }
    LeanClient lean{"online_list_bench.ddb"};
    OnlineList list{lean.session, lean.ports.directory};
};

void BM_RefreshRebuildsPlayersList(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const std::string reply = RefreshReply(players, kGames);
    Client client;
    client.lean.session.SetUserName("hrac3");
    client.list.resize(165, 300);
    if (!ShowExposed(client.list)) {
        state.SkipWithError("the list's window was never exposed");
        return;
    }
    client.lean.HandleRefresh(reply);
    if (client.list.Model().RowCount() != players) {
        state.SkipWithError("the list did not receive every record");
        return;
    }
    FrameTimes times;
    for (auto _ : state) {
        times.Time([&] {
            client.lean.HandleRefresh(reply);
            client.list.repaint();
        });
    }
    times.Report(state);
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}
BENCHMARK(BM_RefreshRebuildsPlayersList)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorva::bench
