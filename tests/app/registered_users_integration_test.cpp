// The running client against the real tracker with registered users: the
// rankings after six finished games (the top-100 panel and the best three),
// and the send-to dialog that downloads the directory of their names.

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/client.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "lobby/win_rate.h"
#include "serverlink/ports/window_text.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"
#include "tests/tracker/integration/game_play.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva {
namespace {

using test::WaitFor;

class RegisteredUsersTest : public ::testing::Test {
protected:
    void SetUp() override { tracker.Start(); }

    // Registers a new account through a fresh protocol client and signs it in, checking that the
    // replies' CO tags read OK, REGOK and OK. It uses EXPECT rather than ASSERT because
    // googletest's fatal assertions need a void function. A failed step is recorded, but the
    // client is still returned.
    test::TrackerClient Registered(const std::string& name, const std::string& password) {
        test::TrackerClient client(tracker);
        EXPECT_EQ(GetTag(client.Enter(), "CO"), "OK");
        EXPECT_EQ(GetTag(client.Register(name, password), "CO"), "REGOK");
        EXPECT_EQ(GetTag(client.SignIn(name, password), "CO"), "OK");
        return client;
    }

    // Eva (noughts) wins five of six boards against Jeník.
    void SixGames() {
        test::TrackerClient eva = Registered("Eva", "evino-heslo");
        // The name goes through Utf8ToCp1250 before it is sent, so the account is stored in the
        // Windows-1250 bytes that the rankings compare against later.
        test::TrackerClient jenik = Registered(Utf8ToCp1250("Jeník"), "jenikovo");
        // The reply's GAMEID names the created game, and both players' windows follow it.
        const std::string created = eva.Send("CGAME", MakeTag("NAZEV", "Turnaj"));
        ASSERT_EQ(GetTag(created, "CO"), "OK") << created;
        test::GameWindow evaWindow(GetTag(created, "GAMEID"), 1);
        test::GameWindow jenikWindow(evaWindow.gameId, 1);
        test::Player noughts{eva, evaWindow};
        test::Player crosses{jenik, jenikWindow};
        // The seats are taken once, before the first board. Noughts takes O and crosses takes X,
        // and both keep them for all six boards.
        noughts.Poll(test::GameActions::Seat("O"));
        crosses.Poll(test::GameActions::Seat("X"));
        for (int game = 1; game <= 6; ++game) {
            test::StartBoard(noughts, crosses);
            // PlayToFive gets false only for game 4. That is the one board Eva does not win, which
            // gives the 5/6 and 1/6 records the top-100 test expects.
            const std::string last = test::PlayToFive(noughts, crosses, game != 4);
            // The board's last reply must carry '3' as the third character of QREF. On failure the
            // message shows the game number and the raw reply.
            ASSERT_EQ(GetTag(last, "QREF")[2], '3') << "game " << game << ": " << last;
        }
        // The ratings are read back from the tracker's USC tag after all six games, so the
        // expected rows use the tracker's own figures instead of recomputing them.
        evaRating = GetTag(eva.Send("REFRESH"), "USC");
        jenikRating = GetTag(jenik.Send("REFRESH"), "USC");
    }

    // The client keeps its files in the fixture's temporary folder and talks to the fixture's
    // tracker. The empty endProgram callback means a request to end the program does nothing
    // during a test.
    std::unique_ptr<Client> MakeClient() {
        ClientOptions options;
        options.programFolder = folder.Path();
        options.serverUrl = tracker.BaseUrl() + "/tracker.php";
        options.endProgram = [] {};
        return std::make_unique<Client>(std::move(options));
    }

    // Formats a win rate with the system locale's decimal separator, as the client shows it. A
    // comma locale gives ',' and any other separator gives '.'.
    static std::string Rate(long long won, long long played) {
        const QString point = QLocale::system().decimalPoint();
        return WinRateText(won, played, point == QStringLiteral(",") ? ',' : '.');
    }

