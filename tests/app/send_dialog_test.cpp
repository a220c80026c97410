// The send-to dialog offscreen: its box filled from the directory on virtual
// time, sorted and without the user's own name; a picked name opens a forced
// chat; closing only hides it; the main window's close hides it too.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <string>

#include "foundations/db_file.h"
#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "lobby/user_directory.h"
#include "lobby/widgets/frm_send.h"
#include "serverlink/task_queue.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/queued_requests.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_directory_fixture.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

// The fixture provides the store, the directory file, the directory, the queue, the session and
// the virtual clock. The dialog is built on that directory and on fake window slots that record
// each call in log.
class SendDialogTest : public ::testing::Test, protected UserDirectoryFixture {
protected:
    // The own name is set before the directory loads. The stored list holds six names in >name<
    // form, including "Eva". The test treats a false return from DbWrite as a successful write.
    SendDialogTest() {
        session.userName = "Eva";
        const std::string all = ">\x8A\xE1rka<>petr<>Eva<>Adam<>zuzana<>Bohdan<";
        EXPECT_FALSE(store.DbWrite(setting::kKnownUsers, all, file));
        directory.LoadUserDirectory();
    }

    // Returns the combo box's item texts in display order.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (int i = 0; i < dialog.cmbUser()->count(); ++i)
            texts.push_back(dialog.cmbUser()->itemText(i).toStdString());
        return texts;
    }

    // log, then windowSlots, then dialog: members are initialised in declaration order, and each
    // one uses the one before it.
    PortLog log;
    FakeWindowSlots windowSlots{log};
    frmSend dialog{directory, windowSlots};
};

TEST_F(SendDialogTest, FillsSortedWithoutTheOwnNameAndPicksAName) {
    // The box is filled on a virtual-time tick, so it stays empty until the clock advances.
    time.Advance(10);
    // The own name is left out, and the names are sorted without regard to case ("petr" comes
    // between "Bohdan" and the names after it).
    EXPECT_THAT(BoxTexts(), ElementsAre("Adam", "Bohdan", "petr", "Šárka", "zuzana"));
    // lblUDwn counts all six known names, including the user's own name, which the box leaves out.
    EXPECT_EQ(dialog.lblUDwn()->text(), QStringLiteral("6"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Vyberte, komu poslat zprávu..."));
    EXPECT_FALSE(dialog.cmbUser()->isEditable());

    dialog.Open();
    // Index 3 refers to the sorted order, so the pick is the fourth entry.
    dialog.cmbUser()->setCurrentIndex(3);
    dialog.cmdSel()->click();
    EXPECT_THAT(log.entries, ElementsAre("ShowChat:forced:Šárka"));
    // Picking a name opens the chat and leaves the dialog open.
    EXPECT_TRUE(dialog.isVisible());
    // Enter presses "Vybrat" too.
    dialog.cmbUser()->setCurrentIndex(0);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &enter);
    EXPECT_EQ(log.entries.back(), "ShowChat:forced:Adam");
    // The only request queued is GETUC. Picking names adds nothing to the queue.
    EXPECT_THAT(QueuedNames(queue), ElementsAre("GETUC"));
}

// An empty store and a directory file that does not exist give an empty box. Pressing "Vybrat"
// then logs no call.
TEST_F(SendDialogTest, AnEmptyBoxPicksNobody) {
    DbStore emptyStore{PathJoin(folder.Path(), "other.ddb")};
    UserDirectory empty{emptyStore, PathJoin(folder.Path(), "none.dat"), queue, session, time};
    frmSend nobody{empty, windowSlots};
    time.Advance(10);
    ASSERT_EQ(nobody.cmbUser()->count(), 0);
    nobody.cmdSel()->click();
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(SendDialogTest, WarningAndLinkFollowTheCounts) {
    time.Advance(10);
    // With no server count set, the local count is not behind, so there is no warning and no link.
    EXPECT_TRUE(dialog.lblUA()->isHidden());
    EXPECT_FALSE(dialog.lblDown()->isEnabled());
    // 120 is more than the six known names, which brings up the warning and enables the link.
    directory.SetServerUserCount(120);
    EXPECT_EQ(dialog.lblUC()->text(), QStringLiteral("120"));
    EXPECT_FALSE(dialog.lblUA()->isHidden());
    EXPECT_TRUE(dialog.lblDown()->isEnabled());
    EXPECT_EQ(dialog.lblUA()->text(), QStringLiteral("Váš seznam uživatelů není aktuální!"));
    // The warning keeps its place, so the fixed-size dialog clips nothing.
    EXPECT_LE(dialog.lblUA()->geometry().bottom(), dialog.height());
    EXPECT_GE(dialog.width(), frmSend::kDesignWidth);
    EXPECT_GE(dialog.height(), frmSend::kDesignHeight);
}

TEST_F(SendDialogTest, ClosingWhileShownOnlyHidesAndTheMainWindowsCloseHidesIt) {
    QWidget mainWindow;
    frmSend child{directory, windowSlots, &mainWindow};
    // frmIfClosed ties the main window's close to hiding the child dialog.
    new frmIfClosed(mainWindow, child);
    mainWindow.show();
    child.Open();
    ASSERT_TRUE(child.isVisible());
    // While the dialog is shown, close is refused (it returns false) and the dialog is only
    // hidden.
    EXPECT_FALSE(child.close());
    EXPECT_TRUE(child.isHidden());

    child.Open();
    ASSERT_TRUE(child.isVisible());
    mainWindow.close();
    EXPECT_TRUE(child.isHidden());
    // Hidden, it closes normally.
    EXPECT_TRUE(child.close());
}

TEST_F(SendDialogTest, RendersItsControls) {
    time.Advance(10);
    directory.SetServerUserCount(120);
    dialog.show();
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (const char* out = std::getenv("DORVA_SCREEN_DIR"))
        image.save(QDir(QString::fromUtf8(out)).filePath(QStringLiteral("send_to.png")));
    // The grabbed image is the widget's size times the device pixel ratio.
    EXPECT_EQ(image.size(), dialog.size() * dialog.devicePixelRatio());
}

}  // namespace
}  // namespace dorva::test
