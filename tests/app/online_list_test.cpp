// The players list drawn offscreen: row colours and texts, name fitting,
// the marker across rebuilds, clicks, hover, tooltips, the scroll bar and
// what a screen reader reads.

#include "lobby/widgets/online_list.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <algorithm>
#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "lobby/widgets/frm_h.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"

namespace dorva {
namespace {

using test::FakeSession;
using test::FakeUserDirectory;
using test::PortLog;
namespace ol = online_list;

// Rows are stacked from the top, so row r (counted from 1) spans y from kRow*(r-1) to kRow*r-1.
// The clicks and pixel probes below are written as multiples of it.
constexpr int kRow = ol::kRowHeight;
constexpr int kWidth = 165;

// Builds one user record: an N tag holding the name converted to CP1250, then a P tag holding the
// sex ("N" unless given), then any extra tags as they are. For example, Player("eva", "Z") gives
// MakeTag("N", "eva") + MakeTag("P", "Z").
std::string Player(const std::string& name, const std::string& sex = "N", const std::string& more = {}) {
    return MakeTag("N", Utf8ToCp1250(name)) + MakeTag("P", sex) + more;
}

// Pixels are compared with the widget's own colour constants by exact equality, so those constants
// need the same QColor form.
QColor ToQColor(Colour c) {
    return {c.red, c.green, c.blue};
}

class OnlineListGui : public ::testing::Test {
protected:
    // The height fits five whole rows plus a 10-pixel strip below them, which several tests click
    // or hover into. The widget is shown so that grab() paints it and mouse events reach it.
    OnlineListGui() {
        list.resize(kWidth, 5 * kRow + 10);
        list.show();
    }

    // The finished flag is true only on the last record: three records pass false, false, true.
    // The finished-list colour below the rows depends on that last call.
    void Rebuild(const std::vector<std::string>& records) {
        list.OLClear();
        for (std::size_t i = 0; i < records.size(); ++i) list.OLAddUser(records[i], i + 1 == records.size());
    }

    // The event is sent synchronously, so the next line already sees its effect. A move reports no
    // held buttons; a press holds the button it reports.
    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
        QMouseEvent event(type, QPointF(pos), list.mapToGlobal(QPointF(pos)), button,
                          type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QCoreApplication::sendEvent(&list, &event);
    }
    void Click(QPoint pos) { Mouse(QEvent::MouseButtonPress, pos); }
    void Hover(QPoint pos) { Mouse(QEvent::MouseMove, pos, Qt::NoButton); }

    // Renders the widget as it is now; the tests read pixels from this image.
    QImage Picture() { return list.grab().toImage(); }

    // How many pixels of the rectangle pass `test`. Text is antialiased, so
    // tests look for the ink's hue rather than one exact colour.
    template <typename Test>
    static int Count(const QImage& image, const QRect& area, Test test) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y))) ++n;
        return n;
    }
    // A hue passes when its channel beats the larger of the other two by the threshold. For
    // example, (200, 100, 90) is Red because 200 - 100 = 100 > 60. Green uses the lower threshold
    // of 40.
    static bool Red(const QColor& c) { return c.red() - std::max(c.green(), c.blue()) > 60; }
    static bool Blue(const QColor& c) { return c.blue() - std::max(c.red(), c.green()) > 60; }
    static bool Green(const QColor& c) { return c.green() - std::max(c.red(), c.blue()) > 40; }
    static bool Black(const QColor& c) { return std::max({c.red(), c.green(), c.blue()}) < 60; }
    // The grey of the number: no hue, darker than any row.
    static bool Grey(const QColor& c) {
        // For example, (128, 128, 128) passes; (50, 50, 50) fails here and counts as Black
        // instead.
        return c.red() == c.green() && c.green() == c.blue() && c.red() < 160 && c.red() >= 60;
    }

    // The rectangle starts at the top of row r and is 100 wide and 13 high, so row 1's area begins
    // at y 0.
    QRect NameArea(int r) const { return {ol::kNameLeft, kRow * (r - 1), 100, 13}; }

    PortLog log;
    FakeSession session{log};
    FakeUserDirectory directory{log};
    OnlineList list{session, directory};
};

