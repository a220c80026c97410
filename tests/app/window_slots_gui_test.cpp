// The window slots in the main window, offscreen on virtual time: child
// windows that take and free their slots, the buttons of the two bars in
// slot order, the menus, and a flashing button's colour.

#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>

#include "lobby/widgets/frm_h.h"
#include "lobby/widgets/window_slots_widgets.h"
#include "tests/support/blank_chat_window.h"
#include "tests/support/blank_game_window.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/manual_scheduler.h"

namespace dorva {
namespace {

// One main window runs on a manual scheduler, so timers fire only when Advance is called. Members
// are built in declaration order, and each one uses those above it: the scheduler, then the
// window, the probe, its controls, slots_, and finally logic, which refers into slots_.
class WindowSlotsGuiTest : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, so the window is shown together with
    // the slot widgets, and isVisible checks reflect what is really on screen.
    WindowSlotsGuiTest() { window.show(); }

    // Called while slots_ is being built, which works because window is declared earlier and
    // already exists. Errors go to the window's error bar, and away always answers false.
    SlotsHooks Hooks() {
        SlotsHooks hooks;
        hooks.showError = [this](const QString& text) { window.ShowError(text); };
        hooks.away = [] { return false; };
        return hooks;
    }

    // The colour in the middle of a button's face, as drawn.
    static QColor DrawnFace(SlotButton* button) {
        // grab renders the button as it would be painted; the pixel read is at half the width and
        // two pixels down from the top edge.
        const QImage image = button->grab().toImage();
        return image.pixelColor(image.width() / 2, 2);
    }

    // Separators and hidden actions are skipped, so only the items a user would see are compared.
    QStringList MenuTexts(QMenu* menu) const {
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible()) texts << action->text();
        return texts;
    }

    // Counts only visible sub-windows, so closed windows are left out, and so are minimised ones,
    // which the window hides.
    int VisibleChildWindows() const {
        int count = 0;
        for (QMdiSubWindow* child : window.MdiArea()->subWindowList())
            if (child->isVisible()) ++count;
        return count;
    }

    test::ManualScheduler sched;
    frmH window{sched};
    frmHProbe probe{window};
    const frmHProbe::Controls& c = probe.Widgets();
    // Built from the window's own slot logic and the shared scheduler, with blank game and chat
    // windows, so no real game or chat is needed.
    WindowSlotsWidgets slots_{window.Slots(), sched, Hooks(), test::BlankGames(), test::BlankChats()};
    WindowSlots& logic = slots_.Slots();
};

TEST_F(WindowSlotsGuiTest, ClosingAChildWindowFreesItsSlot) {
    slots_.ShowGame("11");
    slots_.ShowGame("12");
    // Slots are numbered from 1; the first game opened takes slot 1.
    GameSlotWindow* first = slots_.GameForm(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GameID(), "11");
    EXPECT_EQ(first->MyIndex(), 1);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Načítání hry..."));
    EXPECT_EQ(slots_.GameWindow(2), slots_.GameForm(2));
    EXPECT_EQ(VisibleChildWindows(), 2);

    // close() returns true when the close is accepted, and closing is enough to free the slot: the
    // count drops, both lookups for slot 1 give null, and the id is no longer found.
    ASSERT_TRUE(first->close());
    EXPECT_EQ(slots_.GameCount(), 1);
    EXPECT_EQ(slots_.GameForm(1), nullptr);
    EXPECT_EQ(slots_.GameWindow(1), nullptr);
    EXPECT_EQ(logic.GetFormByID("11"), 0);
    // The new game takes the freed slot 1, not slot 3.
    slots_.ShowGame("13");
    ASSERT_NE(slots_.GameForm(1), nullptr);
    EXPECT_EQ(slots_.GameForm(1)->GameID(), "13");

    EXPECT_EQ(slots_.ShowChat("Zeda.Dizar", true), 1);
    ChatSlotWindow* chat = slots_.ChatForm(1);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->ChatUser(), "Zeda.Dizar");
    EXPECT_EQ(chat->windowTitle(), QStringLiteral("Soukromý chat - Zeda.Dizar"));
    // The chat bar and menu are visible while any chat is open and are hidden again once the last
    // one closes.
    EXPECT_TRUE(c.pctMSGs->isVisible());
    EXPECT_TRUE(c.mnuCara->isVisible());
    ASSERT_TRUE(chat->close());
    EXPECT_EQ(logic.ChatCount(), 0);
    EXPECT_EQ(slots_.ChatWindow(1), nullptr);
    EXPECT_FALSE(c.pctMSGs->isVisible());
    EXPECT_FALSE(c.mnuCara->isVisible());
}

