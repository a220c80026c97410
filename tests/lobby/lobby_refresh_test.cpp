// The lobby refresh loop on virtual time: when "REFRESH", "GETOL" and
// "GETGL" leave, with what, and what brings the loop back.

#include "lobby/lobby_refresh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/tag_record.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

class LobbyRefreshTest : public ::testing::Test, TaskQueueObserver {
protected:
    // The fixture observes the queue, so every queued task is recorded by TaskQueued.
    LobbyRefreshTest() { queue.SetObserver(this); }

    // Stands in for the executor: records when each task was queued and, when
    // asked, answers "REFRESH" at once (the dispatcher enables tmrRf).
    void TaskQueued() override {
        // back() is the task that was just queued, since the observer is called once for each new
        // task.
        const std::string name = queue.Waiting().back().name;
        sent.push_back({time.Now(), name});
        if (answerRefresh && name == "REFRESH") refresh.EnableRefresh();
    }
    void QueueReset() override {}

    std::vector<std::int64_t> SentAt(const std::string& name) const {
        std::vector<std::int64_t> at;
        for (const auto& [when, what] : sent)
            if (what == name) at.push_back(when);
        return at;
    }
    // The gaps between consecutive sends of one task name: n sends give n - 1 gaps.
    std::vector<std::int64_t> Gaps(const std::string& name) const {
        const auto at = SentAt(name);
        std::vector<std::int64_t> gaps;
        for (std::size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
        return gaps;
    }
    std::string LastRefresh() const {
        std::string record;
        // Walks every request queued so far and keeps the last "REFRESH", so tags can be checked
        // on the latest one.
        for (const auto& request : QueuedRequests(queue))
            if (request.name == "REFRESH") record = request.record;
        return record;
    }
    // Puts tmrRf back to disabled at kLoadInterval, so each round of a loop test starts from the
    // same timer state.
    void StopAsAtLoad() {
        refresh.tmrRf().SetEnabled(false);
        refresh.tmrRf().SetInterval(LobbyRefresh::kLoadInterval);
    }
    // The entry accepted, with both lobby lists in: only "REFRESH" leaves.
    void Enter(const std::string& name = "Eva") {
        data.SetUserName(name);
        refresh.PlayersListArrived();
        refresh.GamesListArrived();
        refresh.EnableRefresh();
    }

    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    FakePorts ports;
    UserData data{ports.window};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", data, clock};
    LobbyRefresh refresh{queue,        data,          clock,         time,      ports.window,
                         ports.window, ports.windows, ports.players, ports.tray};
    std::vector<std::pair<std::int64_t, std::string>> sent;
    bool answerRefresh = true;
};

TEST_F(LobbyRefreshTest, IntervalFollowsThePlayersPresent) {
    for (const auto& [players, interval] :
         std::vector<std::pair<long long, std::int64_t>>{{1, 20000}, {5, 10000}, {9, 6000}, {12, 6000}}) {
        sent.clear();
        data.SetPlayerCount(players);
        Enter();
        // The first refresh leaves 4 s after Enter, and four more follow one interval apart. For 5
        // players, that is 4 000, 14 000, 24 000, 34 000 and 44 000 ms, which gives four gaps of
        // 10 000.
        time.Advance(4 * interval + 4000);
        EXPECT_EQ(Gaps("REFRESH"), std::vector<std::int64_t>(4, interval)) << players;
        StopAsAtLoad();
    }
}

TEST_F(LobbyRefreshTest, NoRequestBeforeTheServerAcceptedTheClient) {
    refresh.tmrRf().SetEnabled(true);
    time.Advance(60'000);
    // The timers run, yet with no user name nothing is queued, and both timers stay enabled for
    // when the entry is accepted.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(refresh.tmrRf().Enabled());
    EXPECT_TRUE(refresh.tmrRLD().Enabled());
}

TEST_F(LobbyRefreshTest, ATagThatIsNoNumberBecomes6000) {
    for (const std::string tag : {"abc", "0", ""}) {
        sent.clear();
        data.SetRefreshTag(tag);
        Enter();
        time.Advance(4000 + 2 * 6000);
        // A tag that is not a positive number is replaced by "6000" in the data itself, and the
        // loop then ticks every 6 s.
        EXPECT_EQ(data.RefreshTag(), "6000") << tag;
        EXPECT_EQ(Gaps("REFRESH"), (std::vector<std::int64_t>{6000, 6000})) << tag;
        StopAsAtLoad();
    }
}

TEST_F(LobbyRefreshTest, ATickSoonAfterAnotherRequestSendsNothingAndComesAgainAnIntervalLater) {
    data.SetPlayerCount(5);  // 10 s
    Enter();
    time.Advance(4000);
    ASSERT_EQ(SentAt("REFRESH"), (std::vector<std::int64_t>{4000}));
    time.Advance(6000);
    queue.QueueRequest(MakeTag("CO", "CHECKAV"), true, "CHECKAV");
    time.Advance(4000);  // the tick at 14 000 is 4 s after a request: less than 5 s
    EXPECT_EQ(SentAt("REFRESH").size(), 1u);
    time.Advance(10000);
    // The tick at 14 000 comes only 4 s after CHECKAV and sends nothing. The next one comes a full
    // interval later, at 24 000, not 5 s after the request.
    EXPECT_EQ(SentAt("REFRESH"), (std::vector<std::int64_t>{4000, 24000}));
}

TEST_F(LobbyRefreshTest, RefreshSoonFiresHalfASecondLaterUnlessARequestLeftInTheLastQuarterSecond) {
    Enter();
    time.Advance(4000);
    sent.clear();
    refresh.RefreshSoon();
    time.Advance(500);
    EXPECT_EQ(SentAt("REFRESH"), (std::vector<std::int64_t>{4500}));

    sent.clear();
    refresh.RefreshSoon();
    time.Advance(300);
    // This request is queued 200 ms before RefreshSoon would fire, inside the last quarter second,
    // so no "REFRESH" goes out.
    queue.QueueRequest(MakeTag("CO", "GETUC"), true, "GETUC");
    time.Advance(200);
    EXPECT_TRUE(SentAt("REFRESH").empty());
}

TEST_F(LobbyRefreshTest, AwayRefreshesEvery30SecondsAndAnInvisibleAdministratorEvery8) {
    data.SetPlayerCount(9);
    ports.window.away = true;
    Enter();
    // Nine players would mean 6 s, but away mode overrides the interval with 30 s.
    time.Advance(4000 + 2 * 30000);
    EXPECT_EQ(Gaps("REFRESH"), (std::vector<std::int64_t>{30000, 30000}));
    EXPECT_EQ(GetTag(LastRefresh(), "AWAY"), "ANO");
    EXPECT_FALSE(FindTag(LastRefresh(), "IV"));

    sent.clear();
    data.SetAdminMode(true);
    ports.window.invisibleChecked = true;
    refresh.RefreshSoon();
    // Sends at 500, 8 500 and 16 500 give two gaps of 8 s.
    time.Advance(500 + 2 * 8000);
    EXPECT_EQ(Gaps("REFRESH"), (std::vector<std::int64_t>{8000, 8000}));
    EXPECT_EQ(GetTag(LastRefresh(), "IV"), "1");
    EXPECT_EQ(GetTag(LastRefresh(), "AWAY"), "ANO");

    // Back from away: the normal interval and no "AWAY".
    sent.clear();
    ports.window.away = false;
    refresh.RefreshSoon();
    time.Advance(500 + 6000);
    EXPECT_EQ(Gaps("REFRESH"), (std::vector<std::int64_t>{6000}));
    EXPECT_FALSE(FindTag(LastRefresh(), "AWAY"));
    // "IV" stays on after returning from away, since the administrator is still invisible. Only
    // "AWAY" and the interval follow the mode.
    EXPECT_EQ(GetTag(LastRefresh(), "IV"), "1");
}

TEST_F(LobbyRefreshTest, ListLoaderAsksUntilBothListsCameThenStopsForGood) {
    data.SetUserName("Eva");
    // Only the user name is set, so no list has arrived yet. The loader asks for both lists at 20
    // s.
    time.Advance(20000);
    EXPECT_EQ(SentAt("GETOL"), (std::vector<std::int64_t>{20000}));
    EXPECT_EQ(SentAt("GETGL"), (std::vector<std::int64_t>{20000}));

    refresh.PlayersListArrived();
    time.Advance(20000);
    EXPECT_EQ(SentAt("GETOL").size(), 1u);
    // Once the players list has arrived, only "GETGL" is asked for again. When both lists are in,
    // the loader timer stays off even 100 s later.
    EXPECT_EQ(SentAt("GETGL").size(), 2u);

    refresh.GamesListArrived();
    time.Advance(20000);
    EXPECT_FALSE(refresh.tmrRLD().Enabled());
    time.Advance(100000);
    EXPECT_EQ(SentAt("GETGL").size(), 2u);
}

TEST_F(LobbyRefreshTest, WatchdogRestartsAStoppedRefreshOnlyWithNoGameOpen) {
    answerRefresh = false;  // the "REFRESH" task fails: nothing enables tmrRf
    Enter();
    ports.windows.OpenGame(1);
    time.Advance(4000);
    ASSERT_FALSE(refresh.tmrRf().Enabled());
    // While a game window is open, the stopped refresh is left alone for a whole minute.
    time.Advance(60000);
    EXPECT_FALSE(refresh.tmrRf().Enabled());
    EXPECT_EQ(SentAt("REFRESH").size(), 1u);

    ports.windows.games.clear();
    time.Advance(30000);
    // With no game open, the refresh timer is enabled again within 30 s.
    EXPECT_TRUE(refresh.tmrRf().Enabled());
}

TEST_F(LobbyRefreshTest, StopLobbyTimersStopsAllThree) {
    Enter();
    refresh.StopLobbyTimers();
    time.Advance(120000);
    // Two minutes with the three timers stopped send nothing at all, not even the list requests.
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(refresh.tmrCatchError().Enabled());
}

TEST_F(LobbyRefreshTest, PopUpNoteTextNamesThePlayersAndTheMode) {
    refresh.UpdateTT();
    ports.players.listText = ",";
    refresh.UpdateTT();
    // An empty list, or one holding only ",", leaves the title unchanged.
    EXPECT_FALSE(ports.log.Has("SetTitle"));

    // The list comes in as CP1250 with a trailing ", ". The title drops that ending and shows the
    // names as UTF-8, together with the current mode.
    ports.players.listText = Utf8ToCp1250("Eva, Šimon, ");
    refresh.UpdateTT();
    ports.window.away = true;
    refresh.UpdateTT();
    EXPECT_THAT(ports.log.Matching("SetTitle"),
                ElementsAre("SetTitle:  Uživatelé: Eva, Šimon\r\n   ONLINE mód",
                            "SetTitle:  Uživatelé: Eva, Šimon\r\n   AWAY mód"));
}

}  // namespace
}  // namespace dorva::test
