/*
 * Checks UpdateElo, which takes both players' old ratings and the score of the first player (1 for
 * a win, 0.5 for a draw, 0 for a loss) and returns both new ratings as rounded whole numbers.
 */
#include "tracker/rules/elo.h"

#include <gtest/gtest.h>

namespace dorva::tracker {
namespace {

TEST(Elo, MovesByKTimesSurprise) {
    struct Case {
        int a, b;
        double score;
        int newA, newB;
    } cases[] = {
        {1000, 1000, 1, 1016, 984},  // even game: half of K
        {1000, 1000, 0.5, 1000, 1000}, {1000, 1000, 0, 984, 1016},
        {1200, 1000, 1, 1208, 992},   // expected 0.76: small gain
        {1200, 1000, 0, 1176, 1024},  // upset: large loss
        {1000, 1200, 0.5, 1008, 1192},
    };
    // In every case the new pair adds up to the old sum, so points only move between the two
    // players. For example, when 1200 beats 1000, 8 points move and the result is 1208 and 992.
    for (const auto& c : cases) {
        const auto [a, b] = UpdateElo(c.a, c.b, c.score);
        EXPECT_EQ(a, c.newA) << c.a << " vs " << c.b << " score " << c.score;
        EXPECT_EQ(b, c.newB) << c.a << " vs " << c.b << " score " << c.score;
    }
}

}  // namespace
}  // namespace dorva::tracker
