// The message view offscreen: items, wrap, scroll bar, copy box, the limit
// and what a screen reader sees.

#include "chat/widgets/chat_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace dorva {
namespace {

// The height of a one-line item.
int OneLine(ChatWindow& view) {
    // One line plus 2 pixels, which matches Height() for a single line (lines times LineHgt plus
    // 2). It measures Item(FirstMsg()), so the view must already hold a message.
    return view.Item(view.FirstMsg()).LineHgt() + 2;
}

// Sends only a press, with no release; the copy box already opens on the press.
void Click(QWidget& widget, QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

class ChatWindowTest : public ::testing::Test {
protected:
    // A view `lines` one-line items high (and a little more).
    void Fill(int messages, int lines) {
        // The first message is added at a provisional size so that OneLine can be measured. The
        // view is then sized to hold that many lines and a half: for lines = 10 it is 10.5 items
        // high, so exactly ten whole items fit.
        view.resize(300, 100);
        view.show();
        view.AddMsg(QStringLiteral("eva"), QStringLiteral("zprava 1"));
        view.resize(300, lines * OneLine(view) + OneLine(view) / 2);
        for (int n = 2; n <= messages; ++n)
            view.AddMsg(QStringLiteral("eva"), QStringLiteral("zprava %1").arg(n));
    }

    ChatWindow view;
};

TEST_F(ChatWindowTest, FiveShortMessagesInATenLineViewAllShowFromTheTop) {
    Fill(5, 10);
    EXPECT_FALSE(view.ScrollBar().isEnabled());
    EXPECT_EQ(view.TopMsg(), 1);
    // With no scrolling, item n starts at (n - 1) times the one-line height.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(view.ItemRect(n).top(), (n - 1) * OneLine(view)) << n;
    EXPECT_EQ(view.ListHeight(), 5 * OneLine(view));
}

TEST_F(ChatWindowTest, ThirtyMessagesScrollFromTheLastFullScreenToTheOldest) {
    Fill(30, 10);
    QScrollBar& bar = view.ScrollBar();
    EXPECT_TRUE(bar.isEnabled());
    EXPECT_EQ(bar.minimum(), 1);
    // 30 items with 10 on screen: 30 - 10 + 1 = 21.
    EXPECT_EQ(bar.maximum(), 21) << "item 21 starts the last full screen of ten";
    EXPECT_EQ(bar.value(), 21);
    EXPECT_EQ(bar.singleStep(), 1);
    // The page step is the view's height divided by 16, rounded.
    EXPECT_EQ(bar.pageStep(), qRound(view.height() / 16.0));
    EXPECT_EQ(view.TopMsg(), 21);
    // The newest item ends on the last pixel of the ten whole lines, and item 20, above the view,
    // gets an empty rectangle.
    EXPECT_EQ(view.ItemRect(30).bottom(), 10 * OneLine(view) - 1);
    EXPECT_TRUE(view.ItemRect(20).isEmpty());

    bar.setValue(bar.minimum());
    EXPECT_EQ(view.TopMsg(), 1);
    EXPECT_EQ(view.ItemRect(1).top(), 0);

    // A new message brings the view back to its end.
    view.AddMsg(QStringLiteral("jan"), QStringLiteral("zpět dolů"), Qt::blue);
    // With 31 items the maximum becomes 22, and even though the view was scrolled to the top, the
    // new message jumps it back to the end.
    EXPECT_EQ(bar.maximum(), 22);
    EXPECT_EQ(bar.value(), 22);
    EXPECT_EQ(view.TopMsg(), 22);
    EXPECT_EQ(view.Item(31).TextColor, QColor(Qt::blue));
    // A message gets the colour it was given, on a white background.
    EXPECT_EQ(view.Item(31).BGColor, QColor(Qt::white));

    // So does a change of size.
    bar.setValue(3);
    view.resize(300, 5 * OneLine(view));
    // Five lines high with 31 items: 31 - 5 + 1 = 27, back at the end, however far back the bar
    // had been.
    EXPECT_EQ(view.TopMsg(), 27);
}

TEST_F(ChatWindowTest, MaxMsgBelowOneIsRefusedALowerLimitDropsTheOldest) {
    Fill(30, 10);
    EXPECT_FALSE(view.SetMaxMsg(0));
    EXPECT_FALSE(view.SetMaxMsg(-3));
    // A refused limit leaves the original kInitialMaxMsg in place.
    EXPECT_EQ(view.MaxMsg(), ChatWindow::kInitialMaxMsg);
    EXPECT_EQ(view.FirstMsg(), 1);

    EXPECT_TRUE(view.SetMaxMsg(5));
    // With a limit of 5, items 26 to 30 remain. Numbering keeps counting, so MsgCount stays 30,
    // and the five remaining items fit in ten lines, so the bar is switched off.
    EXPECT_EQ(view.FirstMsg(), 26);
    EXPECT_EQ(view.MsgCount(), 30);
    EXPECT_EQ(view.AccessibleRowCount(), 5);
    EXPECT_FALSE(view.ScrollBar().isEnabled());
    EXPECT_EQ(view.TopMsg(), 26);
    view.AddMsg(QStringLiteral("eva"), QStringLiteral("31"));
    // Adding a message drops the oldest one, item 26.
    EXPECT_EQ(view.FirstMsg(), 27);
}

TEST_F(ChatWindowTest, TextStartsAfterTheNameAndWrapsWithinTheItem) {
    view.resize(220, 200);
    const QString text =
        QStringLiteral("Tohle je dost dlouhá zpráva, aby se musela zalomit do několika řádků.");
    view.AddMsg(QStringLiteral("Zeda.Dizar"), text);
    ChatLine& item = view.Item(1);
    const int width = view.ItemRect(1).width();
    // An item spans the view's width less the scroll bar's.
    EXPECT_EQ(width, view.width() - view.ScrollBar().width());
    const QStringList lines = item.LineTexts(width);
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(item.Height(width), static_cast<int>(lines.size()) * item.LineHgt() + 2);
    EXPECT_EQ(item.msgText(), text);
    EXPECT_EQ(item.CopyText(), QStringLiteral("Zeda.Dizar: ") + text);

    const ChatFonts fonts(view.font());
    const QString label = item.SenderLabel();
    // The indent is everything before the first letter of the text, taken from the first line.
    const QString indent = lines.front().left(lines.front().indexOf(QLatin1Char('T')));
    EXPECT_EQ(indent.trimmed(), QString()) << "the text begins after spaces";
    EXPECT_GE(indent.size(), label.size());
    EXPECT_GE(fonts.textMetrics.horizontalAdvance(indent), fonts.senderMetrics.horizontalAdvance(label));
    // The spaces are measured in the text font and the label in the sender font. Removing one
    // space must leave the indent narrower than the label, so no space is wasted.
    EXPECT_LT(fonts.textMetrics.horizontalAdvance(indent.chopped(1)),
              fonts.senderMetrics.horizontalAdvance(label))
        << "no more spaces than needed";
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The space a line broke at may reach past the limit; the words fit.
        QString words = lines[i];
        while (words.endsWith(QLatin1Char(' '))) words.chop(1);
        EXPECT_LE(fonts.textMetrics.horizontalAdvance(words), width - 1) << i;
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(lines[i].endsWith(QLatin1Char(' '))) << "the space stays on the upper line: " << i;
            // The next word would not have fitted.
            const QString next = lines[i + 1].section(QLatin1Char(' '), 0, 0);
            // Adding the next line's first word would overflow the width, so each line broke as
            // late as it could.
            EXPECT_GT(fonts.textMetrics.horizontalAdvance(lines[i] + next), width - 1) << i;
        }
    }
    // Joined back together, the lines hold nothing more or less than the indent and the original
    // text.
    EXPECT_EQ(lines.join(QString()), indent + text);
}

