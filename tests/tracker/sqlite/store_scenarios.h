#pragma once
// Scenarios that every Store must answer the same way. Each one writes
// through the interface and notes, step by step, which changes were refused,
// then the whole state it reads back; two stores agree when their transcripts
// are equal.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tracker/store/store.h"

namespace dorva::tracker::test {

// Everything Load() and Results() of `resultGames` give, as text; bytes that
// are not printable ASCII as \xHH, so a difference shows in a test's output.
std::string DumpState(Store& store, const std::vector<long long>& resultGames);

class Transcript {
public:
    explicit Transcript(Store& store) : store_(store) {}

    // Runs one change and notes it; true when it went through, false when it
    // threw StoreError.
    bool Change(std::string_view what, const std::function<void()>& change);
    // Notes the whole state as it reads now.
    void Look(const std::vector<long long>& resultGames);

    const std::string& Text() const { return text_; }

private:
    Store& store_;
    std::string text_;
};

struct StoreScenario {
    std::string name;
    std::function<void(Store&, Transcript&)> run;
    std::vector<long long> resultGames;  // the games whose results the final look reads
};

const std::vector<StoreScenario>& StoreScenarios();
// Names a scenario in test output.
void PrintTo(const StoreScenario& scenario, std::ostream* out);

// Runs the scenario and ends with a look at the whole state.
std::string RunScenario(const StoreScenario& scenario, Store& store);

// Record builders for scenarios and tests; names and texts are UTF-8 here and
// stored as Windows-1250.
UserRecord User(std::string_view name, long long order, int rating = 1000);
GameRecord Game(long long id, int state, long long board, std::vector<int> moves = {});
ResultRecord Result(const GameRecord& game, std::string_view outcome, std::string_view reason);
MessageRecord Message(long long id, std::string_view to, std::string_view text);

}  // namespace dorva::tracker::test