TEST_F(OnlineListGui, RowsAlternateGreysAndNamesTakeTheirColours) {
    Rebuild(
        {Player("eva", "Z"), Player("petr", "M"), Player("anon"), Player("tajny", "Z", MakeTag("IV", "1"))});
    const QImage image = Picture();
    // The image is only saved for inspection; nothing reads it back.
    image.save(QStringLiteral("/tmp/online_list_rows.png"));
    // A blank spot of each row, right of the name and above the number.
    EXPECT_EQ(image.pixelColor(70, 1), ToQColor(ol::kRowDark));
    // Each probe sits one pixel below its row's top edge at x 70. Starting from dark on row 1, the
    // expected greys are dark, light, dark, light.
    EXPECT_EQ(image.pixelColor(70, kRow + 1), ToQColor(ol::kRowLight));
    EXPECT_EQ(image.pixelColor(70, 2 * kRow + 1), ToQColor(ol::kRowDark));
    EXPECT_EQ(image.pixelColor(70, 3 * kRow + 1), ToQColor(ol::kRowLight));
    // Below the rows: the finished list's light grey.
    EXPECT_EQ(image.pixelColor(70, 4 * kRow + 5), ToQColor(ol::kFinished));

    // A threshold above 5 pixels tolerates antialiasing. Sex Z is expected red, M blue and N
    // black. The IV-tagged row with sex Z is expected green, with no red at all.
    EXPECT_GT(Count(image, NameArea(1), Red), 5);
    EXPECT_EQ(Count(image, NameArea(1), Blue), 0);
    EXPECT_GT(Count(image, NameArea(2), Blue), 5);
    EXPECT_GT(Count(image, NameArea(3), Black), 5);
    EXPECT_EQ(Count(image, NameArea(3), Blue) + Count(image, NameArea(3), Red), 0);
    EXPECT_GT(Count(image, NameArea(4), Green), 5);
    EXPECT_EQ(Count(image, NameArea(4), Red), 0);
    // The number of registered users is grey on the second line; guests have none.
    const QRect ratingArea(kWidth / 2, 14, kWidth / 2 - 20, 14);
    EXPECT_GT(Count(image, ratingArea, Grey), 5);
    // A record with a G tag of "G" is a guest, whose row shows no grey number.
    Rebuild({Player("host", "N", MakeTag("G", "G"))});
    EXPECT_EQ(Count(Picture(), ratingArea, Grey), 0);
}

TEST_F(OnlineListGui, ScreenReaderReadsTheRowsByTheirTexts) {
    Rebuild({Player("eva", "Z", MakeTag("VH", "1") + MakeTag("OH", "2")),
             Player("petr", "M", MakeTag("A", "1")), Player("čert")});
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::List);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Přítomní hráči"));
    ASSERT_GE(iface->childCount(), 3);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* row = iface->child(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->role(), QAccessible::ListItem);
        EXPECT_EQ(iface->indexOfChild(row), i);
        names << row->text(QAccessible::Name);
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("eva"), QStringLiteral("petr (A)"), QStringLiteral("čert")}));
    // eva has no E or V tag, yet the test expects 1000 and version 0.0.0 read out. Her VH 1 of OH
    // 2 gives 50% (1/2).
    EXPECT_EQ(iface->child(0)->text(QAccessible::Description),
              QStringLiteral("1000 :: Úspěšnost: 50% (1/2) :: Verze programu: 0.0.0"));

    // A rebuilt list reads the new rows.
    Rebuild({Player("jan")});
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("jan"));
    EXPECT_EQ(iface->childCount(), 1 + 1);  // the row and the scroll bar
}

