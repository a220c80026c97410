#include "tracker/bot/line_shapes.h"

#include <gtest/gtest.h>

#include <string>

namespace dorva::tracker::bot {
namespace {

// Nine cells of a line with the new stone in the middle: 'X' own, 'O' the
// opponent's, '#' the board's edge, '.' empty.
int KeyOf(const std::string& line) {
    int key = 0, slot = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i == 4) continue;
        const int digit = line[i] == 'X' ? kLineOwn : line[i] == '.' ? kLineEmpty : kLineBlocked;
        key += digit * kLineDigitWeights[static_cast<std::size_t>(slot++)];
    }
    return key;
}

struct ShapeCase {
    const char* line;
    Shape shape;
};

class LineShapeCases : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(LineShapeCases, NamesWhatTheStoneMakes) {
    ASSERT_EQ(std::string(GetParam().line).size(), 9u);
    ASSERT_EQ(GetParam().line[4], 'X');
    EXPECT_EQ(LineShapes()[static_cast<std::size_t>(KeyOf(GetParam().line))], GetParam().shape)
        << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineShapeCases,
    ::testing::Values(ShapeCase{"XXXXX....", kFive}, ShapeCase{"...XXXXXX", kFive},  // an overline wins
                      ShapeCase{"...XXXX..", kOpenFour}, ShapeCase{"...XXXX.#", kOpenFour},
                      ShapeCase{".X.XXX.X.", kOpenFour},  // two fours along one line
                      ShapeCase{"..OXXXX..", kFour}, ShapeCase{"..#XXXX..", kFour},
                      ShapeCase{"..X.XXX..", kFour}, ShapeCase{"...XXX...", kOpenThree},
                      ShapeCase{"..X.XX...", kOpenThree}, ShapeCase{"..OXXX...", kThree},
                      ShapeCase{"..X.XXO..", kThree}, ShapeCase{"#..XX.X#.", kThree},
                      ShapeCase{"...XX....", kOpenTwo}, ShapeCase{"..X.X....", kOpenTwo},
                      ShapeCase{"..OXX....", kTwo}, ShapeCase{".O..XX.O.", kTwo},
                      ShapeCase{"....X....", kOne}, ShapeCase{"####X....", kOne},
                      ShapeCase{"XXXOX....", kOne},  // stones past a blocked cell count for nothing
                      ShapeCase{"##.OX..O.", kDead}, ShapeCase{"...OX.XO.", kDead}));

}  // namespace
}  // namespace dorva::tracker::bot
