// GameList rendered offscreen: what its rows look like, what the mouse does
// to the selection and what it opens.

#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <cstdlib>

#include "tests/game/game_list_fixture.h"

namespace dorva {
namespace {

using test::GameRecord;

// A selected row is drawn in the inverse of its background, so a marked row's empty pixels equal
// this colour.
QColor Inverted(Colour c) {
    return {255 - c.red, 255 - c.green, 255 - c.blue};
}

// Turns a Colour into a QColor so that pixels can be compared exactly.
QColor Rgb(Colour c) {
    return {c.red, c.green, c.blue};
}

// Text is drawn smoothed, so its pixels are told by their hue: how many
// pixels in rows y0..y1 (left of x 100) pass `is`.
template <typename Test>
int CountPixels(const QImage& image, int y0, int y1, Test is) {
    int count = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < 100; ++x) count += is(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// The green channel must exceed both others by more than 50, which the status text's green keeps
// even where it is blended with a row background.
bool Green(QColor c) {
    return c.green() - c.red() > 50 && c.green() - c.blue() > 50;
}
// All three channels lie within 12 of each other, with red between 60 and 170. This admits the 128
// grey status but neither row background (red 183 or 206) nor the black text.
bool Grey(QColor c) {
    return c.red() < 170 && c.red() > 60 && std::abs(c.red() - c.green()) < 12 &&
           std::abs(c.green() - c.blue()) < 12;
}
// Every channel below 60 counts as text ink.
bool Black(QColor c) {
    return c.red() < 60 && c.green() < 60 && c.blue() < 60;
}

class GameListTest : public test::GameListFixture {};

// A rebuild whose last record is not marked as done leaves the list unshown, so row 1's point
// still shows the area's own background.
TEST_F(GameListTest, NothingIsShownUntilTheFirstListIsFinished) {
    list.Clear();
    list.AddGame(GameRecord("hra", "adam", "eva", "1", "1"), false);
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(InRow(1)), Rgb(kGameAreaBackground));
}

TEST_F(GameListTest, RowsAlternateTheirColoursAndTheStatusIsGreenOrGrey) {
    Rebuild({GameRecord("hra 1", "adam", "eva", "1", "1"), GameRecord("hra 2", "", "eva", "1", "2"),
             GameRecord("hra 3", "adam", "eva", "3", "3")});
    const QImage image = Render();
    // The InRow points at x 120 hold no drawing, so they show the bare row background.
    EXPECT_EQ(image.pixelColor(InRow(1)), Rgb(kGameRowFirst));
    EXPECT_EQ(image.pixelColor(InRow(2)), Rgb(kGameRowSecond));
    EXPECT_EQ(image.pixelColor(InRow(3)), Rgb(kGameRowFirst));
    // Below the rows the list's own background.
    EXPECT_EQ(image.pixelColor(InRow(4)), Rgb(kGameListBackground));

    // The status line is the row's bottom third: green only where it plays.
    const auto status = [&](int row, bool (*is)(QColor)) {
        // The status band spans from y 31 within the row to the row's end, out of the 45-pixel row
        // height.
        return CountPixels(image, 45 * (row - 1) + 31, 45 * row, is);
    };
    EXPECT_GT(status(1, Green), 10);
    EXPECT_EQ(status(1, Grey), 0);
    EXPECT_GT(status(2, Grey), 10);
    EXPECT_EQ(status(2, Green), 0);
    EXPECT_GT(status(3, Grey), 10);
    // Names and players in black on every row.
    for (int row = 1; row <= 3; ++row)
        EXPECT_GT(CountPixels(image, 45 * (row - 1), 45 * (row - 1) + 31, Black), 20) << row;
}

TEST_F(GameListTest, ClickMarksTheRowAndTheMarkFollowsTheGameAcrossRebuilds) {
    RebuildIds({"10", "20"});
    Click(InRow(2));
    EXPECT_EQ(list.OLSelectedItem(), "20");
    // A marked row's blank pixels are drawn inverted.
    EXPECT_EQ(Render().pixelColor(InRow(2)), Inverted(kGameRowSecond));

    // Game 20 moves to row 3 and the mark goes with it. Row 2 now holds game 10 and shows its
    // plain second colour.
    RebuildIds({"5", "10", "20"});
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(InRow(2)), Rgb(kGameRowSecond));
    EXPECT_EQ(image.pixelColor(InRow(3)), Inverted(kGameRowFirst));
    EXPECT_EQ(list.OLSelected(), 3);

