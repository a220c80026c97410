// The tray icon in the client, offscreen on virtual time: a private message
// while the user is away blinks the envelope, turning to it brings back the
// away picture, and a double click on the icon restores the window only
// once the server has named the user.

#include <gtest/gtest.h>

#include <QSystemTrayIcon>

#include "app/client.h"
#include "tests/support/virtual_client.h"

namespace dorva {
namespace {

class ClientTrayTest : public ::testing::Test {
protected:
    ClientTrayTest() { window.show(); }

    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    test::TempDir folder;
    Client client{test::VirtualClientOptions(folder, sched, transfer)};
    frmH& window = client.Window();
    frmTrays& tray = client.Tray();
};

TEST_F(ClientTrayTest, AMessageWhileAwayBlinksTheEnvelopeUntilTheUserTurnsToIt) {
    window.setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(window.Away());
    EXPECT_EQ(tray.Icon().Current(), TrayPicture::kAway);

    const int slot = client.WindowSlots().ShowChat("Eva", false);
    ASSERT_NE(slot, 0);
    EXPECT_TRUE(tray.Flashing());
    sched.Advance(500);
    EXPECT_EQ(tray.Icon().Current(), TrayPicture::kEnvelope);
    sched.Advance(500);
    EXPECT_EQ(tray.Icon().Current(), TrayPicture::kEmpty);

    client.WindowSlots().Slots().ChatButtonClicked(slot);
    EXPECT_FALSE(tray.Flashing());
    EXPECT_EQ(tray.Icon().Current(), TrayPicture::kAway);

    window.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(tray.Icon().Current(), TrayPicture::kNormal);
}

TEST_F(ClientTrayTest, ADoubleClickRestoresTheWindowOnlyOnceTheUserHasAName) {
    // Away in the tray: minimised and hidden.
    window.setWindowState(Qt::WindowMinimized);
    window.hide();
    emit tray.Entry().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(window.isVisible()) << "nobody on the server yet";

    client.Session().SetUserName("Eva");
    emit tray.Entry().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.Away());
    EXPECT_EQ(tray.Icon().Current(), TrayPicture::kNormal);
}

}  // namespace
}  // namespace dorva
