// The pop-up note's window offscreen: its kind of window, its size from its
// texts, its outline and what a screen reader finds in it.

#include "notify/widgets/frm_tool_tip.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include "tests/support/manual_scheduler.h"

namespace dorva {
namespace {

// The caption is set before each test and is the text of the title label.
const QString kCaption = QStringLiteral("Dorvalky Redure 2.4.3");

class FrmToolTipTest : public ::testing::Test {
protected:
    FrmToolTipTest() { note.SetCaption(kCaption); }

    // Finds a label by its object name, or gives nullptr if no child has that name.
    QLabel* Label(const char* name) const { return note.findChild<QLabel*>(QString::fromLatin1(name)); }

    // The scheduler the note runs its timers on. It is declared before the note, which takes it.
    test::ManualScheduler time;
    frmToolTip note{time};
};

TEST_F(FrmToolTipTest, ABorderlessTopmostWindowThatTakesNoFocusAndStartsHidden) {
    EXPECT_EQ(note.windowType(), Qt::ToolTip);
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(note.testAttribute(Qt::WA_ShowWithoutActivating));
    // Setting a text only resizes the note and leaves it hidden.
    note.SetMessage(QStringLiteral("  Uživatelé: Eva\r\n   ONLINE mód"));
    EXPECT_FALSE(note.isVisible()) << "a new text shows nothing";
}

TEST_F(FrmToolTipTest, SizedToItsTexts) {
    // A one-character message lets the title set the width: at least the bold caption plus 16.
    note.SetMessage(QStringLiteral("x"));
    const QSize titleOnly = note.size();
    const QFontMetrics bold(Label("lblTitle")->font());
    EXPECT_GE(titleOnly.width(), bold.horizontalAdvance(kCaption) + 16) << "the title and its spaces";

    // This message is wider than the title, so the note grows to the text plus 8, with at most 4
    // to spare. Its height holds the 18 above the message, two plain lines and 4 more.
    const QString names =
        QStringLiteral("  Uživatelé: Adam, Božena, Cyril, Dana, Emil, František, Gabriela, Hugo");
    note.SetMessage(names + QStringLiteral("\r\n   ONLINE mód"));
    const QFontMetrics plain(Label("lblMsg")->font());
    EXPECT_GT(note.width(), titleOnly.width()) << "a long message widens the note";
    EXPECT_GE(note.width(), plain.horizontalAdvance(names) + 8);
    EXPECT_LE(note.width(), plain.horizontalAdvance(names) + 8 + 4) << "and no wider than it needs";
    EXPECT_GE(note.height(), 18 + 2 * plain.lineSpacing() + 4) << "two lines below the title";

    // The size is worked out again on each message, so a short one brings the width back to the
    // title's.
    note.SetMessage(QStringLiteral("  Uživatelé: Eva"));
    EXPECT_EQ(note.width(), titleOnly.width()) << "a short one leaves it as wide as the title needs";
    EXPECT_LT(note.height(), 18 + 2 * plain.lineSpacing());
}

TEST_F(FrmToolTipTest, ShowsTheMessageAsItStands) {
    // The \r\n becomes \n. The plain-text format keeps "&" and anything like markup shown as
    // written.
    note.SetMessage(QStringLiteral("  Uživatelé: Tom & Jerry\r\n   AWAY mód"));
    EXPECT_EQ(note.Message(), QStringLiteral("  Uživatelé: Tom & Jerry\n   AWAY mód"));
    EXPECT_EQ(Label("lblMsg")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Label("lblTitle")->text(), kCaption);
}

// A one-pixel outline in the tooltip text colour, with the tooltip base colour just inside it.
TEST_F(FrmToolTipTest, DrawsItsOutlineOnTheTooltipColour) {
    note.SetMessage(QStringLiteral("  Uživatelé: Eva\r\n   ONLINE mód"));
    const QImage image = note.grab().toImage();
    const QColor ink = note.palette().color(QPalette::ToolTipText);
    const QColor paper = note.palette().color(QPalette::ToolTipBase);
    EXPECT_EQ(image.pixelColor(0, 0), ink);
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), ink);
    EXPECT_EQ(image.pixelColor(1, image.height() - 2), paper);
}

// A screen reader gets the caption as the window's name and finds both texts, the message with \n,
// among its children.
TEST_F(FrmToolTipTest, AScreenReaderFindsItsNameAndTexts) {
    note.SetMessage(QStringLiteral("  Uživatelé: Eva\r\n   ONLINE mód"));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&note);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->text(QAccessible::Name), kCaption);
    QStringList texts;
    for (int i = 0; i < window->childCount(); ++i) texts << window->child(i)->text(QAccessible::Name);
    EXPECT_TRUE(texts.contains(kCaption));
    EXPECT_TRUE(texts.contains(QStringLiteral("  Uživatelé: Eva\n   ONLINE mód")));
}

}  // namespace
}  // namespace dorva
