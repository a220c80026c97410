// The share of games won, written as the players list and the rankings show it.

#include "lobby/win_rate.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace dorva {
namespace {

TEST(WinRateText, CutDownToOneDecimalWithTheGivenSeparator) {
    constexpr long long kMax = std::numeric_limits<long long>::max();
    for (const auto& [won, played, separator, text] :
         std::vector<std::tuple<long long, long long, char, std::string>>{
             {0, 0, '.', "0"},
             {5, 0, '.', "0"},
             {0, 7, '.', "0"},
             {1, 2, '.', "50"},
             {1, 3, '.', "33.3"},
             {2, 3, ',', "66,6"},
             {7, 7, '.', "100"},
             {1, 7, ',', "14,2"},
             {999, 1000, '.', "99.9"},
             {1, 1000, '.', "0.1"},
             {1, 1001, '.', "0"},
             // Numbers no real record carries still give a number.
             {kMax, 1, '.', "922337203685477580700"},
             {-1, 3, '.', "-33.4"},
             {3, 2, '.', "150"}}) {
        EXPECT_EQ(WinRateText(won, played, separator), text) << won << "/" << played;
    }
}

}  // namespace
}  // namespace dorva
