#pragma once
// The win rate as the players list and the rankings show it.

#include <string>

namespace dorva {

// "0" without games, else floor(10 × won × 100 / played) / 10 with at most
// one decimal after `separator`: 1 of 3 → "33.3", 1 of 2 → "50". Counts
// that are negative or absurdly large (a damaged reply) still give a text.
std::string WinRateText(double won, double played, char separator = '.');

// A count as the lists print it: the whole number, fraction dropped; out of
// range values are clamped so that no cast overflows.
std::string CountText(double value);

}  // namespace dorva
