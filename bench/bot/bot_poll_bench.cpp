// A person's game poll while three games against a computer player run
// beside it (people moving at once, the bot thinking its full budget on
// another thread, as the tracker's ticking thread does), against the same
// poll in a tracker where nothing plays. Goal: the median and the 99th
// percentile within twice the idle ones.

#include <benchmark/benchmark.h>
#include <sodium.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/support/frame_times.h"
#include "foundations/tag_record.h"
#include "tracker/bot/bot_players.h"
#include "tracker/store/memory_store.h"

namespace dorva::tracker::bot {
namespace {

struct Person {
    std::string name, token, gameId;
};

class Tracker {
public:
    Tracker() : service_(store_, Config(), clock_), bots_(service_, Options(), Budget, 1) {
        bots_.Tick(clock_.SteadySeconds());
    }

    static ServiceConfig Config() {
        ServiceConfig config;
        config.hashOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
        config.hashMemLimit = crypto_pwhash_MEMLIMIT_MIN;
        config.unratedNames = BotPlayers::Names(Options());
        return config;
    }
    static BotOptions Options() {
        BotOptions options;
        options.games = 3;
        return options;
    }
    static MoveBudget Budget() {
        MoveBudget budget;
        const auto deadline = std::chrono::steady_clock::now() + kMoveTime;
        budget.timeIsUp = [deadline] { return std::chrono::steady_clock::now() >= deadline; };
        return budget;
    }

    std::string Send(const Person& person, const std::string& co, const std::string& elements) {
        return service_.Handle(MakeTag("CO", co) + elements + MakeTag("CHCK", "   ") +
                                   MakeTag("CST", person.token) + MakeTag("UNM", person.name),
                               {"10.0.0.1"});
    }
    std::string Poll(const Person& person, const std::string& elements = {}) {
        return Send(person, "RFSHGAME1", MakeTag("GAMEID", person.gameId) + MakeTag("Q", " ") + elements);
    }

    Person Enter() {
        const std::string reply = service_.Handle("<CO>PRICHOD</CO><CHCK>   </CHCK>", {"10.0.0.1"});
        return {GetTag(reply, "UNM"), GetTag(reply, "CSTR"), ""};
    }

    // A person on noughts of the bot's waiting game, agreed.
    Person Opponent() {
        Person person = Enter();
        const std::string list = Send(person, "GETGL", "");
        for (int i = 1; i <= std::stoi(GetTag(list, "GCNT")); ++i) {
            const std::string game = GetTag(list, "G" + std::to_string(i));
            if (GetTag(game, "NT") == "0") person.gameId = GetTag(game, "ID");
        }
        Poll(person, MakeTag("SetMeAs", "O") + MakeTag("N", ""));
        Poll(person, MakeTag("START", "1") + MakeTag("N", ""));
        bots_.Tick(clock_.SteadySeconds());
        return person;
    }

    // People move at once wherever the first empty cell from their corner
    // is, and agree to the next game; the bot answers on every tick.
    // The people's moves made.
    long long PlayOn(std::vector<Person>& people, const std::atomic<bool>& stop) {
        long long moves = 0;
        while (!stop) {
            for (std::size_t i = 0; i < people.size(); ++i) {
                const std::string reply = Poll(people[i], MakeTag("N", ""));
                const std::string state = GetTag(reply, "QREF");
                if (state.size() < 3) continue;
                if (state[2] == '3') Poll(people[i], MakeTag("START", "1"));
                if (state[2] != '1') continue;
                const std::string board = GetTag(reply, "GAMESTRING");
                std::size_t cell = 10 + 12 * i + 50 * 8;
                while (cell < board.size() && board[cell] != ' ') ++cell;
                Poll(people[i], MakeTag("HRAJ", std::to_string(cell + 1)) + MakeTag("N", ""));
                ++moves;
            }
            bots_.Tick(clock_.SteadySeconds());
        }
        return moves;
    }

private:
    MemoryStore store_;
    SystemServiceClock clock_;
    TrackerService service_;
    BotPlayers bots_;
};

void TimePolls(benchmark::State& state, bool botsPlay) {
    Tracker tracker;
    std::vector<Person> people;
    for (int i = 0; i < 3; ++i) people.push_back(tracker.Opponent());
    // The person whose poll is timed watches the first game.
    Person watcher = tracker.Enter();
    watcher.gameId = people[0].gameId;
    const std::string board = GetTag(tracker.Poll(watcher, MakeTag("N", "")), "GAMENUM");
    std::atomic<bool> stop = false;
    long long moves = 0;
    std::thread playing;
    if (botsPlay) playing = std::thread([&] { moves = tracker.PlayOn(people, stop); });
    dorva::bench::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { benchmark::DoNotOptimize(tracker.Poll(watcher, MakeTag("N", board))); });
        // A client polls a few times a second, not back to back.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    if (playing.joinable()) playing.join();
    times.Report(state);
    state.counters["p99_ms"] = times.Percentile(0.99);
    state.counters["moves"] = static_cast<double>(moves);
}

void BM_GamePollIdle(benchmark::State& state) {
    TimePolls(state, false);
}
BENCHMARK(BM_GamePollIdle)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_GamePollWhileThreeBotGamesRun(benchmark::State& state) {
    TimePolls(state, true);
}
BENCHMARK(BM_GamePollWhileThreeBotGamesRun)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dorva::tracker::bot

BENCHMARK_MAIN();
