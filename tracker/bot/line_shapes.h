#pragma once
// What one stone makes along one line: the shape of the line through a cell
// once a player has put a stone there, read from the four cells on either
// side. Overlines count as five, as on the tracker's board.

#include <array>
#include <cstdint>

namespace dorva::tracker::bot {

// Ordered by strength.
enum Shape : std::uint8_t {
    kDead,       // no five can ever pass through the cell along this line
    kOne,        // room for five, nothing to build on
    kTwo,        // one more stone makes a three
    kOpenTwo,    // one more stone makes an open three
    kThree,      // one more stone makes a four
    kOpenThree,  // one more stone makes an open four
    kFour,       // one cell left to five
    kOpenFour,   // two or more cells left to five: the opponent cannot stop both
    kFive,
};
inline constexpr int kShapeCount = 9;

// A line seen from its middle cell: digits of the cells at −4…−1 and +1…+4
// (nearest last on the left, nearest first on the right), in base 3.
inline constexpr int kLineKeys = 6561;
enum LineCell : std::uint8_t { kLineEmpty = 0, kLineOwn = 1, kLineBlocked = 2 };
inline constexpr std::array<int, 8> kLineDigitWeights = {1, 3, 9, 27, 81, 243, 729, 2187};

// The shape the middle cell makes when its player takes it, for every key.
const std::array<Shape, kLineKeys>& LineShapes();

}  // namespace dorva::tracker::bot
