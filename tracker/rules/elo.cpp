#include "tracker/rules/elo.h"

#include <cmath>

namespace dorva::tracker {

std::pair<int, int> UpdateElo(int ratingA, int ratingB, double scoreA) {
    const double expectedA = 1.0 / (1.0 + std::pow(10.0, (ratingB - ratingA) / 400.0));
    const double change = kEloFactor * (scoreA - expectedA);
    // Rounding the change once keeps the sum of the two ratings constant.
    const int delta = static_cast<int>(std::lround(change));
    return {ratingA + delta, ratingB - delta};
}

}  // namespace dorva::tracker
