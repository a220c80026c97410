// The win rate shared by the players list and the rankings.

#include "lobby/win_rate.h"

#include <gtest/gtest.h>

#include <limits>

namespace dorva {
namespace {

TEST(WinRateText, CutDownToOneDecimalAndNoTrailingZero) {
    struct Case {
        double won, played;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, '.', "0"},
        {5, 0, '.', "0"},
        {1, 3, '.', "33.3"},
        {1, 2, '.', "50"},
        {2, 3, ',', "66,6"},
        {7, 7, '.', "100"},
        {1, 7, '.', "14.2"},
        {0, 9, '.', "0"},
        {999, 1000, '.', "99.9"},
        // Damaged counts still give a text, with the sign where there is one.
        {-1, 2, '.', "-50"},
        {-1, 300, '.', "-0.4"},
        {5, 2, '.', "250"},
        {1e300, 1, '.', "100000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WinRateText(c.won, c.played, c.separator), c.text) << c.won << "/" << c.played;
}

TEST(WinRateText, NotANumberGivesZeroInsteadOfAnOverflow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(WinRateText(nan, 3), "0");
    EXPECT_EQ(CountText(nan), "0");
    EXPECT_EQ(CountText(-1e300), "-1000000000000000");
    EXPECT_EQ(CountText(12.9), "12");
}

}  // namespace
}  // namespace dorva
