// A whole game between two real clients, with a third one watching, against
// the real tracker on loopback: seats, the start agreement, moves to five in
// a row, the game chat and a turn time limit, as the windows show them.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/client.h"
#include "game/widgets/frm_game_pattern.h"
#include "game/widgets/game_window_widgets.h"
#include "tests/app/game_clients.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"

namespace dorva {
namespace {

using test::WaitFor;

// Short names for the shared waits: 15 s to enter and 10 s for a turn.
constexpr int kEntry = test::kEntryWait;
constexpr int kTurn = test::kTurnWait;

// Three real clients against one tracker process, each with its own temporary folder.
class GameIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        tracker.Start();
        // All three start before any is waited on, so their entries overlap. SetUp fails with the
        // tracker log if any has not entered within kEntry.
        for (std::size_t i = 0; i < clients.size(); ++i) {
            clients[i] = std::make_unique<Client>(test::RealClientOptions(tracker, folders[i]));
            clients[i]->Start({});
        }
        for (auto& client : clients)
            ASSERT_TRUE(WaitFor([&] { return test::Entered(*client); }, kEntry)) << tracker.Log();
    }

    // Game returns nullptr until slot 1 holds a game window, and Find and StateLine dereference
    // it, so they are only called once a wait has seen a game.
    static frmGamePattern* Game(Client& client) { return test::GameOf(client); }
    template <typename Widget>
    static Widget* Find(Client& client, const char* name) {
        return test::FindInGame<Widget>(client, name);
    }
    static QString StateLine(Client& client) { return test::StateLine(client); }
    static void Play(Client& client, Cell cell) { test::Play(client, cell); }

    // Saves a picture of the main window into DORVA_SCREEN_DIR only when that variable is set;
    // otherwise it does nothing.
    void Screen(Client& client, const char* file) {
        if (const char* out = std::getenv("DORVA_SCREEN_DIR"))
            client.Window().grab().save(QString::fromLocal8Bit(out) + QLatin1Char('/') + QLatin1String(file));
    }

    test::TrackerProcess tracker;
    std::array<test::TempDir, 3> folders;
    std::array<std::unique_ptr<Client>, 3> clients;
};

