// One lobby refresh reply handed to a real dispatcher, with the real session
// data and refresh loop behind it and windows that do nothing, beside the
// least any handling of those bytes costs: one copy and one scan. Each runs
// at 10, 100 and 1000 players present; the time per dispatch should grow
// with the reply's length, not with its square. The counters give the heap
// allocations and bytes per dispatch and the reply's length.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/dispatch/counting_new.h"
#include "bench/dispatch/lean_client.h"
#include "bench/dispatch/refresh_reply.h"
#include "foundations/tag_record.h"

namespace dorva::bench {
namespace {

constexpr int kGames = 10;

// Heap use between construction and Report, per benchmark iteration.
class HeapMeter {
public:
    HeapMeter() : start_(HeapUseSoFar()) {}
    void Report(benchmark::State& state, const std::string& reply) const {
        const HeapUse end = HeapUseSoFar();
        const auto per = benchmark::Counter::kAvgIterations;
        state.counters["allocs"] =
            benchmark::Counter(static_cast<double>(end.allocations - start_.allocations), per);
        state.counters["alloc_bytes"] =
            benchmark::Counter(static_cast<double>(end.bytes - start_.bytes), per);
        state.counters["reply_bytes"] = static_cast<double>(reply.size());
        state.SetBytesProcessed(state.iterations() * static_cast<long long>(reply.size()));
        state.SetComplexityN(state.range(0));
    }

private:
    HeapUse start_;
};

void BM_DispatchRefresh(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    const std::string reply = RefreshReply(players, kGames);
    LeanClient client("dispatch_bench.ddb");
    client.Wire();
    // A first dispatch grows the buffers that later replies reuse.
    client.HandleRefresh(reply);
    if (client.ports.players.tally.rows != players || client.ports.games.tally.rows != kGames) {
        state.SkipWithError("the lists did not receive every record");
        return;
    }
    const HeapMeter meter;
    for (auto _ : state) {
        client.HandleRefresh(reply);
        benchmark::DoNotOptimize(client.ports.players.tally.bytes);
    }
    meter.Report(state, reply);
}
BENCHMARK(BM_DispatchRefresh)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// The floor: the reply copied once and every '<' in it found once.
void BM_CopyAndScan(benchmark::State& state) {
    const std::string reply = RefreshReply(static_cast<int>(state.range(0)), kGames);
    const HeapMeter meter;
    for (auto _ : state) {
        const std::string copy = reply;
        long long tags = 0;
        const char* at = copy.data();
        const char* end = copy.data() + copy.size();
        while ((at = static_cast<const char*>(std::memchr(at, '<', static_cast<std::size_t>(end - at)))) !=
               nullptr) {
            ++tags;
            ++at;
        }
        benchmark::DoNotOptimize(tags);
    }
    meter.Report(state, reply);
}
BENCHMARK(BM_CopyAndScan)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

// One lookup of a key the reply lacks ("NVR", "BADLOGIN", "NEWMSG" in a
// refresh): a whole scan through the case table. A refresh reply takes
// about eight lookups that run to or near its end, whatever the lists hold.
void BM_FindAbsentField(benchmark::State& state) {
    const std::string reply = RefreshReply(static_cast<int>(state.range(0)), kGames);
    const HeapMeter meter;
    for (auto _ : state) benchmark::DoNotOptimize(FindTag(reply, "BADLOGIN"));
    meter.Report(state, reply);
}
BENCHMARK(BM_FindAbsentField)->Arg(10)->Arg(100)->Arg(1000)->Complexity();

}  // namespace
}  // namespace dorva::bench

BENCHMARK_MAIN();
