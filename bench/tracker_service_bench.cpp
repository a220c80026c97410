// How fast the game service answers the polls that make most of its load:
// a lobby refresh whose lists did not change, and a game refresh.

#include <benchmark/benchmark.h>
#include <sodium.h>

#include "foundations/tag_record.h"
#include "tracker/protocol/tracker_service.h"
#include "tracker/store/memory_store.h"

namespace dorva::tracker {
namespace {

class StillClock : public ServiceClock {
public:
    double SteadySeconds() override { return 100; }
    LocalTime LocalNow() override { return {}; }
};

struct Lobby {
    // Enters 200 guests, then sends one REFRESH with the blank check "   " and concatenates the
    // reply's OLCK, GLCK and T3CK marks into the check of the stored record. Polling with those
    // marks is the "lists did not change" case that BM_QuietLobbyPoll times.
    Lobby() : service(store, Config(), clock) {
        for (int i = 0; i < 200; ++i) Enter();
        record = MakeTag("CO", "REFRESH") + MakeTag("CHCK", "   ") + Signature();
        const std::string reply = service.Handle(record, {"10.0.0.1"});
        const std::string marks = GetTag(reply, "OLCK") + GetTag(reply, "GLCK") + GetTag(reply, "T3CK");
        record = MakeTag("CO", "REFRESH") + MakeTag("CHCK", marks) + Signature();
    }
    // Sets the password hash limits to libsodium's minimum, and lifts the per-address guest limit
    // because all 200 guests enter from 10.0.0.1.
    static ServiceConfig Config() {
        ServiceConfig config;
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        config.newGuestsPerAddress = {};  // the whole lobby enters from one address
        return config;
    }
    // Each PRICHOD overwrites `name` and `token`, so Signature() afterwards always signs as the
    // last guest who entered.
    void Enter() {
        const std::string reply = service.Handle("<CO>PRICHOD</CO><CHCK>   </CHCK>", {"10.0.0.1"});
        name = GetTag(reply, "UNM");
        token = GetTag(reply, "CSTR");
    }
    std::string Signature() const { return MakeTag("CST", token) + MakeTag("UNM", name); }

    MemoryStore store;
    StillClock clock;
    TrackerService service;
    std::string name, token, record;
};

void BM_QuietLobbyPoll(benchmark::State& state) {
    Lobby lobby;
    for (auto _ : state) benchmark::DoNotOptimize(lobby.service.Handle(lobby.record, {"10.0.0.1"}));
}
BENCHMARK(BM_QuietLobbyPoll);

// Creates a game as that last guest and reads its GAMEID from the CGAME reply. Each iteration then
// sends the same game poll with a blank check.
void BM_GamePoll(benchmark::State& state) {
    Lobby lobby;
    const std::string created = lobby.service.Handle(
        MakeTag("CO", "CGAME") + MakeTag("NAZEV", "hra") + lobby.Signature(), {"10.0.0.1"});
    const std::string poll = MakeTag("CO", "RFSHGAME1") + MakeTag("GAMEID", GetTag(created, "GAMEID")) +
                             MakeTag("N", "1") + MakeTag("Q", "0") + MakeTag("CHCK", "   ") +
                             lobby.Signature();
    for (auto _ : state) benchmark::DoNotOptimize(lobby.service.Handle(poll, {"10.0.0.1"}));
}
BENCHMARK(BM_GamePoll);

}  // namespace
}  // namespace dorva::tracker

BENCHMARK_MAIN();