TEST_F(WindowSlotsGuiTest, ClosingTheLastGameHidesItsBarAndMenu) {
    EXPECT_FALSE(c.pctGames->isVisible());
    slots_.ShowGame("11");
    EXPECT_TRUE(c.pctGames->isVisible());
    // A game bar that has just appeared is at its full size.
    EXPECT_EQ(c.pctGames->Size(), c.pctGames->FullSize());
    EXPECT_TRUE(c.mnuGames->menuAction()->isVisible());
    slots_.GameForm(1)->close();
    EXPECT_FALSE(c.pctGames->isVisible());
    EXPECT_FALSE(c.mnuGames->menuAction()->isVisible());
}

TEST_F(WindowSlotsGuiTest, ButtonsAndMenuItemsStandInSlotOrder) {
    slots_.ShowGame("a");
    slots_.ShowGame("b");
    slots_.ShowGame("c");
    // Closing slot 1 and then opening "d" puts "d" into slot 1, so the buttons follow slot order
    // rather than the order the games were opened.
    slots_.GameForm(1)->close();
    slots_.ShowGame("d");
    SlotButton* one = slots_.Button(SlotKind::kGame, 1);
    SlotButton* two = slots_.Button(SlotKind::kGame, 2);
    SlotButton* three = slots_.Button(SlotKind::kGame, 3);
    ASSERT_TRUE(one && two && three);
    EXPECT_LT(one->x(), two->x());
    // Game buttons are 171 pixels wide with a 2-pixel gap, so each one starts 173 pixels after the
    // one before it.
    EXPECT_EQ(two->x() - one->x(), 171 + 2);
    EXPECT_EQ(three->x() - two->x(), 171 + 2);
    EXPECT_EQ(one->size(), QSize(171, 31));
    EXPECT_EQ(one->text(), QStringLiteral("Hra se načítá..."));
    EXPECT_EQ(one->accessibleName(), QStringLiteral("Hra se načítá..."));
    // Three identical placeholder items, one for each game still loading.
    EXPECT_EQ(MenuTexts(c.mnuGames), QStringList(3, QStringLiteral("[hra se načítá]")));
    EXPECT_EQ(slots_.MenuItem(SlotKind::kGame, 1), c.mnuGames->actions().front());

    for (const char* user : {"eva", "jan", "petra"}) slots_.ShowChat(user, false);
    slots_.ChatForm(1)->close();
    // "ola" fills the freed chat slot 1, so it comes right after the fixed first menu item and
    // ahead of the later chats.
    slots_.ShowChat("ola", false);
    EXPECT_EQ(MenuTexts(c.mnuMsgs),
              (QStringList{QStringLiteral("Poslat někomu zprávu..."), QStringLiteral("ola"),
                           QStringLiteral("jan"), QStringLiteral("petra")}));
    SlotButton* ola = slots_.Button(SlotKind::kChat, 1);
    SlotButton* jan = slots_.Button(SlotKind::kChat, 2);
    ASSERT_TRUE(ola && jan);
    EXPECT_EQ(ola->text(), QStringLiteral("ola"));
    // Chat buttons are smaller at 89 by 13, with the same 2-pixel gap between them.
    EXPECT_EQ(ola->size(), QSize(89, 13));
    EXPECT_EQ(jan->x() - ola->x(), 89 + 2);
}

TEST_F(WindowSlotsGuiTest, LimitsAreReportedInTheErrorBar) {
    for (const char* id : {"1", "2", "3"}) slots_.ShowGame(id);
    // The fourth game is refused: the error bar shows the limit, and neither a slot nor a
    // sub-window is added.
    slots_.ShowGame("4");
    EXPECT_EQ(c.lblError->text(), QStringLiteral("Maximální počet současně otevřených her je 3"));
    EXPECT_EQ(slots_.GameCount(), 3);
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 3);

    for (int i = 1; i <= 20; ++i) slots_.ShowChat("hrac" + std::to_string(i), false);
    // The 21st chat gets no slot, so ShowChat returns 0. The 23 sub-windows are the 3 games plus
    // the 20 chats.
    EXPECT_EQ(slots_.ShowChat("navic", false), 0);
    EXPECT_EQ(c.lblError->text(),
              QStringLiteral("Maximální počet současně otevřených soukromých chatů je 20"));
    EXPECT_EQ(window.MdiArea()->subWindowList().size(), 23);
}

