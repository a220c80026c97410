// The whole system when things go wrong: the tracker killed during a game,
// the server away for a minute, a crowd of players polling beside a game,
// and a program folder whose files are damaged. Real clients against the
// real tracker on loopback.

#include <gtest/gtest.h>

#include <QLabel>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/client.h"
#include "game/game_state.h"
#include "tests/app/game_clients.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva {
namespace {

using test::GameOf;
using test::kEntryWait;
using test::kTurnWait;
using test::Play;
using test::WaitFor;

constexpr int kReconnectWait = 45000;
constexpr int kRunningRefresh = 3000;  // a running game's refresh interval

class RobustnessTest : public ::testing::Test {
protected:
    // The tracker on a port that stays its own across restarts.
    void StartTracker() {
        tracker.Start();
        tracker.Arguments() = {"--guest-rate", "0", "--listen", "127.0.0.1:" + std::to_string(tracker.Port())};
    }
    std::unique_ptr<Client> Enter(const test::TempDir& folder) {
        auto client = std::make_unique<Client>(test::RealClientOptions(tracker, folder));
        client->Start({});
        EXPECT_TRUE(WaitFor([&] { return test::Entered(*client); }, kEntryWait)) << tracker.Log();
        return client;
    }
    void EnterBoth() {
        StartTracker();
        eva = Enter(folders[0]);
        jan = Enter(folders[1]);
    }
    static const frmHProbe::Controls& Controls(Client& client) {
        return frmHProbe(client.Window()).Widgets();
    }
    // Failed polls leave the windows as they are and tell only through the
    // status bar: the light, and the quality word falling to "hrozná".
    static bool ShowsServerAway(Client& client) {
        return Controls(client).lblSrvO->text() == QStringLiteral("hrozná");
    }
    static bool Shows(Client& client, Cell cell, char symbol) {
        return GameOf(client) != nullptr &&
               GameOf(client)->Logic().Board().FieldStatus(cell.x, cell.y) == symbol;
    }
    // One move and the wait until the other side's board shows it.
    static bool MoveSeen(Client& from, Client& to, Cell cell, char symbol) {
        if (!WaitFor([&] { return GameOf(from)->Logic().NaTahu(); }, kTurnWait)) return false;
        Play(from, cell);
        return WaitFor([&] { return Shows(to, cell, symbol); }, kTurnWait);
    }

    // The crowd enters two hundred guests from one address.
    test::TrackerProcess tracker{{"--guest-rate", "0"}};
    test::TempDir folders[2];
    std::unique_ptr<Client> eva, jan;
};

TEST_F(RobustnessTest, TheTrackerKilledDuringAGameAndRestartedTheGameGoesOnFromItsLastMove) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    const std::string evaName = eva->Session().GetUserName();
    const std::string janName = jan->Session().GetUserName();
    ASSERT_TRUE(test::StartGame(*eva, *jan, QStringLiteral("Vydrz"))) << tracker.Log();
    ASSERT_TRUE(MoveSeen(*eva, *jan, {10, 10}, kNought));
    ASSERT_TRUE(MoveSeen(*jan, *eva, {10, 11}, kCross));

    tracker.Kill();
    for (Client* client : {eva.get(), jan.get()})
        ASSERT_TRUE(WaitFor([&] { return ShowsServerAway(*client); }, kReconnectWait))
            << Controls(*client).lblSrvO->text().toStdString();
    tracker.Start();

    // Both come back as themselves, and the game goes on where it stood.
    for (int step = 1; step < 5; ++step) {
        ASSERT_TRUE(MoveSeen(*eva, *jan, {10 + step, 10}, kNought)) << "move " << step << "\n"
                                                                    << tracker.Log();
        if (step < 4) ASSERT_TRUE(MoveSeen(*jan, *eva, {10 + step, 11}, kCross)) << "reply " << step;
    }
    for (Client* client : {eva.get(), jan.get()}) {
        EXPECT_TRUE(WaitFor([&] { return !Running(GameOf(*client)->Logic().GameState()); }, kTurnWait));
        EXPECT_TRUE(Shows(*client, {10, 11}, kCross)) << "the move before the kill is still on the board";
    }
    EXPECT_EQ(eva->Session().GetUserName(), evaName);
    EXPECT_EQ(jan->Session().GetUserName(), janName);
}

TEST_F(RobustnessTest, AMinuteWithoutTheServerKeepsTheWindowsAndEndsByItself) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    const frmHProbe::Controls& c = Controls(*eva);
    c.txtNewGame->setText(QStringLiteral("Cekame"));
    c.cmdCreate->click();
    ASSERT_TRUE(
        WaitFor([&] { return GameOf(*eva) != nullptr && GameOf(*eva)->Logic().GameLoaded(); }, kEntryWait));
    const std::string gameId = GameOf(*eva)->GameID();

    ASSERT_EQ(tracker.Stop(), 0);
    const auto cutAt = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([&] { return ShowsServerAway(*eva); }, kReconnectWait))
        << c.lblSrvO->text().toStdString();
    WaitFor([&] { return std::chrono::steady_clock::now() - cutAt >= std::chrono::minutes(1); }, 70000);
    ASSERT_NE(GameOf(*eva), nullptr) << "the game window stays open";
    EXPECT_EQ(GameOf(*eva)->GameID(), gameId);

    tracker.Start();
    // Back by itself: Jan takes a seat in Eva's game and her window shows him.
    jan->WindowSlots().ShowGame(gameId);
    ASSERT_TRUE(WaitFor([&] { return GameOf(*jan) != nullptr && GameOf(*jan)->Logic().GameLoaded(); },
                        kReconnectWait))
        << tracker.Log();
    GameOf(*jan)->Logic().SelectSeat(Seat::kCrosses);
    EXPECT_TRUE(WaitFor([&] { return GameOf(*eva)->Logic().Krizky() == jan->Session().GetUserName(); },
                        kReconnectWait))
        << tracker.Log();
    EXPECT_TRUE(WaitFor([&] { return c.lblSrvO->text() != QStringLiteral("hrozná"); }, kReconnectWait));
}

