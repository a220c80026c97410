// GetTag, SetTag and the list walk over a lobby reply of about 4 KB holding
// 100 player records, each beside a plain std::string::find of the same
// opening tag over the same text: the tag operations should cost at most a
// few times that one scan.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundations/tag_record.h"

namespace {

const std::string& Reply() {
    static const std::string reply = [] {
        std::string r = "<CO>OK</CO><VTD>REFRESH</VTD><NVR>10205</NVR><USC>1000</USC><OLCK>7</OLCK><CNT>100</CNT>";
        for (int i = 1; i <= 100; ++i) {
            const std::string n = std::to_string(i);
            r += "<U" + n + "><N>hrac" + n + "</N><E>" + std::to_string(900 + i) + "</E><G>" +
                 (i % 3 ? "" : "G") + "</G></U" + n + ">";
        }
        return r;
    }();
    return reply;
}

const std::vector<std::string>& Keys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (int i = 1; i <= 100; ++i) k.push_back("U" + std::to_string(i));
        return k;
    }();
    return keys;
}

void GetTagOf(benchmark::State& state, const char* key) {
    const std::string& reply = Reply();
    for (auto _ : state) benchmark::DoNotOptimize(dorva::GetTag(reply, key));
    state.counters["reply_bytes"] = static_cast<double>(reply.size());
}

void FindOf(benchmark::State& state, const char* openTag) {
    const std::string& reply = Reply();
    for (auto _ : state) benchmark::DoNotOptimize(reply.find(openTag));
}

void BM_GetTag_Last(benchmark::State& s) { GetTagOf(s, "u100"); }
void BM_Find_Last(benchmark::State& s) { FindOf(s, "<U100>"); }
void BM_GetTag_Middle(benchmark::State& s) { GetTagOf(s, "U50"); }
void BM_Find_Middle(benchmark::State& s) { FindOf(s, "<U50>"); }
void BM_GetTag_Missing(benchmark::State& s) { GetTagOf(s, "GCNT"); }
void BM_Find_Missing(benchmark::State& s) { FindOf(s, "<GCNT>"); }

void BM_SetTag_Middle(benchmark::State& state) {
    const std::string& reply = Reply();
    for (auto _ : state) benchmark::DoNotOptimize(dorva::SetTag(reply, "U50", "<N>x</N>"));
}

// SetTag returns a new record, so the plain side copies the text as well.
void BM_FindAndCopy_Middle(benchmark::State& state) {
    const std::string& reply = Reply();
    for (auto _ : state) {
        std::string copy = reply;
        benchmark::DoNotOptimize(copy.find("<U50>"));
        benchmark::DoNotOptimize(copy);
    }
}

// The players list walk: read each record in turn, then delete it.
void BM_ListWalk_GetDelete(benchmark::State& state) {
    for (auto _ : state) {
        std::string record = Reply();
        for (const std::string& key : Keys()) {
            benchmark::DoNotOptimize(dorva::GetTag(record, key));
            dorva::DeleteTagIn(record, key);
        }
    }
}

void BM_ListWalk_Find(benchmark::State& state) {
    std::vector<std::string> tags;
    for (const std::string& key : Keys()) tags.push_back("<" + key + ">");
    for (auto _ : state) {
        std::string record = Reply();
        for (const std::string& tag : tags) benchmark::DoNotOptimize(record.find(tag));
        benchmark::DoNotOptimize(record);
    }
}

BENCHMARK(BM_GetTag_Last);
BENCHMARK(BM_Find_Last);
BENCHMARK(BM_GetTag_Middle);
BENCHMARK(BM_Find_Middle);
BENCHMARK(BM_GetTag_Missing);
BENCHMARK(BM_Find_Missing);
BENCHMARK(BM_SetTag_Middle);
BENCHMARK(BM_FindAndCopy_Middle);
BENCHMARK(BM_ListWalk_GetDelete);
BENCHMARK(BM_ListWalk_Find);

}  // namespace

BENCHMARK_MAIN();
