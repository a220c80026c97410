#pragma once
// The share of games won, as the players list and the rankings write it.

#include <string>

namespace dorva {

// Windows-1250 text: "0" when no game was played, otherwise
// floor(10 × won × 100 / played) / 10 with at most one decimal after
// `decimalSeparator` (1 of 3 → "33.3", 1 of 2 → "50", 2 of 3 → "66.6").
std::string WinRateText(long long won, long long played, char decimalSeparator);

}  // namespace dorva