    // Game 20 is gone, so the selection is cleared and no row is inverted.
    RebuildIds({"5", "10"});
    const QImage gone = Render();
    EXPECT_EQ(gone.pixelColor(InRow(2)), Rgb(kGameRowSecond));
    EXPECT_EQ(list.OLSelectedItem(), "");
}

TEST_F(GameListTest, ClickBelowTheLastRowHidesTheMarkAndDoubleClickThereOpensNothing) {
    RebuildIds({"10", "20"});
    std::vector<std::string> opened;
    QObject::connect(&list, &GameList::OnDoubleClick, &list,
                     [&](const std::string& id) { opened.push_back(id); });
    Click(InRow(1));
    // Row 3 is below the two rows: the click hides the mark on row 1, but "10" stays selected.
    Click(InRow(3));
    EXPECT_EQ(Render().pixelColor(InRow(1)), Rgb(kGameRowFirst));
    EXPECT_EQ(list.OLSelectedItem(), "10");

    // A double click below the rows opens nothing, while one on row 2 emits game 20's id.
    DoubleClick(InRow(3));
    EXPECT_TRUE(opened.empty());
    DoubleClick(InRow(2));
    EXPECT_EQ(opened, std::vector<std::string>{"20"});
}

TEST_F(GameListTest, ClickRaisesOnClickOnlyOnAMarkedRow) {
    RebuildIds({"10"});
    int clicks = 0;
    QObject::connect(&list, &GameList::OnClick, &list, [&] { ++clicks; });
    // A click below the only row marks nothing and so raises no OnClick.
    Click(InRow(3));
    EXPECT_EQ(clicks, 0);
    Click(InRow(1));
    EXPECT_EQ(clicks, 1);
}

TEST_F(GameListTest, ScrollBarShowsLaterRowsAtTheTop) {
    std::vector<std::string> ids;
    for (int i = 1; i <= 10; ++i) ids.push_back(std::to_string(i));
    RebuildIds(ids);
    auto* bar = list.findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isEnabled());
    // With 10 rows in 200 pixels, 4 rows fit whole, and the maximum is 10 - 4 + 1 = 7.
    EXPECT_EQ(bar->maximum(), 7);
    // The range starts at 1 and value v puts row v at the top. At value 2 the top shows game 2 in
    // the second colour.
    bar->setValue(2);
    EXPECT_EQ(Render().pixelColor(InRow(1)), Rgb(kGameRowSecond));
    // A click now lands on the row in view: the third game.
    Click(InRow(2));
    EXPECT_EQ(list.OLSelectedItem(), "3");
    // Value 7 puts row 7 at the top, so the fourth visible row is row 10 in the second colour.
    bar->setValue(7);
    EXPECT_EQ(Render().pixelColor(InRow(4)), Rgb(kGameRowSecond));  // row 10
}

TEST_F(GameListTest, ResizingSetsTheScrollBarByTheRowsThatFit) {
    std::vector<std::string> ids;
    for (int i = 1; i <= 6; ++i) ids.push_back(std::to_string(i));
    RebuildIds(ids);
    auto* bar = list.findChild<QScrollBar*>();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), 3);
    // 270 is exactly 6 × 45, so every row fits: the range is 1 to 1 and the bar is disabled.
    list.resize(165, 270);  // exactly six rows
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->maximum(), 1);
    // The bar keeps to the list's right edge and spans its full height after the resize.
    EXPECT_EQ(bar->geometry().right(), list.width() - 1);
    EXPECT_EQ(bar->height(), 270);
    list.resize(165, 100);
    EXPECT_TRUE(bar->isEnabled());
    // Only 2 whole rows fit in 100 pixels, so the maximum is 6 - 2 + 1 = 5.
    EXPECT_EQ(bar->maximum(), 5);
}

