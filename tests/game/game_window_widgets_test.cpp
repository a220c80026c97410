// The game window's widgets offscreen: the status box, the game chat and the
// panel that lays them out around the board. Controls are found by their
// names in the game window's own words (`cmdSelKol`, `txtMyMsg`).

#include "game/widgets/game_window_widgets.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <vector>

#include "game/widgets/board_view.h"
#include "game/widgets/game_chat_area.h"
#include "game/widgets/game_status_box.h"

namespace dorva {
namespace {

// Find uses a non-fatal EXPECT rather than an ASSERT because gtest's fatal assertions can only be
// used in functions returning void. A missing control is reported with its name before the null
// pointer goes back to the caller.
template <typename T>
T* Find(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Each test gets a fresh GameStatusBox that has no parent and is never shown.
class GameStatusBoxTest : public ::testing::Test {
protected:
    GameStatusBox box;
};

// The box is never shown, so isHidden is the only check that tells the controls apart here:
// isVisible would be false for every child, while isHidden is true only for a child hidden
// explicitly.
TEST_F(GameStatusBoxTest, StartsWithTheLoadingLineAndEveryButtonHidden) {
    EXPECT_EQ(box.width(), 195);
    EXPECT_EQ(Find<QLabel>(box, "lblGSt")->text(), QStringLiteral("Načítání ze serveru..."));
    EXPECT_EQ(Find<QPushButton>(box, "cmdSelKol")->text(), QStringLiteral("Vybrat"));
    EXPECT_EQ(Find<QPushButton>(box, "cmdSelKri")->text(), QStringLiteral("Vybrat"));
    EXPECT_EQ(Find<QPushButton>(box, "cmdGetUp")->text(), QStringLiteral("Uvolnit"));
    EXPECT_EQ(Find<QCheckBox>(box, "ckSG")->text(), QStringLiteral("Chci začít hrát"));
    for (const char* name : {"cmdSelKol", "cmdSelKri", "cmdGetUp", "ckSG", "pctTimeOut", "lblTO"})
        EXPECT_TRUE(Find<QWidget>(box, name)->isHidden()) << name;
    // The time-limit control is a 12×12 clickable picture, so it is looked up as the
    // QAbstractButton base rather than as a push button.
    auto* clock = Find<QAbstractButton>(box, "pctTimeOut");
    EXPECT_EQ(clock->size(), QSize(12, 12));
    EXPECT_EQ(clock->toolTip(), QStringLiteral("Dát soupeři limit na provedení tahu"));
    EXPECT_EQ(clock->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(box.palette().color(QPalette::Window), QColor(192, 192, 192));
    EXPECT_EQ(Find<QLabel>(box, "lblKolecka")->palette().color(QPalette::Window), QColor(224, 224, 224));
}

// Each signal appends one word to heard. The expected vector checks both that each click reaches
// its own signal and that the signals arrive in click order.
TEST_F(GameStatusBoxTest, ClicksAreReportedAndNothingIsDecidedHere) {
    std::vector<std::string> heard;
    QObject::connect(&box, &GameStatusBox::SelectClicked, &box,
                     [&](Seat s) { heard.push_back(s == Seat::kNoughts ? "select O" : "select X"); });
    QObject::connect(&box, &GameStatusBox::GetUpClicked, &box, [&] { heard.push_back("get up"); });
    QObject::connect(&box, &GameStatusBox::StartToggled, &box,
                     [&](bool on) { heard.push_back(on ? "start" : "no start"); });
    QObject::connect(&box, &GameStatusBox::TimeLimitClicked, &box, [&] { heard.push_back("limit"); });
    // Every control is shown first, the way the game window would show it before the player can
    // click it.
    box.ShowSelect(Seat::kNoughts, true);
    box.ShowSelect(Seat::kCrosses, true);
    box.ShowGetUp(true);
    // From the cases in this test, the three flags act as shown, enabled and ticked: {true, true,
    // false} gives an unticked box the player can use, and {true, false, true} gives a ticked box
    // the player cannot change.
    box.SetStartBox({true, true, false});
    box.ShowTimeLimitPicture(true);

    Find<QPushButton>(box, "cmdSelKol")->click();
    Find<QPushButton>(box, "cmdSelKri")->click();
    Find<QPushButton>(box, "cmdGetUp")->click();
    Find<QCheckBox>(box, "ckSG")->click();
    Find<QAbstractButton>(box, "pctTimeOut")->click();
    EXPECT_EQ(heard, (std::vector<std::string>{"select O", "select X", "get up", "start", "limit"}));
    // A click only emits a signal. The select button stays where it is, and hiding it is left to
    // whoever listens.
    EXPECT_FALSE(Find<QWidget>(box, "cmdSelKol")->isHidden()) << "the game window hides it";

    // The logic's own tick is not news to it.
    heard.clear();
    // Neither call emits StartToggled, even the one that ticks the box. A state set by the logic
    // must not come back to it as a decision by the player.
    box.SetStartBox({true, false, false});
    box.SetStartBox({true, false, true});
    EXPECT_TRUE(heard.empty());
    auto* check = Find<QCheckBox>(box, "ckSG");
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(check->isEnabled());
    // Empty braces give all three flags false, so the box is hidden and unticked as well.
    box.SetStartBox({});
    EXPECT_TRUE(check->isHidden());
    EXPECT_FALSE(check->isChecked());
}

// A screen reader ticks a check box through its toggle action, which Qt
// carries out with QAbstractButton::toggle(): no click, yet the player agreed.
TEST_F(GameStatusBoxTest, TheStartBoxTickedByAReaderIsReported) {
    std::vector<bool> heard;
    QObject::connect(&box, &GameStatusBox::StartToggled, &box, [&](bool on) { heard.push_back(on); });
    box.SetStartBox({true, true, false});
    QAccessibleInterface* check = QAccessible::queryAccessibleInterface(Find<QCheckBox>(box, "ckSG"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(check->actionInterface(), nullptr);
    // Two toggles must give exactly true and then false, one report for each change of state, with
    // no click event involved.
    check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(GameStatusBoxTest, StateLineSeatsAndTheGetUpRow) {
    // The third argument sets bold. The second call, with false, shows that it also clears bold
    // and does not only set it.
    box.SetStateLine(QStringLiteral("Jste na tahu"), Colour{0, 128, 0}, true);
    auto* line = Find<QLabel>(box, "lblGSt");
    EXPECT_EQ(line->text(), QStringLiteral("Jste na tahu"));
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(line->font().bold());
    EXPECT_TRUE(line->alignment() & Qt::AlignHCenter);
    box.SetStateLine(QStringLiteral("Hraje se"), Colour{0, 128, 0}, false);
    EXPECT_FALSE(line->font().bold());

    box.SetSeatLabel(Seat::kNoughts, QStringLiteral("adam"));
    box.SetSeatLabel(Seat::kCrosses, QStringLiteral("NIKDO"));
    EXPECT_EQ(Find<QLabel>(box, "lblKolecka")->text(), QStringLiteral("adam"));
    EXPECT_EQ(Find<QLabel>(box, "lblKrizky")->text(), QStringLiteral("NIKDO"));

    auto* getUp = Find<QPushButton>(box, "cmdGetUp");
    // This geometry is captured before any move, so the equality below shows the get-up button
    // taking the crosses select button's exact slot.
    const QRect crossesSelect = Find<QPushButton>(box, "cmdSelKri")->geometry();
    box.MoveGetUp(Seat::kCrosses);
    EXPECT_EQ(getUp->geometry(), crossesSelect) << "at the right end of the crosses row";
    box.MoveGetUp(Seat::kNoughts);
    EXPECT_EQ(getUp->geometry(), Find<QPushButton>(box, "cmdSelKol")->geometry());
    // QRect::right() is left + width - 1. In the 195-pixel box, a right edge of 190 leaves a
    // 4-pixel margin, the same for both seats' rows.
    EXPECT_EQ(getUp->geometry().right(), 195 - 4 - 1);
}

TEST_F(GameStatusBoxTest, TheCountdownLineIsRightAlignedAndKeepsItsNumberBesideTheCheckBox) {
    auto* countdown = Find<QLabel>(box, "lblTO");
    box.SetTimeLimitLine(QStringLiteral("Zbývající čas na tah: 30s"));
    box.ShowTimeLimitLine(true);
    EXPECT_FALSE(countdown->isHidden());
    EXPECT_TRUE(countdown->alignment() & Qt::AlignRight);
    EXPECT_EQ(countdown->text(), QStringLiteral("Zbývající čas na tah: 30s"));
    // The countdown ends at the same 4-pixel right margin as the select and get-up buttons.
    EXPECT_EQ(countdown->geometry().right(), 195 - 4 - 1);

    // The visible text is only checked for its end, while the accessible name must still hold the
    // whole line. Once the check box takes room, the label may lose the start of its text, but the
    // seconds must stay readable and the line must not overlap the box.
    box.SetStartBox({true, true, false});
    const QRect check = Find<QCheckBox>(box, "ckSG")->geometry();
    EXPECT_GT(countdown->geometry().left(), check.right()) << "never over the check box";
    EXPECT_TRUE(countdown->text().endsWith(QStringLiteral("tah: 30s"))) << countdown->text().toStdString();
    EXPECT_EQ(countdown->accessibleName(), QStringLiteral("Zbývající čas na tah: 30s"));
    box.SetTimeLimitLine(QStringLiteral("Zbývající čas na tah: 29s"));
    EXPECT_TRUE(countdown->text().endsWith(QStringLiteral("29s")));
}

class GameChatAreaTest : public ::testing::Test {
protected:
    GameChatAreaTest() {
        // Shown, as in a game window, so that every resize reaches it.
        chat.resize(458, 85);
        chat.show();
        QObject::connect(&chat, &GameChatArea::SendClicked, &chat,
                         [this](const QString& t) { sent.push_back(t); });
    }
    // sendEvent delivers the key press synchronously and straight to the line edit, so the test
    // needs neither focus nor an event loop.
    void Enter() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(input, &press);
    }

    GameChatArea chat;
    // Each text carried by SendClicked, in order.
    std::vector<QString> sent;
    // Members are initialised in the order they are declared. These lookups come after chat, so
    // they run on a fully constructed area. Declaring them above chat would search a widget that
    // does not exist yet.
    QLineEdit* input = Find<QLineEdit>(chat, "txtMyMsg");
    QPlainTextEdit* box = Find<QPlainTextEdit>(chat, "txtChat");
    QPushButton* send = Find<QPushButton>(chat, "cmdSend");
};

TEST_F(GameChatAreaTest, EnterSendsOnlyWhileTheButtonCanBeUsed) {
    EXPECT_EQ(input->maxLength(), 256);
    EXPECT_EQ(send->text(), QStringLiteral("Odeslat"));
    input->setText(QStringLiteral("ahoj"));
    Enter();
    // Both routes carry "ahoj". The input still held the text for the second send, so sending
    // leaves the line alone and only ClearChatInput empties it.
    send->click();
    EXPECT_EQ(sent, (std::vector<QString>{QStringLiteral("ahoj"), QStringLiteral("ahoj")}));
    chat.ClearChatInput();
    chat.EnableSend(false);
    EXPECT_TRUE(input->text().isEmpty());
    input->setText(QStringLiteral("ještě"));
    Enter();
    EXPECT_EQ(sent.size(), 2u) << "a line waits; Enter sends nothing";
    chat.EnableSend(true);
    Enter();
    EXPECT_EQ(sent.back(), QStringLiteral("ještě"));
}

TEST_F(GameChatAreaTest, TheChatIsReplacedWholeWithoutMovingTheView) {
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QString text;
    // Forty lines overflow the 85-pixel-high area, so the scroll bar gets a maximum above 5 and a
    // position can be set.
    for (int i = 0; i < 40; ++i) text += QStringLiteral("řádek %1\n").arg(i);
    chat.SetChatText(text);
    EXPECT_EQ(box->toPlainText(), text);
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 5);
    bar->setValue(5);
    chat.SetChatText(text + QStringLiteral("nový\n"));
    // The scroll position stays at 5 after the whole text is replaced. A reader scrolled up is not
    // pulled away by new lines.
    EXPECT_EQ(bar->value(), 5);
    EXPECT_TRUE(box->toPlainText().endsWith(QStringLiteral("nový\n")));
}

TEST_F(GameChatAreaTest, LaidOutAlongTheAreasEdges) {
    const QRect in = input->geometry(), button = send->geometry(), all = box->geometry();
    // With the area at 458×85, the input's bottom is at 82, leaving 2 pixels below it, and its
    // left edge sits 4 pixels in.
    EXPECT_EQ(in.bottom(), 85 - 2 - 1);
    EXPECT_EQ(in.left(), 4);
    // The send button starts 3 pixels after the input ends and ends at 454, 3 pixels from the
    // right edge. The chat box above shares that right edge and ends 2 pixels above the input.
    EXPECT_EQ(button.left() - in.right() - 1, 3);
    EXPECT_EQ(button.right(), 458 - 3 - 1);
    EXPECT_EQ(button.top(), in.top());
    EXPECT_EQ(all.right(), 458 - 3 - 1);
    EXPECT_EQ(in.top() - all.bottom() - 1, 2);
    EXPECT_EQ(chat.palette().color(QPalette::Window), QColor(128, 128, 128));
}

class GameWindowWidgetsTest : public ::testing::Test {
protected:
    // Shown, so that the resizes in the tests reach the layout.
    GameWindowWidgetsTest() { panel.show(); }
    GameWindowWidgets panel;
};

TEST_F(GameWindowWidgetsTest, BoardOnTopBandUnderItChatLeftStatusRight) {
    panel.resize(panel.sizeHint());
    const QRect board = panel.Board().geometry();
    // The board keeps 601×361 at the top. The size hint may leave an odd number of spare pixels,
    // hence the 1-pixel tolerance for centring.
    EXPECT_EQ(board.size(), QSize(601, 361));
    EXPECT_EQ(board.top(), 0);
    EXPECT_LE(std::abs(board.left() - (panel.width() - board.right() - 1)), 1) << "centred";
    const QRect status = panel.StatusBox().geometry();
    const QRect chat = panel.Chat().geometry();
    // The 4 pixels between the board's last row (360) and 365 form a band. The grab below checks
    // that its first and last rows, 361 and 364, are grey 64 at the left edge, near it and at the
    // right edge.
    EXPECT_EQ(status.top(), 361 + 4);
    EXPECT_EQ(status.width(), 195);
    EXPECT_EQ(status.right(), panel.width() - 1);
    EXPECT_EQ(status.bottom(), panel.height() - 1);
    // The chat takes the whole width left of the 195-pixel status box, from 365 down to the
    // bottom.
    EXPECT_EQ(chat, QRect(0, 365, panel.width() - 195, panel.height() - 365));
    const QImage image = panel.grab().toImage();
    for (const int x : {0, 10, panel.width() - 1})
        for (const int y : {361, 364}) EXPECT_EQ(image.pixel(x, y), qRgb(64, 64, 64)) << x << "," << y;

    // Maximised: the board stays centred at the top, the chat takes the room.
    panel.resize(1000, 700);
    // With a width of 1000, the board's left edge is (1000 - 601) / 2 = 199. The chat height is
    // 700 - 365 = 335, while the status box keeps its width at the right.
    EXPECT_EQ(panel.Board().geometry().left(), (1000 - 601) / 2);
    EXPECT_EQ(panel.Chat().height(), 700 - 365);
    EXPECT_EQ(panel.StatusBox().geometry().left(), 1000 - 195);
}

TEST_F(GameWindowWidgetsTest, FillsAChildWindowOfTheGameWindowsSize) {
    QMdiArea area;
    area.resize(900, 700);
    // addSubWindow reparents the panel into the frame, which belongs to area. The panel is
    // therefore deleted along with area at the end of the test.
    auto* panelInFrame = new GameWindowWidgets;
    QMdiSubWindow* frame = area.addSubWindow(panelInFrame);
    frame->resize(661, 477);
    area.show();
    // A frame resized to 661×477 must leave the panel exactly its size hint inside it.
    EXPECT_EQ(panelInFrame->size(), panelInFrame->sizeHint());
}

TEST_F(GameWindowWidgetsTest, EveryControlHasANameAndTheViewReachesItsParts) {
    for (QWidget* child : panel.findChildren<QWidget*>()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(child);
        ASSERT_NE(item, nullptr);
        // Containers, scroll bars and text labels (named by their text) aside.
        const QAccessible::Role role = item->role();
        if (role == QAccessible::Client || role == QAccessible::ScrollBar || role == QAccessible::StaticText)
            continue;
        // Qt's own viewport of a scroll area has no role of its own to name, so it is skipped by
        // its object name.
        if (child->objectName() == QLatin1String("qt_scrollarea_viewport")) continue;
        EXPECT_FALSE(item->text(QAccessible::Name).isEmpty())
            << child->metaObject()->className() << " " << child->objectName().toStdString();
    }
    EXPECT_EQ(Find<QPlainTextEdit>(panel, "txtChat")->accessibleName(), QStringLiteral("Chat této hry"));
    EXPECT_EQ(Find<QLineEdit>(panel, "txtMyMsg")->accessibleName(), QStringLiteral("Vaše zpráva"));
    EXPECT_EQ(panel.Board().accessibleName(), QStringLiteral("Hrací plocha"));

    QString caption;
    QObject::connect(&panel, &GameWindowWidgets::CaptionChanged, &panel,
                     [&](const QString& t) { caption = t; });
    // Through the GameWindowView reference, each call must reach the right part: the caption
    // becomes a signal, and the other calls reach the status box, the chat and the board.
    GameWindowView& view = panel;
    view.SetCaption(QStringLiteral("Hra: Večerní"));
    EXPECT_EQ(caption, QStringLiteral("Hra: Večerní"));
    view.ShowSelect(Seat::kCrosses, true);
    EXPECT_FALSE(Find<QWidget>(panel, "cmdSelKri")->isHidden());
    view.SetChatText(QStringLiteral("adam: ahoj"));
    EXPECT_EQ(Find<QPlainTextEdit>(panel, "txtChat")->toPlainText(), QStringLiteral("adam: ahoj"));
    view.EnableSend(false);
    EXPECT_FALSE(Find<QPushButton>(panel, "cmdSend")->isEnabled());
    view.ShowHover(Cell{2, 3}, Preview::kNought);
    QImage board(panel.Board().size(), QImage::Format_RGB32);
    // render paints the board into the image straight away, so the hover can be checked without
    // waiting for a repaint. Hovering cell {2, 3} with a nought must leave pixel (23, 35) black.
    panel.Board().render(&board);
    EXPECT_EQ(board.pixel(12 * 2 - 1, 12 * 3 - 1), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace dorva