TEST_F(GameIntegrationTest, TwoPlayersAgreePlayToFiveAndAnOnlookerSeesTheSameBoard) {
    Client& eva = *clients[0];
    Client& jan = *clients[1];
    Client& onlooker = *clients[2];
    for (Client* client : {&eva, &jan, &onlooker}) client->Window().resize(792, 647);

    const frmHProbe::Controls& c = frmHProbe(eva.Window()).Widgets();
    c.txtNewGame->setText(QStringLiteral("Souboj"));
    c.cmdCreate->click();
    ASSERT_TRUE(WaitFor([&] { return Game(eva) != nullptr; }, kEntry)) << tracker.Log();
    // The id from Eva's window lets the other two open the same game.
    const std::string gameId = Game(eva)->GameID();
    jan.WindowSlots().ShowGame(gameId);
    onlooker.WindowSlots().ShowGame(gameId);
    for (Client* client : {&eva, &jan, &onlooker}) {
        ASSERT_NE(Game(*client), nullptr);
        // Each window polls every 300 ms, so changes reach the others within the turn wait.
        Game(*client)->Logic().SetRefreshSetting("300");
        ASSERT_TRUE(WaitFor([&] { return Game(*client)->Logic().GameLoaded(); }, kEntry));
        EXPECT_EQ(Game(*client)->windowTitle(), QStringLiteral("Hra: Souboj"));
    }
    EXPECT_EQ(StateLine(onlooker), QStringLiteral("Nedostatek hráčů pro hru"));

    // Eva takes noughts, Jan crosses, through their "Vybrat" buttons.
    ASSERT_TRUE(WaitFor([&] { return Find<QPushButton>(eva, "cmdSelKol")->isVisible(); }));
    Find<QPushButton>(eva, "cmdSelKol")->click();
    // Jan's window learns of Eva's seat only by polling, so the test waits for Kolecka to hold her
    // name before checking his buttons.
    ASSERT_TRUE(WaitFor([&] { return Game(jan)->Logic().Kolecka() == eva.Session().GetUserName(); }, kTurn));
    ASSERT_TRUE(Find<QPushButton>(jan, "cmdSelKri")->isVisible());
    EXPECT_FALSE(Find<QPushButton>(jan, "cmdSelKol")->isVisible()) << "the noughts seat is taken";
    Find<QPushButton>(jan, "cmdSelKri")->click();
    ASSERT_TRUE(
        WaitFor([&] { return StateLine(eva) == QStringLiteral("Čeká se na souhlas obou hráčů"); }, kTurn));
    ASSERT_TRUE(
        WaitFor([&] { return StateLine(onlooker) == QStringLiteral("Čeká se na spuštění hry..."); }, kTurn));
    EXPECT_TRUE(Find<QPushButton>(eva, "cmdGetUp")->isVisible());
    Screen(eva, "game-waiting.png");

    // Both players must tick ckSG before the game starts, and noughts move first.
    Find<QCheckBox>(eva, "ckSG")->click();
    Find<QCheckBox>(jan, "ckSG")->click();
    ASSERT_TRUE(WaitFor([&] { return StateLine(eva) == QStringLiteral("Jste na tahu"); }, kTurn))
        << tracker.Log();
    EXPECT_TRUE(WaitFor([&] { return StateLine(jan) == QStringLiteral("Na tahu je soupeř"); }, kTurn));
    EXPECT_TRUE(WaitFor([&] { return StateLine(onlooker) == QStringLiteral("Hraje se"); }, kTurn));
    EXPECT_FALSE(Find<QPushButton>(eva, "cmdGetUp")->isVisible()) << "no leaving a running game";

    // Game chat, and a time limit Jan gives Eva while she thinks.
    Find<QLineEdit>(jan, "txtMyMsg")->setText(QStringLiteral("Hodně štěstí"));
    Find<QPushButton>(jan, "cmdSend")->click();
    // The time-limit control shows for Jan while Eva is to move. Clicking it starts her countdown,
    // seen once RemainingSeconds rises above zero.
    ASSERT_TRUE(WaitFor([&] { return Find<QWidget>(jan, "pctTimeOut")->isVisible(); }, kTurn));
    Find<QAbstractButton>(jan, "pctTimeOut")->click();
    ASSERT_TRUE(WaitFor([&] { return Game(eva)->Logic().RemainingSeconds() > 0; }, kTurn)) << tracker.Log();
    EXPECT_TRUE(Find<QLabel>(eva, "lblTO")->text().startsWith(QStringLiteral("Zbývající čas na tah: ")));
    Screen(eva, "game-time-limit.png");
    // Waits until both boards' game strings match and both sides hold the same non-empty chat id.
    ASSERT_TRUE(WaitFor(
        [&] {
            return Game(eva)->Logic().Board().GameString() == Game(jan)->Logic().Board().GameString() &&
                   Game(eva)->Logic().ChatID() == Game(jan)->Logic().ChatID() &&
                   !Game(eva)->Logic().ChatID().empty();
        },
        kTurn));
    EXPECT_NE(Game(eva)->Logic().ChatID(), "");

    // Noughts first; Eva makes five in a row on row 10 while Jan blocks
    // nothing below.
    for (int step = 0; step < 5; ++step) {
        ASSERT_TRUE(WaitFor([&] { return Game(eva)->Logic().NaTahu(); }, kTurn))
            << "move " << step << tracker.Log();
        if (step == 3) {
            // Hovers over (14,10), where the fifth nought will go, just before the screenshot.
            Game(eva)->Logic().MouseMove({14, 10});
            Screen(eva, "game-running.png");
        }
        // Eva plays (10,10) through (14,10) and Jan answers at (10,11) through (13,11). The break
        // after her fifth move leaves Jan no fifth reply.
        Play(eva, {10 + step, 10});
        if (step == 4) break;
        ASSERT_TRUE(WaitFor([&] { return Game(jan)->Logic().NaTahu(); }, kTurn)) << "reply " << step;
        Play(jan, {10 + step, 11});
    }
    // A side counts as finished once it shows the winning nought at (14,10) and the game is no
    // longer running.
    const auto finished = [&](Client& client) {
        return Game(client)->Logic().Board().FieldStatus(14, 10) == kNought &&
               !Running(Game(client)->Logic().GameState());
    };
    for (Client* client : {&eva, &jan, &onlooker})
        ASSERT_TRUE(WaitFor([&] { return finished(*client); }, kTurn)) << tracker.Log();
    const std::string board = Game(eva)->Logic().Board().GameString();
    EXPECT_EQ(Game(jan)->Logic().Board().GameString(), board);
    EXPECT_EQ(Game(onlooker)->Logic().Board().GameString(), board);
    // 5 noughts and 4 crosses, as traced in the loop above.
    EXPECT_EQ(std::count(board.begin(), board.end(), kNought), 5);
    EXPECT_EQ(std::count(board.begin(), board.end(), kCross), 4);
    EXPECT_EQ(Game(onlooker)->Logic().Board().Marker(), (Cell{14, 10})) << "the last move is marked";
    EXPECT_TRUE(
        Find<QPlainTextEdit>(onlooker, "txtChat")->toPlainText().contains(QStringLiteral("Hodně štěstí")))
        << Find<QPlainTextEdit>(onlooker, "txtChat")->toPlainText().toStdString();
    Screen(onlooker, "game-finished.png");

    // Closing her window gives Eva's seat up and frees its slot.
    Game(eva)->close();
    // Closing frees slot 1 and, through the tracker, empties the noughts seat in Jan's view.
    EXPECT_TRUE(WaitFor([&] { return eva.WindowSlots().GameCount() == 0; }));
    EXPECT_TRUE(WaitFor([&] { return Game(jan)->Logic().Kolecka().empty(); }, kTurn)) << tracker.Log();
    EXPECT_EQ(Find<QLabel>(jan, "lblKolecka")->text(), QStringLiteral("NIKDO"));
}

}  // namespace
}  // namespace dorva