// Players that speak the protocol, each polling the lobby every few
// seconds, as a crowd of real clients would.
class PollingCrowd {
public:
    PollingCrowd(const test::TrackerProcess& tracker, int players) {
        for (int i = 0; i < players; ++i) {
            crowd_.emplace_back(tracker);
            crowd_.back().Enter();
        }
        thread_ = std::thread([this] { Poll(); });
    }
    ~PollingCrowd() {
        stop_ = true;
        thread_.join();
    }
    int Polls() const { return polls_; }

private:
    void Poll() {
        // Every player once per 3 s, spread evenly.
        const auto gap = std::chrono::milliseconds(3000) / static_cast<int>(crowd_.size());
        while (!stop_) {
            for (test::TrackerClient& player : crowd_) {
                if (stop_) return;
                const auto next = std::chrono::steady_clock::now() + gap;
                player.Send("REFRESH");
                ++polls_;
                std::this_thread::sleep_until(next);
            }
        }
    }

    std::vector<test::TrackerClient> crowd_;
    std::atomic<bool> stop_{false};
    std::atomic<int> polls_{0};
    std::thread thread_;
};

TEST_F(RobustnessTest, TwoHundredPollingPlayersDoNotHoldUpAGamesMoves) {
    ASSERT_NO_FATAL_FAILURE(EnterBoth());
    PollingCrowd crowd(tracker, 200);
    ASSERT_TRUE(test::StartGame(*eva, *jan, QStringLiteral("V davu"))) << tracker.Log();

    std::chrono::milliseconds slowest{0};
    for (int step = 0; step < 5; ++step) {
        for (Client* from : {eva.get(), jan.get()}) {
            Client* to = from == eva.get() ? jan.get() : eva.get();
            const bool isNoughts = from == eva.get();
            if (!isNoughts && step == 4) break;
            ASSERT_TRUE(WaitFor([&] { return GameOf(*from)->Logic().NaTahu(); }, kTurnWait)) << tracker.Log();
            const Cell cell{10 + step, isNoughts ? 10 : 11};
            const auto played = std::chrono::steady_clock::now();
            Play(*from, cell);
            ASSERT_TRUE(WaitFor([&] { return Shows(*to, cell, isNoughts ? kNought : kCross); }, kTurnWait));
            slowest = std::max(slowest, std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - played));
        }
    }
    std::printf("slowest move to the other side: %lld ms, %d crowd polls\n",
                static_cast<long long>(slowest.count()), crowd.Polls());
    // One refresh interval, with room for a loaded test machine's answer.
    EXPECT_LT(slowest.count(), kRunningRefresh + 1500);
    EXPECT_GT(crowd.Polls(), 200);
}

// A program folder whose files are cut short or hold garbage: the client
// reads them as empty, starts, enters and plays.
TEST_F(RobustnessTest, DamagedFilesInTheProgramFolderAreReadAsEmpty) {
    StartTracker();
    {
        auto first = Enter(folders[0]);  // leaves its settings and directory behind
        first->Window().close();
    }
    const std::string settings = folders[0].File("dorva.ddb");
    const std::string directory = folders[0].File("users.dat");
    ASSERT_TRUE(std::filesystem::exists(settings));
    const auto whole = std::filesystem::file_size(settings);
    const auto write = [](const std::string& path, const std::string& bytes) {
        std::filesystem::remove_all(path);
        std::ofstream(path, std::ios::binary) << bytes;
    };
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);

    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const std::vector<Case> cases = {
        {"settings cut short", [&] { std::filesystem::resize_file(settings, whole / 2); }},
        {"settings of garbage", [&] { write(settings, garbage); }},
        {"empty settings", [&] { write(settings, ""); }},
        {"a directory of garbage", [&] { write(directory, garbage); }},
        {"a folder where the directory belongs",
         [&] {
             std::filesystem::remove_all(directory);
             std::filesystem::create_directory(directory);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        auto client = Enter(folders[0]);
        ASSERT_TRUE(test::Entered(*client));
        const frmHProbe::Controls& controls = Controls(*client);
        controls.txtNewGame->setText(
            QString::fromLatin1(c.what).left(12).replace(QLatin1Char(' '), QLatin1Char('_')));
        controls.cmdCreate->click();
        EXPECT_TRUE(WaitFor(
            [&] { return GameOf(*client) != nullptr && GameOf(*client)->Logic().GameLoaded(); }, kEntryWait))
            << tracker.Log();
        client->Window().close();
        client.reset();
        std::filesystem::remove_all(directory);
    }
}

}  // namespace
}  // namespace dorva
