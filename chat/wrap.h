#pragma once
// The message view's word wrap, apart from any font: the caller measures.
// Lines are cut where the text first grows wider than the limit: after the
// last space among the characters measured, or one character before the
// limit inside a word that has no space. Widths are measured on a few
// prefixes per line (galloping from the previous line's length, then
// halving), never on every prefix, so a long message costs about as many
// measurements as it has lines.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace dorva {

struct WrapPiece {
    std::size_t start = 0;
    std::size_t length = 0;
    friend bool operator==(const WrapPiece&, const WrapPiece&) = default;
};

// The width of `count` characters of the text from `start`.
using WrapWidth = std::function<int(std::size_t start, std::size_t count)>;

// The lines of `text` within `limit`: every line holds at least one
// character (a limit narrower than one character still ends), a surrogate
// pair is never split, and an empty text is one empty line.
std::vector<WrapPiece> WrapLines(std::u16string_view text, int limit, const WrapWidth& width);

// How many spaces put the text just past a sender's name: at least as many
// as the name has characters, and more while they are narrower than the
// name. `spacesWidth(n)` is the width of n spaces.
std::size_t IndentSpaces(std::size_t nameCharacters, int nameWidth,
                         const std::function<int(std::size_t)>& spacesWidth);

}  // namespace dorva
