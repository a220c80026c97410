/*
 * Checks the pure helpers behind the server measures: the lag step for how long a request took,
 * the clamping of the lag and its drift toward 2.5, the quality word for a lag, and the
 * availability percentage from two scores.
 */
#include "serverlink/server_measures.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

TEST(ServerMeasuresTest, LagFollowsTheDurationOfARequest) {
    // By duration in seconds: up to 1.0 gives -0.4, above that until 3 gives -0.1, from 3 until 6
    // gives +0.3, and from 6 on gives +0.5.
    const struct {
        double seconds, change;
    } cases[] = {{0.2, -0.4}, {1.0, -0.4}, {1.01, -0.1}, {2.99, -0.1},
                 {3.0, 0.3},  {5.99, 0.3}, {6.0, 0.5},   {30, 0.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LagChangeForDuration(c.seconds), c.change) << c.seconds;
}

TEST(ServerMeasuresTest, LagIsClampedAndDrawnTowardTwoAndAHalf) {
    // The lag is clamped to 0..10, then moved 0.05 toward 2.5 unless it is already closer than
    // that. So -3 becomes 0 and then 0.05, 14 becomes 10 and then 9.95, and 2.47 stays.
    const struct {
        double before, after;
    } cases[] = {{-3, 0.05}, {0, 0.05}, {2, 2.05}, {2.5, 2.5}, {2.47, 2.47}, {9, 8.95}, {14, 9.95}};
    for (const auto& c : cases) {
        double lag = c.before;
        SettleServerLag(lag);
        EXPECT_NEAR(lag, c.after, 1e-12) << c.before;
    }
}

TEST(ServerMeasuresTest, QualityWordAndAvailability) {
    EXPECT_EQ(ServerQualityWord(0), QStringLiteral("výborná"));
    EXPECT_EQ(ServerQualityWord(0.99), QStringLiteral("výborná"));
    EXPECT_EQ(ServerQualityWord(1), QStringLiteral("normální"));
    EXPECT_EQ(ServerQualityWord(3.99), QStringLiteral("normální"));
    EXPECT_EQ(ServerQualityWord(4), QStringLiteral("špatná"));
    EXPECT_EQ(ServerQualityWord(6), QStringLiteral("hrozná"));
    EXPECT_EQ(ServerQualityWord(10), QStringLiteral("hrozná"));

    EXPECT_EQ(AvailabilityText(0, 0), QStringLiteral("0%"));
    EXPECT_EQ(AvailabilityText(0, 2), QStringLiteral("0%"));
    // Two against one is 66.67 percent, shown cut down to 66 rather than rounded.
    EXPECT_EQ(AvailabilityText(2, 1), QStringLiteral("66%"));
    EXPECT_EQ(AvailabilityText(0.99, 0), QStringLiteral("100%"));
}

}  // namespace
}  // namespace dorva
