// Reading the state record of a refresh reply, whole and damaged.

#include "game/qref.h"

#include <gtest/gtest.h>

namespace dorva {
namespace {

struct QrefCase {
    std::string text;
    SeatHolder noughts, crosses;
    int state;
    int lastMove;
    std::string symbol;
    bool intact;
};

TEST(QrefTest, ReadsAsFarAsTheRecordGoes) {
    constexpr auto kUser = SeatHolder::kUser, kOther = SeatHolder::kOther, kFree = SeatHolder::kFree;
    const QrefCase cases[] = {
        {"2113FFX", kUser, kOther, 1, 1023, "X", true},    {"2133FFX", kUser, kOther, 3, 1023, "X", true},
        {"12202EEo", kOther, kUser, 2, 0x02E, "E", false},  // one character too many
        {"1212EEo", kOther, kUser, 1, 750, "o", true},     {"  0000 ", kFree, kFree, 0, 0, " ", true},
        {"2113F", kUser, kOther, 1, 63, "", false},        {"", kFree, kFree, 0, 0, "", false},
        {"0aZ3FFX", kFree, kFree, 0, 1023, "X", false},   // the state is no digit
        {"211G00X", kUser, kOther, 1, 0, "X", false},     // the move is no number
        {"2115DDX", kUser, kOther, 1, 1501, "X", false},  // beyond the last cell
        {"2115DCQ", kUser, kOther, 1, 1500, "Q", false},  // no symbol of the game
        {"2115DC2", kUser, kOther, 1, 1500, "2", true},
    };
    for (const auto& c : cases) {
        const Qref qref = ReadQref(c.text);
        EXPECT_EQ(qref.noughts, c.noughts) << c.text;
        EXPECT_EQ(qref.crosses, c.crosses) << c.text;
        EXPECT_EQ(qref.state, c.state) << c.text;
        EXPECT_EQ(qref.lastMove, c.lastMove) << c.text;
        EXPECT_EQ(qref.symbol, c.symbol) << c.text;
        EXPECT_EQ(qref.intact, c.intact) << c.text;
    }
}

}  // namespace
}  // namespace dorva
