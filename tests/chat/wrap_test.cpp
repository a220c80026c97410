/*
 * Tests WrapLines, which splits UTF-16 text into pieces of start and length, each fitting a pixel
 * limit, by asking a caller-supplied measure for the width of a span. Widths come from a fixed
 * table, and Measure counts its calls so a test can bound how many prefixes are measured.
 * Reference states the rule one character at a time, and 300 random texts must wrap the same way
 * under both. IndentSpaces is checked with a measure that makes each space 3 pixels wide.
 */
#include "chat/wrap.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace dorva {
namespace {

// Every character 6 pixels wide, except "i" (2) and "m" (10).
int CharWidth(char16_t c) {
    // With these widths, "mi" measures 12 and "aaaaaaaaaa" measures exactly 60.
    if (c == u'i') return 2;
    if (c == u'm') return 10;
    return 6;
}

struct Measure {
    std::u16string_view text;
    // calls is mutable so the const call operator can count, and WrapLines gets the Measure
    // through std::cref so the counting happens on this object.
    mutable long calls = 0;
    int operator()(std::size_t start, std::size_t count) const {
        ++calls;
        int width = 0;
        for (std::size_t i = start; i < start + count; ++i) width += CharWidth(text[i]);
        return width;
    }
};

// Turns each piece back into its text so the results can be compared as strings.
std::vector<std::u16string> Lines(std::u16string_view text, int limit) {
    Measure measure{text};
    std::vector<std::u16string> lines;
    for (const WrapPiece& piece : WrapLines(text, limit, std::cref(measure)))
        lines.emplace_back(text.substr(piece.start, piece.length));
    return lines;
}

// The rule as the view states it: n = 1, 2, ... until the first n
// characters are wider than the limit, then cut after their last space or
// before their last character; at least one character a line.
std::vector<std::u16string> Reference(std::u16string text, int limit) {
    std::vector<std::u16string> lines;
    Measure measure{text};
    while (!text.empty()) {
        measure.text = text;
        std::size_t n = 1;
        while (n <= text.size() && measure(0, n) <= limit) ++n;
        if (n > text.size()) {
            lines.push_back(text);
            break;
        }
        const std::size_t space = text.substr(0, n).rfind(u' ');
        // For "aaaa bbbb cccc" with limit 60, 11 characters measure 66, so n is 11; the last space
        // among them is at 9, so the line is "aaaa bbbb ". Without a space the cut falls one
        // character before n.
        std::size_t piece = space != std::u16string::npos ? space + 1 : n - 1;
        // A first character wider than the limit gives n = 1 and a cut of 0, which is raised to 1
        // so the loop always advances.
        if (piece == 0) piece = 1;
        lines.push_back(text.substr(0, piece));
        text.erase(0, piece);
    }
    // Empty text gives one empty line, as WrapLines does.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

TEST(WrapLines, CutsWhereTheTextFirstGrowsWiderThanTheLimit) {
    struct Case {
        const char* what;
        std::u16string text;
        int limit;
        std::vector<std::u16string> lines;
    };
    const Case cases[] = {
        {"short: one line", u"     ahoj", 100, {u"     ahoj"}},
        {"break at the last space, kept on the upper line", u"aaaa bbbb cccc", 60, {u"aaaa bbbb ", u"cccc"}},
        {"a space that does not fit still ends the upper line",
         u"aaaaaaaaaa bb",
         60,
         {u"aaaaaaaaaa ", u"bb"}},
        {"a word longer than the line: one character early",
         u"abcdefghjklmnopq",
         60,
         {u"abcdefghjk", u"lmnopq"}},
        {"exactly the limit fits", u"aaaaaaaaaa", 60, {u"aaaaaaaaaa"}},
        {"narrower than one character: one a line", u"abc", 3, {u"a", u"b", u"c"}},
        {"no room at all still ends", u"ab", -5, {u"a", u"b"}},
        {"empty text: one empty line", u"", 60, {u""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.text, c.limit), c.lines) << c.what;
}

TEST(WrapLines, GivesTheLinesOfTheCharacterByCharacterRule) {
    // The fixed seed makes every run draw the same texts. Limits range from -5 to 114, covering
    // lines too narrow for any character.
    std::mt19937 random(7);
    // Three spaces in ten give many break points, and i, x, m cover widths 2, 6 and 10.
    const std::u16string alphabet = u"abcimm   x";
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 200);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        const int limit = static_cast<int>(random() % 120) - 5;
        ASSERT_EQ(Lines(text, limit), Reference(text, limit)) << "round " << round << " limit " << limit;
    }
}

TEST(WrapLines, MeasuresAFewPrefixesPerLineNotEveryOne) {
    std::u16string text;
    for (int i = 0; i < 10000; ++i) text += (i % 7 == 6) ? u' ' : u'a';
    Measure measure{text};
    const std::vector<WrapPiece> lines = WrapLines(text, 400, std::cref(measure));
    EXPECT_GT(lines.size(), 100u);
    // Testing every prefix would cost about 66 calls per line at this limit; fewer than 12 per
    // line requires the search to skip ahead.
    EXPECT_LT(measure.calls, static_cast<long>(lines.size()) * 12);

    const std::u16string word(100000, u'w');
    Measure wordMeasure{word};
    const std::vector<WrapPiece> wordLines = WrapLines(word, 400, std::cref(wordMeasure));
    EXPECT_EQ(wordLines.size(), 100000u / 66 + 1);
    EXPECT_LT(wordMeasure.calls, static_cast<long>(wordLines.size()) * 12);
}

TEST(WrapLines, NeverSplitsASurrogatePair) {
    // "a" then three characters outside the basic plane, each two units.
    const std::u16string text = u"a\U0001F600\U0001F600\U0001F600";
    // These limits cut after "a" and between whole emoji; no line may end on a high surrogate.
    for (const int limit : {6, 12, 18, 24}) {
        for (const std::u16string& line : Lines(text, limit)) {
            ASSERT_FALSE(line.empty());
            EXPECT_FALSE(line.back() >= 0xD800 && line.back() <= 0xDBFF) << "limit " << limit;
        }
    }
}

TEST(IndentSpaces, AtLeastTheNameLengthAndAsWideAsTheName) {
    const auto spaces = [](std::size_t n) { return static_cast<int>(n) * 3; };
    // With 3 pixels a space, five spaces (15) already cover 10, so the name length 5 is returned.
    EXPECT_EQ(IndentSpaces(5, 10, spaces), 5u) << "five spaces are wider than the name already";
    // 14 spaces measure 42, the first count of at least 40, since 13 measure only 39.
    EXPECT_EQ(IndentSpaces(5, 40, spaces), 14u);
    // With zero-width spaces no count reaches the width, and the result falls back to the name
    // length.
    EXPECT_EQ(IndentSpaces(5, 40, [](std::size_t) { return 0; }), 5u) << "spaces without width still end";
}

}  // namespace
}  // namespace dorva