TEST_F(WindowSlotsGuiTest, FlashingChangesTheButtonColourUntilTheWindowIsUsed) {
    slots_.ShowGame("11");
    slots_.ShowChat("eva", false);
    SlotButton* button = slots_.Button(SlotKind::kChat, 1);
    ASSERT_NE(button, nullptr);
    const QColor normal = WindowSlotsWidgets::NormalFace();
    // A new chat button starts in the normal face, and a chat opened with false stays hidden.
    EXPECT_EQ(DrawnFace(button), normal);
    EXPECT_FALSE(slots_.ChatForm(1)->isVisible()) << "a message does not take the focus";

    // Each 500 ms of virtual time switches the face between the flash colour and the normal one.
    sched.Advance(500);
    EXPECT_EQ(DrawnFace(button), QColor(96, 96, 192));
    sched.Advance(500);
    EXPECT_EQ(DrawnFace(button), normal);
    sched.Advance(500);
    EXPECT_EQ(DrawnFace(button), QColor(96, 96, 192));

    // Clicking shows and activates the chat window and stops the flashing for good: one more
    // second passes with the face unchanged, and the timer is switched off.
    button->click();
    EXPECT_TRUE(slots_.ChatForm(1)->isVisible());
    EXPECT_EQ(window.MdiArea()->currentSubWindow(), slots_.ChatForm(1));
    EXPECT_EQ(DrawnFace(button), normal);
    sched.Advance(1000);
    EXPECT_EQ(DrawnFace(button), normal);
    EXPECT_FALSE(logic.tmrFlash().Enabled()) << "nothing flashes: the timer rests";

    // The game window chooses its own colour.
    logic.FlashGame(1, Colour{255, 128, 0});
    sched.Advance(500);
    EXPECT_EQ(DrawnFace(slots_.Button(SlotKind::kGame, 1)), QColor(255, 128, 0));
    // Triggering the game's menu item stops its flashing, just as clicking the button does.
    c.mnuGames->actions().front()->trigger();
    EXPECT_EQ(DrawnFace(slots_.Button(SlotKind::kGame, 1)), normal);
}

TEST_F(WindowSlotsGuiTest, ActivatingAChatWindowStopsItsFlashing) {
    slots_.ShowChat("eva", false);
    slots_.ShowChat("jan", false);
    // A chat opened with false starts flagged.
    EXPECT_TRUE(logic.Chats().At(2)->flagged);
    // As a click into the window, once the user has it on screen.
    slots_.ChatForm(2)->show();
    window.MdiArea()->setActiveSubWindow(slots_.ChatForm(2));
    // Activating slot 2 clears only slot 2's flag; slot 1 keeps its own.
    EXPECT_FALSE(logic.Chats().At(2)->flagged);
    EXPECT_TRUE(logic.Chats().At(1)->flagged);
    // A message for the window in front flags nothing.
    slots_.ShowChat("jan", false);
    EXPECT_FALSE(logic.Chats().At(2)->flagged);
}

TEST_F(WindowSlotsGuiTest, MinimisedWindowHidesAndItsButtonBringsItBack) {
    slots_.ShowGame("11");
    GameSlotWindow* game = slots_.GameForm(1);
    // A minimised sub-window is hidden, and its button restores it to normal size.
    game->showMinimized();
    EXPECT_FALSE(game->isVisible());
    slots_.Button(SlotKind::kGame, 1)->click();
    EXPECT_TRUE(game->isVisible());
    EXPECT_FALSE(game->isMinimized());
}

// Not a check: with DORVA_SCREEN set, a picture of the lobby with two games
// and three chats open is written there.
TEST_F(WindowSlotsGuiTest, Screen) {
    const char* path = std::getenv("DORVA_SCREEN");
    // The test is skipped unless DORVA_SCREEN names a file.
    if (path == nullptr) GTEST_SKIP();
    window.ShowSessionMenus();
    window.ShowInfo();
    window.ShowRightPanel();
    // Lets 3 seconds of virtual time pass so any timers due by then have run before the windows
    // open; a further 500 ms passes before the picture is taken.
    sched.Advance(3000);
    slots_.ShowGame("1");
    slots_.ShowGame("2");
    slots_.ShowChat("Eva", true);
    slots_.ShowChat("jan", false);
    slots_.ShowChat("Zeda.Dizar", false);
    sched.Advance(500);
    // The image format is chosen from the file name's suffix.
    window.grab().save(QString::fromLocal8Bit(path));
}

TEST_F(WindowSlotsGuiTest, AGameButtonShowsBothLinesOfItsCaptionWhole) {
    slots_.ShowGame("11");
    // Each line is fitted on its own (as one they would be cut after the
    // name), in a smaller font when a line needs it.
    const QString caption = QStringLiteral("Večerní_partie (X)\r\n:: jste na tahu, zbývající čas: 58s ::");
    // The caption has two lines separated by CRLF.
    slots_.SetGameCaption(1, caption);
    SlotButton* button = slots_.Button(SlotKind::kGame, 1);
    QFont font = button->font();
    // FittedLines takes the font by reference and may make it smaller; the width allowed is the
    // button's width less 6 pixels.
    const QStringList lines = FittedLines(button->text(), font, button->width() - 6);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Večerní_partie (X)"),
                                  QStringLiteral(":: jste na tahu, zbývající čas: 58s ::")}));
    // Any shrinking stops at kSmallestPoints, and the tooltip keeps the whole caption, line break
    // included.
    EXPECT_GE(font.pointSizeF(), SlotButton::kSmallestPoints);
    EXPECT_EQ(button->toolTip(), caption);
}

}  // namespace
}  // namespace dorva
