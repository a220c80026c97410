// The private chat window offscreen: its history at open, sending, keys
// typed outside the input line, its layout and size.

#include "chat/widgets/frm_chat_pattern.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <cstdlib>

#include "chat/history_file.h"
#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/windows1250.h"
#include "tests/chat/fake_chat_host.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

// Press sends only a key press, no release, and sendEvent delivers it synchronously, so the window
// has handled the key by the time Press returns.
void Press(QWidget& widget, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(&widget, &press);
}

class FrmChatPatternTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Members are built in declaration order, so dir exists before host asks it for its path; the
    // data folder under it is not created here.
    test::FakeChatHost host{dir.Path() + "/data/jan"};
};

TEST_F(FrmChatPatternTest, OpensWithThePartnersHistoryAndCaption) {
    // The history is written before the window is built, so the two lines checked below can only
    // have come from the file at open.
    MakeFolder(HistoryFolder(host.UserDataFolder()));
    const HistoryFile file(HistoryFilePath(host.UserDataFolder(), "Zeda.Dizar"));
    ASSERT_FALSE(file.Append(HistoryFile::Record("Zeda.Dizar", "jan", "ahoj", "12:00")));
    ASSERT_FALSE(file.Append(HistoryFile::Record("jan", "Zeda.Dizar", "nazdar", "12:01")));

    // The first argument is the window's index, which MyIndex returns and which ends the task name
    // of its requests.
    frmChatPattern window(2, "Zeda.Dizar", host);
    EXPECT_EQ(window.ChatUser(), "Zeda.Dizar");
    EXPECT_EQ(window.MyIndex(), 2);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Soukromý chat - Zeda.Dizar"));
    ASSERT_EQ(window.View().MsgCount(), 2);
    // View items count from 1. The partner's record keeps the default black, while the record from
    // "jan" shows in blue (0, 0, 255).
    EXPECT_EQ(window.View().Item(1).CopyText(), QStringLiteral("Zeda.Dizar: ahoj (12:00)"));
    EXPECT_EQ(window.View().Item(1).TextColor, QColor(Qt::black));
    EXPECT_EQ(window.View().Item(2).TextColor, QColor(0, 0, 255));

    // AddToHistory appends to the same file the window read, so a load with limit 20 now finds
    // three records.
    window.AddToHistory("Zeda.Dizar", "dalsi", "12:02");
    EXPECT_EQ(file.Load(20).size(), 3u);
}