// Short names keep the default NameFont. Longer ones switch to a small font of fewer points, but
// never below the 4-point floor that the 60-character name hits.
TEST_F(OnlineListGui, LongNamesShrinkDownToFourPoints) {
    Rebuild({Player("eva"), Player("Bartoloměj_Zikmund_z_Ch"), Player(std::string(60, 'W'))});
    EXPECT_EQ(list.RowFont(1), NameFont{});
    const NameFont middle = list.RowFont(2);
    EXPECT_TRUE(middle.small);
    EXPECT_LT(middle.points, 8);
    EXPECT_GT(middle.points, 4);
    EXPECT_EQ(list.RowFont(3), (NameFont{true, 4}));
    // Shrunk, the middle name keeps clear of the right edge's icons.
    const QImage image = Picture();
    image.save(QStringLiteral("/tmp/online_list_fitting.png"));
    // The name may use the width left after the scroll bar and the sex picture. Row 2's black name
    // must leave no ink to the right of that point.
    const int room = kWidth - list.ScrollBar()->width() - ol::kSexPictureWidth;
    EXPECT_EQ(Count(image, QRect(room + 1, kRow, kWidth - room - 1, 13), Black), 0);
}

TEST_F(OnlineListGui, MarkerFollowsTheUserAcrossRebuildsAndGoesWhenTheUserLeaves) {
    Rebuild({Player("eva"), Player("petr"), Player("jan")});
    // At y kRow + 5 the click lands in row 2, petr. The marker is then tied to that name rather
    // than to the row number.
    Click({80, kRow + 5});
    EXPECT_EQ(list.MarkerRow(), 2);
    EXPECT_EQ(list.OLSelectedItem(), "petr");

    Rebuild({Player("adam"), Player("eva"), Player("jan"), Player("petr")});
    // petr is now the fourth record, so both the marker and the selection move to row 4.
    EXPECT_EQ(list.MarkerRow(), 4);
    EXPECT_EQ(list.OLSelected(), 4);
    // The marker inverts the row under it: the dark grey turns light.
    const QImage image = Picture();
    // Every channel is expected to be 35, the inverse of 220. The probe at y 3*kRow + 8 lies
    // inside row 4.
    const QColor inverted(255 - 220, 255 - 220, 255 - 220);
    EXPECT_EQ(image.pixelColor(70, 3 * kRow + 8), inverted);

    Rebuild({Player("adam"), Player("eva")});
    // petr is not in the new list, so the marker, the selection index and the selected name all
    // clear.
    EXPECT_EQ(list.MarkerRow(), 0);
    EXPECT_EQ(list.OLSelected(), 0);
    EXPECT_EQ(list.OLSelectedItem(), "");
}

TEST_F(OnlineListGui, ClickBelowTheLastRow) {
    Rebuild({Player("eva"), Player("petr")});
    Click({80, 5});
    ASSERT_EQ(list.MarkerRow(), 1);
    // Under the rows lies the control itself: the selection clears.
    Click({80, 2 * kRow + 10});
    EXPECT_EQ(list.MarkerRow(), 0);
    EXPECT_EQ(list.OLSelected(), 0);
    EXPECT_EQ(list.OLSelectedItem(), "");

    // Once resized, the list reaches down to the bottom: a click below the
    // last row hides the marker but keeps the selection for the next list.
    Click({80, 5});
    // After resizing to 6*kRow, the same click only hides the marker. The selection stays on eva,
    // and the next rebuild puts the marker on her at her new row, 2.
    list.resize(kWidth, 6 * kRow);
    Click({80, 2 * kRow + 10});
    EXPECT_EQ(list.MarkerRow(), 0);
    EXPECT_EQ(list.OLSelected(), 1);
    EXPECT_EQ(list.OLSelectedItem(), "eva");
    Rebuild({Player("petr"), Player("eva")});
    EXPECT_EQ(list.MarkerRow(), 2);
}

