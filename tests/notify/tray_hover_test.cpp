// The pointer over the tray icon on virtual time: resting there opens the
// note, moving on over it does not, and moving along it while the note is
// up keeps the note and carries it along.

#include "notify/tray_hover.h"

#include <gtest/gtest.h>

#include "tests/notify/fake_note_view.h"
#include "tests/support/manual_scheduler.h"

namespace dorva::test {
namespace {

class TrayHoverTest : public ::testing::Test {
protected:
    TrayHoverTest() {
        view.pointer = {400, 400};  // away from the icon
        hover.SetWatching(true);
    }

    ManualScheduler time;
    FakeNoteView view;
    PopUpNote note{time, view};
    // An icon well left of the screen's right edge: the note starts at the
    // pointer.
    QRect icon{1000, 1060, 16, 16};
    TrayHover hover{time, note, [this] { return view.pointer; }, [this] { return icon; }};
};

TEST_F(TrayHoverTest, RestingHalfASecondOnTheIconOpensTheNote) {
    time.Advance(1'000);
    view.pointer = {1005, 1066};
    time.Advance(TrayHover::kWatchInterval);  // the watch sees the pointer arrive
    time.Advance(TrayHover::kRestInterval - 1);
    EXPECT_FALSE(view.shown);
    time.Advance(1);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.at, QPoint(1005, 1066 - 40 - 10));
    EXPECT_FALSE(hover.tmrShowTTP().Enabled());
}

TEST_F(TrayHoverTest, APointerThatKeepsMovingOverTheIconNeverOpensIt) {
    view.pointer = {1001, 1066};
    for (int step = 0; step < 50; ++step) {
        view.pointer.rx() = 1001 + step % 12;
        time.Advance(TrayHover::kWatchInterval);
    }
    EXPECT_FALSE(view.shown);
    time.Advance(TrayHover::kRestInterval + TrayHover::kWatchInterval);
    EXPECT_TRUE(view.shown) << "until it rests";
}

TEST_F(TrayHoverTest, MovingAlongTheIconKeepsTheNoteAndCarriesIt) {
    view.pointer = {1001, 1066};
    time.Advance(1'000);
    ASSERT_TRUE(view.shown);
    const int movesBefore = view.moves;
    for (int step = 1; step <= 10; ++step) {
        view.pointer.rx() = 1001 + step;
        time.Advance(300);
        ASSERT_TRUE(view.shown) << "step " << step;
    }
    EXPECT_GE(view.moves - movesBefore, 10);
    EXPECT_EQ(view.at.x(), 1011);

    // Off the icon, the note goes half a second after it left.
    view.pointer = {700, 900};
    time.Advance(10 + PopUpNote::kHideDelay);
    EXPECT_FALSE(view.shown);
}

TEST_F(TrayHoverTest, LeavingBeforeTheRestEndsOpensNothing) {
    view.pointer = {1005, 1066};
    time.Advance(300);
    view.pointer = {700, 900};
    time.Advance(5'000);
    EXPECT_FALSE(view.shown);
}

TEST_F(TrayHoverTest, WithoutAPlaceForTheIconOrAWatchNothingOpens) {
    icon = QRect();  // a notification area that does not say where the icon is
    view.pointer = {1005, 1066};
    time.Advance(5'000);
    EXPECT_FALSE(view.shown);

    icon = QRect(1000, 1060, 16, 16);
    hover.SetWatching(false);  // the icon taken away
    time.Advance(5'000);
    EXPECT_FALSE(view.shown);
}

}  // namespace
}  // namespace dorva::test
