// The lines of the top three and the top 100.

#include "lobby/widgets/ranking_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "lobby/win_rate.h"

namespace dorva {
namespace {

// Wraps one place in a tag named after its number, so n = 3 gives "3p". Inside it go the name, a
// fixed 1200, the games won and the games played.
std::string Place(int n, const std::string& name, const std::string& won, const std::string& played) {
    return MakeTag(std::to_string(n) + "p", MakeTag("UN", name) + MakeTag("UE", "1200") +
                                                MakeTag("VHR", won) + MakeTag("OHR", played));
}

// The decimal is cut, not rounded: 2/3 is 66.66..., which becomes "66,6" with a comma separator.
// Whole values such as 50 or 100 show no decimal, and 0 played gives "0".
TEST(RankingLines, WinRateHasAtMostOneDecimalCutDown) {
    EXPECT_EQ(WinRateText(0, 0, '.'), "0");
    EXPECT_EQ(WinRateText(1, 2, '.'), "50");
    EXPECT_EQ(WinRateText(1, 3, '.'), "33.3");
    EXPECT_EQ(WinRateText(2, 3, ','), "66,6");
    EXPECT_EQ(WinRateText(7, 7, '.'), "100");
    EXPECT_EQ(PlaceLine(MakeTag("1p", MakeTag("VHR", "2") + MakeTag("OHR", "3")), 1, ','), "::::66,6% (2/3)");
}

TEST(RankingLines, PlaceLineAndMissingPlace) {
    const std::string record = Place(1, "Eva", "1", "2") + Place(2, "Karel", "0", "0");
    EXPECT_EQ(PlaceLine(record, 1), "Eva::1200::50% (1/2)");
    EXPECT_EQ(PlaceLine(record, 2), "Karel::1200::0% (0/0)");
    // A missing place keeps the separators with empty fields and 0% (0/0).
    EXPECT_EQ(PlaceLine(record, 3), "::::0% (0/0)");
}

TEST(RankingLines, TopHundredEndsAtTheFirstGap) {
    const std::string record =
        Place(1, "Eva", "1", "2") + Place(2, "Jan", "3", "4") + Place(4, "Ota", "1", "1");
    // Place 3 is absent, so the list stops after two lines and place 4 is dropped. Numbers are
    // padded to three digits, as in "001.".
    EXPECT_EQ(Top100Lines(record),
              (std::vector<std::string>{"001. Eva::1200::50% (1/2)", "002. Jan::1200::75% (3/4)"}));
    EXPECT_TRUE(Top100Lines("").empty());
}

}  // namespace
}  // namespace dorva