TEST_F(OnlineListGui, EnvelopeAsksForAChatExceptOnTheOwnRow) {
    // The session name is "EVA" while the row reads "eva". The test expects no chat for row 1, so
    // the own row matches regardless of case.
    session.userName = "EVA";
    Rebuild({Player("eva"), Player("petr")});
    std::vector<std::string> chats;
    QObject::connect(&list, &OnlineList::ChatRequested, &list,
                     [&chats](const std::string& user) { chats.push_back(user); });
    Click({8, 20});
    EXPECT_TRUE(chats.empty());
    Click({8, kRow + 20});
    EXPECT_EQ(chats, std::vector<std::string>{"petr"});
    // x 40 lies off the envelope, so this click and the right click both leave one chat.
    Click({40, kRow + 20});
    // A right click does nothing.
    Mouse(QEvent::MouseButtonPress, {8, kRow + 20}, Qt::RightButton);
    EXPECT_EQ(chats.size(), 1u);

    // A screen reader presses the row: its envelope, never on the own row.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&list);
    // Accessible children are counted from 0, so child 1 is petr and child 0 is the own row. Only
    // the petr press adds a chat.
    for (int row : {1, 0}) {
        QAccessibleActionInterface* action = iface->child(row)->actionInterface();
        ASSERT_NE(action, nullptr);
        action->doAction(QAccessibleActionInterface::pressAction());
    }
    EXPECT_EQ(chats, (std::vector<std::string>{"petr", "petr"}));
}

TEST_F(OnlineListGui, HoverFrameAndTooltipsFollowThePointer) {
    Rebuild({Player("eva", "Z",
                    MakeTag("A", "1") + MakeTag("VH", "1") + MakeTag("OH", "2") + MakeTag("V", "200040003")),
             Player("petr")});
    // Over the name, the tooltip joins the stats, the away note and the version with " :: ". Over
    // the envelope, it offers the chat and the pointer becomes a hand.
    Hover({80, 5});
    EXPECT_EQ(list.HoverRow(), 1);
    EXPECT_EQ(list.CurrentToolTip(),
              QStringLiteral("Úspěšnost: 50% (1/2) :: Uživatel je v AWAY módu :: Verze programu: 2.4.3"));
    EXPECT_EQ(list.cursor().shape(), Qt::ArrowCursor);
    Hover({8, kRow + 20});
    EXPECT_EQ(list.HoverRow(), 2);
    EXPECT_EQ(list.CurrentToolTip(), QStringLiteral("Otevřít soukromý chat"));
    EXPECT_EQ(list.cursor().shape(), Qt::PointingHandCursor);
    const QImage image = Picture();
    // The hover frame is expected black on row 2's first and last pixel lines, y kRow and y 2*kRow
    // - 1.
    EXPECT_EQ(image.pixelColor(60, kRow), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(60, 2 * kRow - 1), QColor(Qt::black));

    // Off the rows (the control below them): no frame, no tooltip.
    Hover({80, 3 * kRow + 5});
    EXPECT_EQ(list.HoverRow(), 0);
    EXPECT_TRUE(list.CurrentToolTip().isEmpty());
    Hover({80, 5});
    // A Leave event clears the hover row even though the last move was over row 1.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&list, &leave);
    EXPECT_EQ(list.HoverRow(), 0);
}

TEST_F(OnlineListGui, ScrollBarMovesTheListByWholeRows) {
    Rebuild({Player("a"), Player("b")});
    // Two rows fit in five, so the bar stays disabled.
    EXPECT_FALSE(list.ScrollBar()->isEnabled());
    std::vector<std::string> many;
    for (int i = 1; i <= 20; ++i) many.push_back(Player("hrac" + std::to_string(i)));
    Rebuild(many);
    QScrollBar* bar = list.ScrollBar();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->minimum(), 1);
    // The bar's value is the first visible row. With 20 rows and 5 visible, it runs from 1 to 16.
    EXPECT_EQ(bar->maximum(), 20 - 5 + 1);
    EXPECT_EQ(bar->pageStep(), 19);
    EXPECT_EQ(bar->x(), kWidth - bar->width() - 2);
    bar->setValue(3);
    // At value 3, row 3 is drawn at y 0. The click at y 5 therefore selects hrac3 rather than
    // hrac1.
    EXPECT_EQ(list.RowRect(3).top(), 0);
    // The pointer meets the rows where they are drawn now.
    Click({80, 5});
    EXPECT_EQ(list.OLSelectedItem(), "hrac3");
    bar->setValue(bar->maximum());
    // At value 16, rows 16 to 20 fill the five slots, so row 20 ends at 5*kRow - 1.
    EXPECT_EQ(list.RowRect(20).bottom(), 5 * kRow - 1);
    Picture().save(QStringLiteral("/tmp/online_list_scrolled.png"));
}

