#include "chat/wrap.h"

#include <algorithm>

namespace dorva {

namespace {

bool HighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

// The most characters from `start` (at most `remaining`) that fit within
// `limit`, searched from `guess`: galloping up or down, then halving.
std::size_t LongestFit(std::size_t start, std::size_t remaining, std::size_t guess, int limit,
                       const WrapWidth& width) {
    const auto fits = [&](std::size_t count) { return count == 0 || width(start, count) <= limit; };
    std::size_t lo = 0;              // fits
    std::size_t hi = remaining + 1;  // does not fit (remaining + 1: unknown)
    guess = std::clamp<std::size_t>(guess, 1, remaining);
    std::size_t step = std::max<std::size_t>(1, guess / 8);
    if (fits(guess)) {
        lo = guess;
        while (lo < remaining) {
            const std::size_t probe = std::min(remaining, lo + step);
            if (!fits(probe)) {
                hi = probe;
                break;
            }
            lo = probe;
            step *= 2;
        }
        if (lo == remaining) return lo;
    } else {
        hi = guess;
        while (hi > 1) {
            const std::size_t probe = hi > step ? hi - step : 0;
            if (fits(probe)) {
                lo = probe;
                break;
            }
            hi = probe;
            step *= 2;
        }
    }
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace

std::vector<WrapPiece> WrapLines(std::u16string_view text, int limit, const WrapWidth& width) {
    std::vector<WrapPiece> lines;
    std::size_t pos = 0;
    std::size_t guess = 16;
    while (pos < text.size()) {
        const std::size_t remaining = text.size() - pos;
        const std::size_t fit = LongestFit(pos, remaining, guess, limit, width);
        if (fit == remaining) {
            lines.push_back({pos, remaining});
            return lines;
        }
        // The first fit + 1 characters are too wide: cut after their last
        // space, or inside the word one character before the limit.
        const std::u16string_view measured = text.substr(pos, fit + 1);
        const std::size_t space = measured.rfind(u' ');
        std::size_t piece = space != std::u16string_view::npos ? space + 1 : fit;
        if (piece == 0) piece = 1;  // no room for one character: one a line all the same
        if (piece < remaining && HighSurrogate(text[pos + piece - 1])) piece = piece > 1 ? piece - 1 : 2;
        lines.push_back({pos, piece});
        pos += piece;
        guess = std::max<std::size_t>(fit, 1);
    }
    if (lines.empty()) lines.push_back({0, 0});
    return lines;
}

std::size_t IndentSpaces(std::size_t nameCharacters, int nameWidth,
                         const std::function<int(std::size_t)>& spacesWidth) {
    std::size_t spaces = nameCharacters;
    int current = spacesWidth(spaces);
    while (current < nameWidth) {
        const int wider = spacesWidth(spaces + 1);
        if (wider <= current) break;  // a font whose spaces take no room
        ++spaces;
        current = wider;
    }
    return spaces;
}

}  // namespace dorva
