// The pop-up note on virtual time: it comes up at the pointer, stays while
// the pointer rests, and goes half a second after the pointer first leaves;
// its pointer watch runs only while it is up.

#include "notify/pop_up_note.h"

#include <gtest/gtest.h>

#include "tests/notify/fake_note_view.h"
#include "tests/support/manual_scheduler.h"

namespace dorva::test {
namespace {

class PopUpNoteTest : public ::testing::Test {
protected:
    ManualScheduler time;
    FakeNoteView view;
    PopUpNote note{time, view};
};

TEST_F(PopUpNoteTest, ComesUpAboveThePointerAndStaysWhileItRests) {
    EXPECT_FALSE(note.tmrCrPos().Enabled()) << "a hidden note watches nothing";
    note.Show();
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(note.Visible());
    // Near the right edge: pushed left, 10 px above the pointer.
    EXPECT_EQ(view.at, QPoint(1920 - 160 - 10, 1070 - 40 - 10));
    time.Advance(60'000);
    EXPECT_TRUE(view.shown);
}

TEST_F(PopUpNoteTest, GoesHalfASecondAfterThePointerFirstLeaves) {
    note.Show();
    time.Advance(100);
    view.pointer += QPoint(3, 0);
    time.Advance(10);  // the watch sees it: the hide timer starts
    time.Advance(200);
    view.pointer += QPoint(40, -5);  // moving on does not put the end off
    time.Advance(299);
    EXPECT_TRUE(view.shown);
    time.Advance(1);
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(note.Visible());
    EXPECT_FALSE(note.tmrCrPos().Enabled()) << "the watch ends with the note";
    EXPECT_FALSE(note.tmrHideMe().Enabled());
}

TEST_F(PopUpNoteTest, AHoverOverTheIconKeepsItUp) {
    note.Show();
    view.pointer += QPoint(5, 0);
    time.Advance(400);
    note.StopHideTimer();
    note.Position();  // the hover puts it at the pointer's new point
    time.Advance(5'000);
    EXPECT_TRUE(view.shown);
    EXPECT_EQ(view.at.x(), 1920 - 160 - 10);
}

TEST_F(PopUpNoteTest, HiddenFromOutsideItStopsWatching) {
    note.Show();
    note.Hide();
    EXPECT_FALSE(view.shown);
    EXPECT_FALSE(note.tmrCrPos().Enabled());
    // Positioning a hidden note (a new text) moves it but does not show it.
    note.Position();
    EXPECT_FALSE(view.shown);
}

}  // namespace
}  // namespace dorva::test
