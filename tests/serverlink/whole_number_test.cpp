// Whole numbers read from outside: any text gives a number within the
// field's range, and a number too large for it gives the nearer limit.

#include "serverlink/whole_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace dorva {
namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

TEST(WholeNumberTest, AnyTextGivesANumberWithinTheRange) {
    const struct {
        std::string text;
        long long low, high, expected;
    } cases[] = {
        {"42", kMin, kMax, 42},
        {" -7 ", kMin, kMax, -7},
        {"12,9", kMin, kMax, 12},
        {"-12.9", kMin, kMax, -12},
        {"", kMin, kMax, 0},
        {"abc", kMin, kMax, 0},
        {"12abc", kMin, kMax, 0},
        {"99999999999999999999", kMin, kMax, kMax},
        {"-99999999999999999999", kMin, kMax, kMin},
        {std::string(400, '9'), kMin, kMax, kMax},
        {"9223372036854775807", kMin, kMax, kMax},
        {"-5", 0, kMax, 0},
        {"", 1, 10, 1},
        {"11", 1, 10, 10},
        {"10", 1, 10, 10},
        {"99999999999999999999", 0, 2147483647, 2147483647},
        {"-99999999999999999999", -2147483648LL, 2147483647, -2147483648LL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WholeNumber(c.text, c.low, c.high), c.expected)
            << c.text << " in " << c.low << ".." << c.high;
    }
}

}  // namespace
}  // namespace dorva