TEST_F(GameListTest, WheelScrollsRowByRow) {
    std::vector<std::string> ids;
    for (int i = 1; i <= 10; ++i) ids.push_back(std::to_string(i));
    RebuildIds(ids);
    const QPoint at = InRow(1);
    // A delta of -240 is two notches of 120 downward; one row per notch moves the value from 1 to
    // 3.
    QWheelEvent down(QPointF(at), QPointF(list.mapToGlobal(at)), QPoint(), QPoint(0, -240), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&list, &down);
    EXPECT_EQ(list.findChild<QScrollBar*>()->value(), 3);
}

// The name's line: how many pixel rows of the top 14 hold dark pixels.
int NameInkHeight(const QImage& image) {
    // Counts the pixel rows among the top 14, left of x 140, that hold any black pixel. The count
    // is the drawn height of the first row's name.
    int rows = 0;
    for (int y = 0; y < 14; ++y) {
        bool ink = false;
        for (int x = 0; x < 140 && !ink; ++x) ink = Black(image.pixelColor(x, y));
        rows += ink ? 1 : 0;
    }
    return rows;
}

TEST_F(GameListTest, ALongNameIsDrawnSmaller) {
    // "Hj" has an ascender and a descender, so its ink height follows the font size. The long name
    // must fall back to a smaller font and so cover fewer pixel rows.
    Rebuild({GameRecord("Hj", "adam", "eva", "1", "1")});
    const int shortName = NameInkHeight(Render());
    Rebuild({GameRecord("Hj Velmi dlouhy nazev hry pres cely radek", "adam", "eva", "1", "1")});
    const int longName = NameInkHeight(Render());
    EXPECT_GT(shortName, 0);
    EXPECT_GT(longName, 0);
    EXPECT_LT(longName, shortName);
}

TEST_F(GameListTest, HoverFramesTheRowAndTheTooltipReadsItsLines) {
    RebuildIds({"10", "20"});
    // This point is at y 65, inside row 2.
    const QPoint at(60, 45 + 20);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(list.mapToGlobal(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &move);
    EXPECT_EQ(list.cursor().shape(), Qt::PointingHandCursor);
    const QImage image = Render();
    // The hovered row is framed: its bottom pixel row (y 89) is black at x 0. Row 1's bottom pixel
    // row (y 44) keeps its colour.
    EXPECT_EQ(image.pixelColor(0, 45 + 44), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(0, 44), Rgb(kGameRowFirst));

    QHelpEvent help(QEvent::ToolTip, at, list.mapToGlobal(at));
    QCoreApplication::sendEvent(&list, &help);
    // The tooltip repeats the hovered row's text.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("hra 20, adam, eva, HRAJE SE"));

    // y 135 is where a fourth row would start, below both rows. The cursor goes back to the arrow
    // and the frame is removed.
    const QPoint below(60, 45 * 3);
    QMouseEvent away(QEvent::MouseMove, QPointF(below), QPointF(list.mapToGlobal(below)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&list, &away);
    EXPECT_EQ(list.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Render().pixelColor(0, 45 + 44), Rgb(kGameRowSecond));
}

// The server's mistakes: every record still makes a row that renders.
TEST_F(GameListTest, BadRecordsRenderWithoutHarm) {
    // The records cover an empty record, an unclosed tag, format-like and angle-bracket text,
    // control and unassigned bytes, and names far wider than a row.
    std::vector<std::string> records = {
        "",
        "<NM>neuzavřené",
        GameRecord("a<b %1 %2 100%", "<KL>", "x", "abc", "1"),
        GameRecord("\x01\n\x81\x98", "\t", "\x7f", "1", "2"),
        GameRecord(std::string(500, 'W'), std::string(300, 'M'), "eva", "1", "3"),
    };
    // Adds 3000 empty records, which must each still become a row; 5 + 3000 gives the 3005 counted
    // below.
    for (int i = 0; i < 3000; ++i) records.emplace_back();  // a count larger than the records
    Rebuild(records);
    const QImage image = Render();
    EXPECT_EQ(image.pixelColor(InRow(1)), Rgb(kGameRowFirst));
    EXPECT_EQ(list.Model().ShownCount(), 3005);
    // Scrolls to near the end of the 3005 rows; the render that follows must finish over the empty
    // rows.
    list.findChild<QScrollBar*>()->setValue(3000);
    Render();
}

}  // namespace
}  // namespace dorva
