// The tray icon's widget offscreen on virtual time: the port's calls reach
// the icon's pictures, the note and the icon's tooltip, and a double click
// on the icon brings the window back once a user name is known.

#include "notify/widgets/frm_trays.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSystemTrayIcon>

#include "notify/widgets/tray_pictures.h"
#include "tests/support/manual_scheduler.h"

namespace dorva {
namespace {

// Both overloads render to ARGB32, so an icon and a picture compare pixel by pixel whatever format
// each started in.
QImage Face(const QIcon& icon) {
    return icon.pixmap(kTrayPictureSize, kTrayPictureSize).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Face(TrayPicture picture) {
    return TrayPixmap(picture).toImage().convertToFormat(QImage::Format_ARGB32);
}

class FrmTraysTest : public ::testing::Test {
protected:
    test::ManualScheduler time;
    bool userKnown = false;
    int restored = 0;
    // The tray gets the virtual clock, a check on userKnown standing for a known user name, and a
    // restore hook that counts calls.
    frmTrays tray{time, [this] { return userKnown; }, [this] { ++restored; }};
};

TEST_F(FrmTraysTest, TheIconBlinksAndComesBackAway) {
    // A new tray shows the normal picture. Once away is set and blinking starts, each 500 swaps
    // envelope and blank, and stopping shows away again.
    EXPECT_EQ(Face(tray.Entry().icon()), Face(TrayPicture::kNormal));
    tray.SetIcon(TrayPicture::kAway);
    tray.Flash(true);
    EXPECT_TRUE(tray.Flashing());
    time.Advance(500);
    EXPECT_EQ(Face(tray.Entry().icon()), Face(TrayPicture::kEnvelope));
    time.Advance(500);
    EXPECT_EQ(Face(tray.Entry().icon()), Face(TrayPicture::kEmpty));
    tray.Flash(false);
    EXPECT_FALSE(tray.Flashing());
    EXPECT_EQ(Face(tray.Entry().icon()), Face(TrayPicture::kAway));
}

TEST_F(FrmTraysTest, TheNoteAndTheIconsTooltipSayTheSame) {
    // The icon's tooltip joins the caption and the message lines with their leading spaces dropped
    // and \n between them.
    tray.SetNoteCaption(QStringLiteral("Dorvalky Redure 2.4.3"));
    tray.SetTitle(QStringLiteral("  Uživatelé: Eva, Petr\r\n   AWAY mód"));
    EXPECT_EQ(tray.ToolTip().Message(), QStringLiteral("  Uživatelé: Eva, Petr\n   AWAY mód"));
    EXPECT_EQ(tray.Entry().toolTip(),
              QStringLiteral("Dorvalky Redure 2.4.3\nUživatelé: Eva, Petr\nAWAY mód"));
}

TEST_F(FrmTraysTest, ShownItWatchesThePointerAndTakenAwayItHidesItsNote) {
    // AddTray starts the pointer watch. ClearTray stops it and hides both the open note and the
    // icon.
    tray.AddTray();
    EXPECT_TRUE(tray.Hover().tmrWatch().Enabled());
    tray.ToolTip().Note().Show();
    tray.ClearTray();
    EXPECT_FALSE(tray.Hover().tmrWatch().Enabled());
    EXPECT_FALSE(tray.ToolTip().isVisible());
    EXPECT_FALSE(tray.Entry().isVisible());
}

TEST_F(FrmTraysTest, ADoubleClickRestoresTheWindowOnceAUserNameIsKnown) {
    // A double click restores nothing until a user name is known, and a single click restores
    // nothing even then.
    emit tray.Entry().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(restored, 0) << "before the entry";
    userKnown = true;
    emit tray.Entry().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(restored, 0) << "a single click";
    emit tray.Entry().activated(QSystemTrayIcon::DoubleClick);
    EXPECT_EQ(restored, 1);
}

}  // namespace
}  // namespace dorva