    test::TrackerProcess tracker;
    test::TempDir folder;
    // These stay empty until SixGames runs, so only a test that calls it can build the expected
    // rows.
    std::string evaRating, jenikRating;
};

TEST_F(RegisteredUsersTest, TopHundredAfterSixFinishedGames) {
    ASSERT_NO_FATAL_FAILURE(SixGames());
    auto client = MakeClient();
    client->Start({});
    // A non-empty user name means the client has finished entering. The tracker's log is printed
    // if that takes more than 15 s.
    ASSERT_TRUE(WaitFor([&] { return !client->Session().GetUserName().empty(); }, 15000)) << tracker.Log();

    frmH& window = client->Window();
    const frmHProbe::Controls& c = frmHProbe(window).Widgets();
    // The window is set to its design size before it is shown, so the layout and any screenshot
    // match the intended geometry.
    window.resize(frmH::kDesignWidth, frmH::kDesignHeight);
    window.show();
    // Before the top 100 are asked for, the stats picture is hidden and the list holds only the
    // loading line.
    ASSERT_TRUE(c.pctStats->isHidden());
    EXPECT_EQ(c.lstStats->item(0)->text(), QStringLiteral("Načítám 100 nejlepších hráčů..."));

    c.mnuTop100->trigger();
    // Each row reads name::rating::rate% (won/played). For example, Eva's row ends with Rate(5, 6)
    // followed by "% (5/6)".
    const std::string eva = "Eva::" + evaRating + "::" + Rate(5, 6) + "% (5/6)";
    const std::string jenik = Utf8ToCp1250("Jeník") + "::" + jenikRating + "::" + Rate(1, 6) + "% (1/6)";
    // Exactly two rows are expected, because only the two registered players have finished games.
    ASSERT_TRUE(WaitFor([&] { return c.lstStats->count() == 2; }, 15000)) << tracker.Log();
    // The rank is prefixed as a three-digit number with a dot, so the first place reads "001. ".
    EXPECT_EQ(c.lstStats->item(0)->text(), ToQString("001. " + eva));
    EXPECT_EQ(c.lstStats->item(1)->text(), ToQString("002. " + jenik));
    EXPECT_EQ(client->Session().GetTop100().empty(), false);
    // The picture's size changes over time, so the test waits for its final value instead of
    // checking it once.
    EXPECT_TRUE(WaitFor([&] { return c.pctStats->Size() == 181; }, 10000));

    // The best three come with the lobby's refresh; the third place is empty.
    EXPECT_TRUE(WaitFor([&] { return c.lblPlace[1]->text() == ToQString(eva); }, 30000));
    EXPECT_EQ(c.lblPlace[2]->text(), ToQString(jenik));
    // An empty place keeps the separators, with an empty name and rating and a 0% (0/0) record.
    EXPECT_EQ(c.lblPlace[3]->text(), QStringLiteral("::::0% (0/0)"));

    // The screenshot is written only when DORVA_SCREEN_DIR is set. The assertions do not depend on
    // it.
    if (const char* out = std::getenv("DORVA_SCREEN_DIR")) {
        // The status bar slid in at the entry and may still be growing.
        ASSERT_TRUE(WaitFor([&] { return !frmHProbe(window).Sliding(); }, 5000));
        window.grab().save(QDir(QString::fromUtf8(out)).filePath(QStringLiteral("top100.png")));
    }
}

TEST_F(RegisteredUsersTest, SendToDialogDownloadsTheMissingNames) {
    // Both leave again: names in the players list would reach the directory
    // without the download this test is about.
    for (const auto& [name, password] : {std::pair{"Eva", "evino-heslo"}, {"Jan", "janovo-heslo"}})
        Registered(name, password).Send("ODCHOD");
    auto client = MakeClient();
    client->Start({});
    // Waiting for the entry matters here: the entry reply is what brings the server's user count
    // used below.
    ASSERT_TRUE(WaitFor([&] { return !client->Session().GetUserName().empty(); }, 15000)) << tracker.Log();

    // The entry reply asked for the count: two names short.
    frmSend& dialog = client->SendDialog();
    // The server counts two users while the local directory holds none. That difference is what
    // shows the warning and enables the download link.
    ASSERT_TRUE(WaitFor([&] { return dialog.lblUC()->text() == QStringLiteral("2"); }, 15000));
    EXPECT_EQ(dialog.lblUDwn()->text(), QStringLiteral("0"));
    EXPECT_FALSE(dialog.lblUA()->isHidden());
    EXPECT_TRUE(dialog.lblDown()->isEnabled());

    frmHProbe(client->Window()).Widgets().mnuSend->trigger();
    EXPECT_TRUE(dialog.isVisible());
    // Emitting the label's Clicked signal stands for a press on the download link.
    emit dialog.lblDown()->Clicked();
    ASSERT_TRUE(WaitFor([&] { return dialog.cmbUser()->count() == 2; }, 15000));
    // Once the local count matches the server's, the warning hides and the link is disabled.
    EXPECT_TRUE(WaitFor([&] { return dialog.lblUA()->isHidden() && !dialog.lblDown()->isEnabled(); }));
    EXPECT_EQ(dialog.cmbUser()->itemText(0), QStringLiteral("Eva"));
    EXPECT_EQ(dialog.cmbUser()->itemText(1), QStringLiteral("Jan"));
    EXPECT_EQ(dialog.lblUDwn()->text(), QStringLiteral("2"));
    // The downloaded names are stored in users.dat in the program folder as a run of >name<
    // entries, with the total kept beside them.
    const std::string file = folder.File("users.dat");
    EXPECT_EQ(client->Settings().DbRead(setting::kKnownUsers, {}, file), ">Eva<>Jan<");
    EXPECT_EQ(client->Settings().DbRead(setting::kUsersTotal, {}, file), "2");

    // The main window's close hides the dialog.
    client->Window().close();
    EXPECT_TRUE(dialog.isHidden());
}

}  // namespace
}  // namespace dorva
