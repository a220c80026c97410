#include "lobby/win_rate.h"

namespace dorva {

namespace {

// Wide enough for any won × 1000 of two long longs, so numbers from a
// broken record cannot overflow.
__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 WideUnsigned;

std::string Digits(WideUnsigned value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value != 0);
    return text;
}

// Rounds toward minus infinity, as floor() does, for either sign.
Wide FloorDivide(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

}  // namespace

std::string WinRateText(long long won, long long played, char decimalSeparator) {
    if (played == 0) return "0";
    const Wide tenths = FloorDivide(static_cast<Wide>(won) * 1000, played);
    const WideUnsigned magnitude =
        tenths < 0 ? -static_cast<WideUnsigned>(tenths) : static_cast<WideUnsigned>(tenths);
    std::string text = tenths < 0 ? "-" : "";
    text += Digits(magnitude / 10);
    if (magnitude % 10 != 0) {
        text += decimalSeparator;
        text += Digits(magnitude % 10);
    }
    return text;
}

}  // namespace dorva
