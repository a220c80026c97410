#include "lobby/win_rate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dorva {

namespace {

// Well inside what a long long holds, and far beyond any real count.
constexpr double kLimit = 1e15;

long long Clamped(double value) {
    if (std::isnan(value)) return 0;
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

}  // namespace

std::string WinRateText(double won, double played, char separator) {
    if (played == 0) return "0";
    const long long tenths = Clamped(std::floor(10 * won * 100 / played));
    const long long whole = std::llabs(tenths) / 10;
    const long long decimal = std::llabs(tenths) % 10;
    std::string text = tenths < 0 ? "-" : "";
    text += std::to_string(whole);
    if (decimal != 0) {
        text += separator;
        text += std::to_string(decimal);
    }
    return text;
}

std::string CountText(double value) {
    return std::to_string(Clamped(std::trunc(value)));
}

}  // namespace dorva
