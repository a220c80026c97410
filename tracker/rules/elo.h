#pragma once
// Elo ratings of registered users. Only a game between two registered users
// changes ratings; the caller decides that.

#include <utility>

namespace dorva::tracker {

inline constexpr int kStartRating = 1000;
inline constexpr int kEloFactor = 32;

// New ratings of A and B after a game; `scoreA` is 1 when A won, 0.5 for a
// draw, 0 when A lost. Each rating moves by K × (score − expected score),
// rounded to the nearest whole point.
std::pair<int, int> UpdateElo(int ratingA, int ratingB, double scoreA);

}  // namespace dorva::tracker
