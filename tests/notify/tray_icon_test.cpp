// The tray icon's pictures on virtual time: the envelope blinks every half
// second, stopping shows the picture last set for keeps (the away picture
// while the user is away), and a double click brings the window back only
// once the client has a user name.

#include "notify/tray_icon.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/manual_scheduler.h"

namespace dorva::test {
namespace {

using ::testing::ElementsAre;

std::string Name(TrayPicture picture) {
    switch (picture) {
        case TrayPicture::kNormal:
            return "normal";
        case TrayPicture::kAway:
            return "away";
        case TrayPicture::kEnvelope:
            return "envelope";
        case TrayPicture::kEmpty:
            return "empty";
    }
    return "?";
}

class TrayIconTest : public ::testing::Test {
protected:
    // What the icon showed, with the virtual time it showed it.
    std::vector<std::string> shown;
    bool userKnown = false;
    int restored = 0;
    ManualScheduler time;
    TrayIcon icon{time, TrayIconHooks{[this](TrayPicture picture) {
                                          shown.push_back(std::to_string(time.Now()) + " " + Name(picture));
                                      },
                                      [this] { return userKnown; }, [this] { ++restored; }}};
};

TEST_F(TrayIconTest, TheEnvelopeAndTheBlankTakeTurnsEveryHalfSecond) {
    icon.Flash(true);
    EXPECT_TRUE(icon.Flashing());
    time.Advance(499);
    EXPECT_TRUE(shown.empty()) << "the first change comes with the first tick";
    time.Advance(1'501);
    EXPECT_THAT(shown, ElementsAre("500 envelope", "1000 empty", "1500 envelope", "2000 empty"));
}

TEST_F(TrayIconTest, AskingAgainWhileBlinkingKeepsTheBeat) {
    icon.Flash(true);
    time.Advance(300);
    icon.Flash(true);
    time.Advance(200);
    EXPECT_THAT(shown, ElementsAre("500 envelope"));
}

TEST_F(TrayIconTest, StoppingShowsThePictureLastSetForKeeps) {
    struct Case {
        TrayPicture kept;
        int blinks;
    };
    // Stopped on either face of the blink: the picture comes back all the same.
    for (const Case c :
         {Case{TrayPicture::kNormal, 3}, Case{TrayPicture::kAway, 3}, Case{TrayPicture::kAway, 4}}) {
        icon.SetIcon(c.kept, false);
        icon.Flash(true);
        time.Advance(500 * c.blinks);
        ASSERT_NE(icon.Current(), c.kept);
        icon.Flash(false);
        EXPECT_FALSE(icon.Flashing());
        EXPECT_EQ(icon.Current(), c.kept) << Name(c.kept) << " after " << c.blinks;
        shown.clear();
        time.Advance(5'000);
        EXPECT_TRUE(shown.empty()) << "no tick after the stop";
    }
}

TEST_F(TrayIconTest, GoingAwayWhileBlinkingIsThePictureToComeBackTo) {
    icon.Flash(true);
    time.Advance(500);
    icon.SetIcon(TrayPicture::kAway, false);
    time.Advance(500);
    icon.Flash(false);
    EXPECT_THAT(shown, ElementsAre("500 envelope", "500 away", "1000 envelope", "1000 away"));
}

TEST_F(TrayIconTest, TheBlinkNeverBecomesThePictureToComeBackTo) {
    icon.SetIcon(TrayPicture::kEnvelope, true);
    icon.Flash(false);
    EXPECT_EQ(icon.Current(), TrayPicture::kNormal);
}

TEST_F(TrayIconTest, DoubleClickRestoresTheWindowOnlyOnceAUserNameIsKnown) {
    icon.DoubleClicked();
    EXPECT_EQ(restored, 0);
    userKnown = true;
    icon.DoubleClicked();
    EXPECT_EQ(restored, 1);
}

}  // namespace
}  // namespace dorva::test
