// The limits' options reach the running program: rates lowered on the
// command line refuse the next action at once, and each refusal is logged.

#include <gtest/gtest.h>

#include "foundations/tag_record.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva::test {
namespace {

// Its own process with lowered rates, outside the fixture. The checks show that the guest option
// lets two new guests in, and that the game and message options each allow one action before
// refusing.
TEST(LimitsE2e, RatesLoweredByOptionsRefuseWithTheRepliesTheClientKnows) {
    TrackerProcess tracker({"--guest-rate", "2/1", "--game-rate-session", "1/1", "--message-rate", "1/1"});
    tracker.Start();
    TrackerClient first(tracker), second(tracker), third(tracker);
    ASSERT_EQ(GetTag(first.Enter(), "CO"), "OK");
    ASSERT_EQ(GetTag(second.Enter(), "CO"), "OK");
    // Compared whole: the BUSY refusal carries no other tag.
    EXPECT_EQ(third.Enter(), "<CO>ERROR</CO><TYP>BUSY</TYP>") << "the third new guest within the minute";
    EXPECT_EQ(GetTag(second.ReturnAsGuest(), "UNM"), second.Name()) << "a returning guest is no new guest";

    EXPECT_EQ(GetTag(first.Send("CGAME", MakeTag("NAZEV", "stul")), "CO"), "OK");
    // The second game from the same session is refused with TYP DB under VTD CGAME, not with the
    // BUSY record.
    const std::string game = first.Send("CGAME", MakeTag("NAZEV", "stul2"));
    EXPECT_EQ(GetTag(game, "VTD"), "CGAME");
    EXPECT_EQ(GetTag(game, "TYP"), "DB");

    const std::string to = MakeTag("USR", second.Name()) + MakeTag("MSG", "ahoj");
    EXPECT_EQ(GetTag(first.Send("POSTMSG1", to), "CO"), "OK");
    EXPECT_EQ(first.Send("POSTMSG1", to), "<CO>ERROR</CO><TYP>BUSY</TYP>");

    // The process must exit with status 0, and the log is read only after it has stopped.
    EXPECT_EQ(tracker.Stop(), 0);
    const std::string log = tracker.Log();
    for (const char* kind : {"new guests", "games", "messages"}) {
        EXPECT_NE(log.find(std::string("refused ") + kind + " from 127.0.0.1"), std::string::npos) << kind;
    }
    // Refusals are logged, but the message text itself never reaches the log.
    EXPECT_EQ(log.find("ahoj"), std::string::npos);
}

}  // namespace
}  // namespace dorva::test
