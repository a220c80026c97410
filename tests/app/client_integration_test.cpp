// The real client object graph (Qt timers, Qt's HTTP transfer, offscreen
// window) against the real tracker on loopback.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QAccessible>

#include "app/client.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "game/widgets/game_list.h"
#include "lobby/widgets/online_list.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"
#include "tests/support/real_client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"

namespace dorva {
namespace {

using test::WaitFor;

// What a screen reader reads from a custom-drawn list: its rows' names.
QStringList AccessibleRowNames(QWidget* list) {
    // Stays empty when the widget has no accessible interface.
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
    if (iface == nullptr) return names;
    for (int i = 0; i < iface->childCount(); ++i) names << iface->child(i)->text(QAccessible::Name);
    return names;
}

// Names travel in Windows-1250; converting them lets them be compared with the names Qt reads out.
QString Utf8Of(const std::string& cp1250) {
    return QString::fromStdString(Cp1250ToUtf8(cp1250));
}

// The tracker is not started in SetUp, because one test must first learn a port and then stop it.
class ClientIntegrationTest : public ::testing::Test {
protected:
    std::unique_ptr<Client> MakeClient() { return MakeClientIn(folder); }
    std::unique_ptr<Client> MakeClientIn(const test::TempDir& programFolder) {
        // One ended flag is shared by every client the fixture makes, and each new client clears
        // it.
        ended = false;
        return std::make_unique<Client>(
            test::RealClientOptions(tracker, programFolder, [this] { ended = true; }));
    }
    static bool Entered(Client& client) { return test::Entered(client); }
    // The tracker and two clients, each in a program folder of its own, both
    // entered (a failed entry fails the test at the caller's ASSERT).
    void StartTwoClients() {
        tracker.Start();
        first = MakeClient();
        first->Start({});
        // An ASSERT here returns only from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(WaitFor([&] { return Entered(*first); }, 15000)) << tracker.Log();
        second = MakeClientIn(otherFolder);
        second->Start({});
        ASSERT_TRUE(WaitFor([&] { return Entered(*second); }, 15000)) << tracker.Log();
    }