TEST_F(FrmChatPatternTest, EnterSendsTheReplyEnablesAndEmpties) {
    frmChatPattern window(3, "eva", host);
    window.show();
    // The spaces around " ahoj " are trimmed away before the message is queued.
    window.Input().setText(QStringLiteral(" ahoj "));
    Press(window.Input(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    ASSERT_EQ(host.queued.size(), 1u);
    // The task name is "POSTMSG" followed by the window index given at construction, here 3.
    EXPECT_EQ(host.queued[0].second, "POSTMSG3");
    EXPECT_EQ(host.queued[0].first, "<CO>POSTMSG3</CO><USR>eva</USR><MSG>ahoj</MSG>");
    EXPECT_FALSE(window.Input().isEnabled());
    EXPECT_FALSE(window.SendButton().isEnabled());
    // Sending disables both controls, so this click on the disabled button queues nothing.
    window.SendButton().click();
    EXPECT_EQ(host.queued.size(), 1u) << "nothing more until the reply";

    // These three calls stand for what the caller does once the reply arrives: show the message,
    // clear the line and enable sending again.
    window.AddMsg("jan", "ahoj (12:00)", Colour{0, 0, 255});
    window.ClearInput();
    window.EnableInput();
    EXPECT_TRUE(window.Input().isEnabled());
    EXPECT_TRUE(window.SendButton().isEnabled());
    EXPECT_TRUE(window.Input().text().isEmpty());
    EXPECT_EQ(window.View().Item(1).TextColor, QColor(0, 0, 255));
    // A message without a colour is drawn black.
    window.AddMsg("eva", "nazdar", std::nullopt);
    EXPECT_EQ(window.View().Item(2).TextColor, QColor(Qt::black));

    window.SendButton().click();
    ASSERT_EQ(host.queued.size(), 2u);
    EXPECT_EQ(host.queued[1].first, "<CO>POSTMSG3</CO><USR>eva</USR><MSG></MSG>") << "an empty line is sent";
}

TEST_F(FrmChatPatternTest, KeysTypedIntoTheViewGoToTheInputLine) {
    frmChatPattern window(1, "eva", host);
    window.show();
    window.Input().setText(QStringLiteral("x"));
    window.View().setFocus();

    // A character typed while the view has focus is appended to the input line, and the focus and
    // cursor follow it.
    Press(window.View(), Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    EXPECT_EQ(window.Input().text(), QStringLiteral("xA"));
    EXPECT_EQ(window.focusWidget(), &window.Input());
    EXPECT_EQ(window.Input().cursorPosition(), 2);

    window.View().setFocus();
    window.Input().setCursorPosition(0);
    // The cursor was put at 0, yet the character still lands after the existing text.
    Press(window.View(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(window.Input().text(), QStringLiteral("xAa")) << "at the end of the line";

    // Keys without a character only move the focus; shortcuts stay with the
    // control (the copy box copies).
    window.SendButton().setFocus();
    // Left arrow carries no text, so it only moves the focus from the button to the input line.
    Press(window.SendButton(), Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(window.Input().text(), QStringLiteral("xAa"));
    EXPECT_EQ(window.focusWidget(), &window.Input());
    Press(window.View().CopyBox(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(window.Input().text(), QStringLiteral("xAa"));
    window.View().setFocus();
    // Shift alone neither types nor moves the focus.
    Press(window.View(), Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(window.focusWidget(), &window.View()) << "Shift alone types nothing and stays";
}

TEST_F(FrmChatPatternTest, LayoutAndTheSmallestSize) {
    frmChatPattern window(1, "eva", host);
    // A 200 by 100 request is not honoured; after show the window is at least 400 by 300.
    window.resize(200, 100);
    window.show();
    EXPECT_GE(window.width(), 400);
    EXPECT_GE(window.height(), 300);
    window.resize(520, 410);
    // All geometries below are in the coordinates of the pane returned by widget().
    QWidget* pane = window.widget();
    const QRect view = window.View().geometry();
    const QRect input = window.Input().geometry();
    const QRect button = window.SendButton().geometry();
    EXPECT_EQ(view.topLeft(), QPoint(0, 0));
    EXPECT_EQ(view.width(), pane->width());
    // The view fills the top of the pane; a 2-pixel gap separates it from the input line, and
    // another 2 pixels lie below the input line.
    EXPECT_EQ(view.bottom() + 1, input.top() - 2);
    EXPECT_EQ(input.bottom() + 1, pane->height() - 2);
    EXPECT_EQ(input.left(), 0);
    // The button sits 2 pixels right of the input line, at the same top, and the input line takes
    // the rest of the width.
    EXPECT_EQ(input.width(), pane->width() - button.width() - 2);
    EXPECT_EQ(button.left(), input.right() + 2);
    EXPECT_EQ(button.top(), input.top());
    EXPECT_EQ(window.SendButton().text(), QStringLiteral("Odeslat"));
}

// A picture of a conversation, written where DORVA_SCREEN names.
TEST_F(FrmChatPatternTest, Screen) {
    const char* path = std::getenv("DORVA_SCREEN");
    // Without DORVA_SCREEN the test is skipped, so ordinary runs write no picture.
    if (path == nullptr) GTEST_SKIP();
    QMdiArea area;
    area.resize(500, 320);
    // This window lives inside a QMdiArea, unlike the stand-alone windows of the other tests.
    auto& window = *new frmChatPattern(1, "Zeda.Dizar", host);
    area.addSubWindow(&window);
    window.setGeometry(8, 8, 470, 290);
    area.show();
    window.show();
    // Odd n comes from the partner without a colour, even n from "jan" in kOwnMessageColour; n = 3
    // gives "Zdravim 3 (13.12. 19:43)".
    for (int n = 1; n <= 14; ++n)
        window.AddMsg(n % 2 ? "Zeda.Dizar" : "jan",
                      "Zdravim " + std::to_string(n) + " (13.12. 19:" + std::to_string(40 + n) + ")",
                      n % 2 ? std::nullopt : std::optional<Colour>(kOwnMessageColour));
    // The Czech texts are passed as Windows-1250 bytes, the encoding AddMsg is given throughout
    // this test.
    window.AddMsg("Zeda.Dizar", Utf8ToCp1250("Ahoj, dáš si partii? (13.12. 20:14)"), std::nullopt);
    window.AddMsg("jan", Utf8ToCp1250("Jasně, jen dohraju tuhle. (13.12. 20:15)"), kOwnMessageColour);
    // This message is longer than a line of the 470-pixel window.
    window.AddMsg(
        "Zeda.Dizar",
        Utf8ToCp1250("Super. Mimochodem, včera jsem zkoušel tu novou obranu proti otevřené trojce, "
                     "o které jsme mluvili, a funguje překvapivě dobře, když soupeř začne na okraji "
                     "desky a nehlídá si diagonály. (13.12. 20:16)"),
        std::nullopt);
    window.AddMsg("jan", Utf8ToCp1250("To musím vidět! Založ hru. (13.12. 20:17)"), kOwnMessageColour);
    window.Input().setText(QStringLiteral("Už jdu"));
    // The whole area is grabbed, not just the window, and the path is read with fromLocal8Bit.
    area.grab().save(QString::fromLocal8Bit(path));
}

}  // namespace
}  // namespace dorva
