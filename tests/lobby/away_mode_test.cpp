// Away mode on virtual time: what minimising and restoring the main window
// change, and how "REFRESH" goes out while the user is away.

#include "lobby/away_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundations/tag_record.h"
#include "tests/support/lobby_rig.h"
#include "tests/support/queued_requests.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

// The fixture is the queue's observer, so every task the lobby queues passes through TaskQueued
// and is stamped with virtual time.
class AwayModeTest : public ::testing::Test, TaskQueueObserver, protected LobbyRig {
protected:
    AwayModeTest() {
        queue.SetObserver(this);
        ports.players.listText = "Eva, Petr, ";
        // The hook is logged, so the tests can see that restoring calls it and that a state change
        // without a return from away does not.
        away.sortMsgButtons = [this] { ports.log.Add("SortMsgButtons"); };
        // Entered, both lists in, the loop running at its normal 13 s.
        data.SetUserName("Eva");
        data.SetPlayerCount(2);
        lobby.PlayersListArrived();
        lobby.GamesListArrived();
        lobby.EnableRefresh();
        // After 20 s, the refreshes and log entries from setting up are thrown away, so each test
        // counts only what it causes.
        time.Advance(20'000);
        sent.clear();
        ports.log.Clear();
    }

    // Stands in for the executor and the dispatcher: every "REFRESH" is
    // answered at once.
    void TaskQueued() override {
        const QueueItem& item = queue.Waiting().back();
        sent.push_back({time.Now(), RequestRecord(item.id)});
        // Answering at once re-enables the refresh timer, which keeps the loop ticking as a real
        // reply would.
        if (item.name == "REFRESH") lobby.EnableRefresh();
    }
    void QueueReset() override {}

    std::vector<std::int64_t> SentAt() const {
        std::vector<std::int64_t> at;
        for (const auto& [when, record] : sent) at.push_back(when);
        return at;
    }

    // The base classes are constructed before this member, so the ports and the lobby it refers to
    // already exist.
    AwayMode away{ports.window, ports.window, ports.windows, ports.tray, lobby, ports.update};
    std::vector<std::pair<std::int64_t, std::string>> sent;
};

TEST_F(AwayModeTest, MinimisingGoesAwayAndRestoringComesBackEachWithAQuickRefresh) {
    const std::int64_t start = time.Now();
    away.WindowStateChanged(true);
    EXPECT_TRUE(ports.window.away);
    EXPECT_THAT(ports.log.entries, ElementsAre("HideWindow", "SetIcon:away",
                                               "SetTitle:  Uživatelé: Eva, Petr\r\n   AWAY mód", "RsP:1"));

    // Half a second later, then every 30 s, with "AWAY".
    time.Advance(61'000);
    // 61 s covers the refreshes at 500, 30 500 and 60 500 ms, so exactly three are sent.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first - start, 500);
    EXPECT_EQ(sent[1].first - sent[0].first, 30'000);
    EXPECT_EQ(GetTag(sent[1].second, "AWAY"), "ANO");
    EXPECT_FALSE(FindTag(sent[1].second, "IV"));

    ports.log.Clear();
    sent.clear();
    const std::int64_t back = time.Now();
    away.WindowStateChanged(false);
    EXPECT_FALSE(ports.window.away);
    EXPECT_THAT(ports.log.entries,
                ElementsAre("SetIcon:normal", "SetTitle:  Uživatelé: Eva, Petr\r\n   ONLINE mód",
                            "SortMsgButtons", "RsP:0"));
    time.Advance(500);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first - back, 500);
    EXPECT_FALSE(FindTag(sent[0].second, "AWAY"));
}

TEST_F(AwayModeTest, MinimisingWithAGameOpenKeepsTheWindowAndTheLoop) {
    ports.windows.OpenGame(2);
    ports.window.geometry.state = WindowState::Minimised;
    away.WindowStateChanged(true);
    EXPECT_THAT(ports.log.entries,
                ElementsAre("ShowError:Pokud chcete přejít do AWAY módu, opusťte nejdříve všechny hry"));
    // With a game open, the minimise is undone: an error is shown, the window goes back to Normal
    // and away mode is not entered.
    EXPECT_EQ(ports.window.geometry.state, WindowState::Normal);
    EXPECT_FALSE(ports.window.away);

    // The window is back in its normal state: that change is no return
    // from away, so the loop keeps its normal pace.
    away.WindowStateChanged(false);
    EXPECT_FALSE(ports.log.Has("SortMsgButtons"));
    time.Advance(13'000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(FindTag(sent[0].second, "AWAY"));
}

TEST_F(AwayModeTest, WithoutATrayTheWindowStaysMinimised) {
    ports.tray.available = false;
    away.WindowStateChanged(true);
    // Without a tray, the window is not hidden, since nothing would be left to bring it back. Away
    // mode is still entered.
    EXPECT_FALSE(ports.log.Has("HideWindow"));
    EXPECT_TRUE(ports.window.away);
}

TEST_F(AwayModeTest, BeforeTheEntryTheWindowGoesAwayAllTheSame) {
    data.SetUserName("");
    away.WindowStateChanged(true);
    EXPECT_TRUE(ports.log.Has("HideWindow"));
    time.Advance(60'000);
    // With an empty user name, no refresh leaves in 60 s even while away.
    EXPECT_TRUE(sent.empty());
}

TEST_F(AwayModeTest, InvisibleAdministratorAwayRefreshesEveryEightSecondsWithBothMarks) {
    data.SetAdminMode(true);
    ports.window.invisibleChecked = true;
    const std::int64_t click = time.Now();
    away.InvisibleClicked();
    time.Advance(500);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first - click, 500);
    EXPECT_EQ(GetTag(sent[0].second, "IV"), "1");
    EXPECT_FALSE(FindTag(sent[0].second, "AWAY"));

    sent.clear();
    away.WindowStateChanged(true);
    // 500 + 3 × 8 000 covers sends at 500, 8 500, 16 500 and 24 500 ms, which makes four sends and
    // three gaps of 8 s.
    time.Advance(500 + 3 * 8'000);
    ASSERT_EQ(sent.size(), 4u);
    for (std::size_t i = 1; i < sent.size(); ++i) EXPECT_EQ(sent[i].first - sent[i - 1].first, 8'000);
    for (const auto& [when, record] : sent) {
        EXPECT_EQ(GetTag(record, "IV"), "1");
        EXPECT_EQ(GetTag(record, "AWAY"), "ANO");
    }

    // Without administrator rights the box means nothing: 30 s, no "IV".
    data.SetAdminMode(false);
    sent.clear();
    time.Advance(60'000);
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].first - sent[0].first, 30'000);
    EXPECT_FALSE(FindTag(sent[1].second, "IV"));
}

TEST_F(AwayModeTest, ANewChatWindowBringsTheRefreshToEightSeconds) {
    const std::int64_t opened = time.Now();
    lobby.ChatWindowOpened();
    time.Advance(8'000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].first - opened, 8'000);
}

}  // namespace
}  // namespace dorva::test