    test::TrackerProcess tracker;
    test::TempDir folder;
    test::TempDir otherFolder;
    bool ended = false;
    std::unique_ptr<Client> first, second;
};

TEST_F(ClientIntegrationTest, NewGuestEntersReturnsAsTheSameGuestAndSaysGoodbye) {
    tracker.Start();
    auto client = MakeClient();
    client->Start({});
    ASSERT_TRUE(WaitFor([&] { return Entered(*client); }, 15000)) << tracker.Log();

    const std::string guest = client->Session().GetUserName();
    // rfind at position 0 returning 0 means the name starts with "guest_".
    EXPECT_EQ(guest.rfind("guest_", 0), 0u) << guest;
    EXPECT_EQ(client->Session().GetUserType(), "HOST");
    const std::string guestData = client->Settings().DbRead("GuestData");
    // The saved guest data, name and GHS, is what lets the next start enter as the same guest.
    EXPECT_EQ(GetTag(guestData, "GNM"), guest);
    EXPECT_NE(GetTag(guestData, "GHS"), "");
    const frmHProbe::Controls& c = frmHProbe(client->Window()).Widgets();
    EXPECT_FALSE(c.pctInfo->isHidden());
    EXPECT_FALSE(c.pctPanel->isHidden());
    EXPECT_FALSE(c.pctLogin->isHidden());  // a guest is offered the sign-in
    EXPECT_TRUE(c.lblUNm->text().startsWith(QString::fromStdString(guest)));

    client->Window().close();
    ASSERT_TRUE(WaitFor([&] { return ended; }, 15000));
    // ExchangeText keeps the last command and its reply, so this VTD must have come in the last
    // exchange before the end.
    EXPECT_NE(client->Executor().ExchangeText().find("<VTD>ODCHOD</VTD>"), std::string::npos)
        << client->Executor().ExchangeText();
    client.reset();

    // Same folder as before, so the saved guest data is found.
    auto again = MakeClient();
    again->Start({});
    ASSERT_TRUE(WaitFor([&] { return Entered(*again); }, 15000));
    EXPECT_EQ(again->Session().GetUserName(), guest);
}

TEST_F(ClientIntegrationTest, NewGameBoxOpensTheCreatedGameInItsSlot) {
    tracker.Start();
    auto client = MakeClient();
    client->Start({});
    ASSERT_TRUE(WaitFor([&] { return Entered(*client); }, 15000)) << tracker.Log();
    const frmHProbe::Controls& c = frmHProbe(client->Window()).Widgets();

    c.txtNewGame->setText(QStringLiteral("  Moje hra "));
    c.cmdCreate->click();
    // The box is normalised at the click, before any reply: the outer spaces go and the inner one
    // becomes "_". The button stays off while the request is out.
    EXPECT_EQ(c.txtNewGame->text(), QStringLiteral("Moje_hra"));
    EXPECT_FALSE(c.cmdCreate->isEnabled());
    WindowSlotsWidgets& windows = client->WindowSlots();
    ASSERT_TRUE(WaitFor([&] { return windows.GameCount() == 1; }, 15000)) << tracker.Log();
    ASSERT_NE(windows.GameForm(1), nullptr);
    EXPECT_FALSE(windows.GameForm(1)->GameID().empty());
    // A successful creation empties the box and enables the button again.
    EXPECT_TRUE(c.txtNewGame->text().isEmpty());
    EXPECT_TRUE(c.cmdCreate->isEnabled());
    EXPECT_FALSE(c.pctGames->isHidden());

    // The same name again is refused; the box comes back for another.
    c.txtNewGame->setText(QStringLiteral("Moje hra"));
    c.cmdCreate->click();
    // The button coming back on is the sign that the reply arrived.
    ASSERT_TRUE(WaitFor([&] { return c.cmdCreate->isEnabled(); }, 15000));
    EXPECT_EQ(c.lblError->text(), QStringLiteral("Hra už existuje, zvolte jiný název"));
    EXPECT_EQ(windows.GameCount(), 1);
}

TEST_F(ClientIntegrationTest, EntersOnceTheServerComesBack) {
    tracker.Start();
    // Starting once yields a free port. The tracker is then restarted on that same port, so the
    // client's address stays valid.
    const unsigned short port = tracker.Port();
    tracker.Stop();
    tracker.Arguments() = {"--listen", "127.0.0.1:" + std::to_string(port)};

    auto client = MakeClient();
    client->Start({});
    const QLabel& error = *frmHProbe(client->Window()).Widgets().lblError;
    // Failed entries repeat until this message shows.
    ASSERT_TRUE(
        WaitFor([&] { return error.text().contains(QStringLiteral("pokusí připojit znovu")); }, 30000));
    EXPECT_FALSE(Entered(*client));

    tracker.Start();
    ASSERT_EQ(tracker.Port(), port);
    // The reconnection tries again 13 s after the failure.
    ASSERT_TRUE(WaitFor([&] { return Entered(*client); }, 30000)) << tracker.Log();
    EXPECT_FALSE(frmHProbe(client->Window()).Widgets().pctPanel->isHidden());
}

TEST_F(ClientIntegrationTest, ASecondClientAppearsInThePlayersList) {
    ASSERT_NO_FATAL_FAILURE(StartTwoClients());
    const std::string secondName = second->Session().GetUserName();

    // The lobby refreshes every 6 to 20 s; the list takes the new player then.
    const auto* list = first->Window().findChild<OnlineList*>();
    ASSERT_NE(list, nullptr);
    // FindRow returns 0 when the player is not in the list.
    ASSERT_TRUE(WaitFor([&] { return list->Model().FindRow(secondName) != 0; }, 60000)) << list->OlListText();

    // A screen reader finds both players by name.
    const QStringList names = AccessibleRowNames(const_cast<OnlineList*>(list));
    EXPECT_TRUE(names.contains(Utf8Of(secondName))) << names.join(u',').toStdString();
    EXPECT_TRUE(names.contains(Utf8Of(first->Session().GetUserName())));
}

TEST_F(ClientIntegrationTest, AGameCreatedByOneClientIsListedByBoth) {
    ASSERT_NO_FATAL_FAILURE(StartTwoClients());
    Client& creator = *first;
    const frmHProbe::Controls& c = frmHProbe(creator.Window()).Widgets();
    c.txtNewGame->setText(QStringLiteral("Spolecna hra"));
    c.cmdCreate->click();
    WindowSlotsWidgets& windows = creator.WindowSlots();
    ASSERT_TRUE(WaitFor([&] { return windows.GameCount() == 1; }, 15000)) << tracker.Log();
    const std::string gameId = windows.GameForm(1)->GameID();
    ASSERT_FALSE(gameId.empty());

    // Each lobby takes the new list at its next refresh (6 to 20 s apart);
    // the row is found by the game's identity, then by the name read aloud.
    const auto listedIn = [&](Client& client) -> const GameRow* {
        const auto* list = client.Window().findChild<GameList*>();
        if (list == nullptr) return nullptr;
        const GameListModel& model = list->Model();
        for (int i = 0; i < model.ShownCount(); ++i) {
            if (model.Rows()[static_cast<std::size_t>(i)].id == gameId)
                return &model.Rows()[static_cast<std::size_t>(i)];
        }
        return nullptr;
    };
    for (Client* client : {first.get(), second.get()}) {
        SCOPED_TRACE(client == first.get() ? "creator" : "other");
        ASSERT_TRUE(WaitFor([&] { return listedIn(*client) != nullptr; }, 60000)) << tracker.Log();
        EXPECT_EQ(listedIn(*client)->name, "Spolecna_hra");
        const QStringList names = AccessibleRowNames(client->Window().findChild<GameList*>());
        // RowText gives the row in Windows-1250, which is converted before it is compared with the
        // names that are read aloud.
        EXPECT_TRUE(names.contains(Utf8Of(RowText(*listedIn(*client))))) << names.join(u'|').toStdString();
        // Exactly one row starts with the name, so the game is not listed twice.
        EXPECT_EQ(names.filter(QStringLiteral("Spolecna_hra, ")).size(), 1) << names.join(u'|').toStdString();
    }
}

}  // namespace
}  // namespace dorva