TEST_F(ChatWindowTest, ControlCharactersDrawAsSpaces) {
    view.resize(300, 200);
    view.AddMsg(QStringLiteral("eva"), QStringLiteral("první\r\ndruhý\tkonec"));
    const QString shown = view.Item(1).LineTexts(view.ItemRect(1).width()).join(QString());
    // CRLF becomes two spaces and the tab becomes one.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("první  druhý konec"))) << shown.toStdString();
}

TEST_F(ChatWindowTest, HugeMessagesAndTinyItemsWrapEndAndStayReachable) {
    view.resize(300, 200);
    view.AddMsg(QStringLiteral("eva"), QStringLiteral("předtím"));
    QString words;
    while (words.size() < 100000) words += QStringLiteral("slovo ");
    view.AddMsg(QStringLiteral("eva"), words);
    view.AddMsg(QStringLiteral("eva"), QString(100000, QLatin1Char('x')));
    const int width = view.ItemRect(3).width();
    EXPECT_GT(view.Item(3).Height(width), view.height());
    // The maximum is 3 because the last item alone already fills a screen.
    EXPECT_EQ(view.TopMsg(), 3) << "a message taller than the view shows from its top";
    EXPECT_EQ(view.ItemRect(3).top(), 0);
    EXPECT_EQ(view.ScrollBar().maximum(), 3);
    view.ScrollBar().setValue(2);
    EXPECT_EQ(view.TopMsg(), 2);
    EXPECT_EQ(view.ItemRect(2).top(), 0);
    // Paints the 100000-character item once.
    view.repaint();

    // Its copy box holds the whole text within the view, and scrolls.
    view.ShowCopyBox(3);
    EXPECT_EQ(view.TopMsg(), 3);
    EXPECT_LE(view.CopyBox().geometry().bottom(), view.height() - 1);
    // The box holds the sender, a colon and space, and all 100000 characters.
    EXPECT_EQ(view.CopyBox().toPlainText().size(), QStringLiteral("eva: ").size() + 100000);

    // Narrower than one character: a character a line, and it ends.
    view.resize(view.ScrollBar().width() + 2, 200);
    ChatLine& narrow = view.Item(1);
    const QStringList lines = narrow.LineTexts(view.ItemRect(view.TopMsg()).width());
    for (const QString& line : lines) EXPECT_EQ(line.size(), 1);
    // Trimming removes the one-character indent lines before the text.
    EXPECT_EQ(lines.join(QString()).trimmed(), QStringLiteral("předtím"));
}