TEST_F(OnlineListGui, EmptyListAndBadRecordsDrawWithoutFailing) {
    Rebuild({Player("eva")});
    Click({80, 5});
    list.OLClear();  // "CNT" 0: no rows follow
    // Clearing empties the text and hides the marker but keeps the selected name, eva. The
    // finished colour then shows where row 1 was drawn.
    EXPECT_EQ(list.OlListText(), "");
    EXPECT_EQ(list.MarkerRow(), 0);
    EXPECT_EQ(Picture().pixelColor(70, 1), ToQColor(ol::kFinished));
    EXPECT_EQ(list.OLSelectedItem(), "eva");

    // Every record becomes a row, even the empty one and the one with an unclosed tag. Markup and
    // % sequences are shown literally, and the three bytes after 'a' are expected to read as
    // question marks.
    Rebuild({"", "<N>unclosed", MakeTag("N", "<b>x</b>%1%n"), MakeTag("N", std::string("a\x01\x81\x1f", 4)),
             MakeTag("N", std::string(3000, 'M')) + MakeTag("E", "x") + MakeTag("V", "zz")});
    EXPECT_EQ(list.Model().RowCount(), 5);
    EXPECT_EQ(list.RowName(3), QStringLiteral("<b>x</b>%1%n"));
    EXPECT_EQ(list.RowName(4), QStringLiteral("a???"));
    // Hovering a malformed row and painting must still produce an image.
    Hover({80, 2 * kRow + 5});
    EXPECT_FALSE(Picture().isNull());
}

TEST_F(OnlineListGui, AWiderControlRedrawsTheRowsItHolds) {
    // Starting at 60 wide and then widening to 165 puts x 120 outside the first layout. The dark
    // row colour there shows the row was redrawn across the new width.
    list.resize(60, 5 * kRow);
    Rebuild({Player("eva", "Z")});
    list.resize(kWidth, 5 * kRow);
    const QImage image = Picture();
    EXPECT_EQ(image.pixelColor(120, 1), ToQColor(ol::kRowDark));
}

TEST(OnlineListInLobby, TheLobbyPanelShowsTheListUnderItsCaption) {
    PortLog log;
    FakeSession session{log};
    FakeUserDirectory directory{log};
    test::ManualScheduler sched;
    frmH window{sched};
    auto* list = new OnlineList(session, directory);
    window.PutOnlineList(list);
    window.resize(frmH::kDesignWidth, frmH::kDesignHeight);
    window.show();
    window.ShowRightPanel();
    // The scheduler is advanced by 2000 before the list is filled.
    sched.Advance(2000);
    session.userName = "eva";
    const std::vector<std::string> players = {
        Player("eva", "Z", MakeTag("E", "1320") + MakeTag("VH", "12") + MakeTag("OH", "30")),
        Player("Bartoloměj_Zikmund", "M", MakeTag("A", "1") + MakeTag("E", "1105")),
        Player("guest_4711", "N", MakeTag("G", "G")),
        Player("admin", "Z", MakeTag("IV", "1") + MakeTag("E", "1500")),
        Player("Čeněk", "M", MakeTag("E", "980")),
    };
    list->OLClear();
    // As in Rebuild, only the last record passes true.
    for (std::size_t i = 0; i < players.size(); ++i) list->OLAddUser(players[i], i + 1 == players.size());
    ASSERT_TRUE(list->isVisible());
    EXPECT_GE(list->width(), 140);
    EXPECT_GE(list->height(), 3 * kRow);
    EXPECT_EQ(list->Model().RowCount(), 5);
    list->grab().save(QStringLiteral("/tmp/online_list_panel.png"));
}

}  // namespace
}  // namespace dorva