TEST_F(ChatWindowTest, AClickOnTheTextOpensTheCopyBoxClickingElsewhereHidesIt) {
    // The view sits in a layout next to a line edit that can take the focus away, and the window
    // is made active so focus changes really happen.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new ChatWindow;
    auto* elsewhere = new QLineEdit;
    layout->addWidget(view);
    layout->addWidget(elsewhere);
    window.resize(320, 240);
    window.show();
    QApplication::setActiveWindow(&window);
    view->AddMsg(QStringLiteral("eva"), QStringLiteral("ahoj & nazdar (12:00)"), Qt::darkRed);

    // 60 pixels right and 4 down lands inside the first item, past the sender label.
    Click(*view, view->ItemRect(1).topLeft() + QPoint(60, 4));
    ASSERT_TRUE(view->CopyBox().isVisible());
    EXPECT_TRUE(view->CopyBox().hasFocus());
    EXPECT_EQ(view->CopyBox().toPlainText(), QStringLiteral("eva: ahoj & nazdar (12:00)"));
    EXPECT_TRUE(view->CopyBox().isReadOnly());
    EXPECT_EQ(view->CopyBox().geometry(), view->ItemRect(1));
    // The box is read-only, covers exactly the item, and shows its text in the message's own
    // colour.
    EXPECT_EQ(view->CopyBox().palette().color(QPalette::Text), QColor(Qt::darkRed));

    elsewhere->setFocus(Qt::MouseFocusReason);
    // Moving the focus elsewhere is enough to hide the box.
    EXPECT_FALSE(view->CopyBox().isVisible());

    // Below the last message there is nothing to open.
    Click(*view, QPoint(10, view->height() - 3));
    EXPECT_FALSE(view->CopyBox().isVisible());
}

TEST_F(ChatWindowTest, AScreenReaderReadsEachMessageBySenderAndText) {
    Fill(3, 10);
    view.AddMsg(QStringLiteral("jan"), QStringLiteral("ahoj (12:00)"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->childCount(), 4);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("eva: zprava 1"));
    // Each message is a ListItem child named sender, colon, text, and the list itself has its own
    // name.
    EXPECT_EQ(list->child(3)->text(QAccessible::Name), QStringLiteral("jan: ahoj (12:00)"));
    EXPECT_EQ(list->child(3)->role(), QAccessible::ListItem);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Zprávy"));
}

}  // namespace
}  // namespace dorva
