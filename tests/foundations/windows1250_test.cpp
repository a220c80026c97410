#include "foundations/windows1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace dorva {
namespace {

// What the C library's converter makes of one Windows-1250 byte; "" where it
// knows no character for it.
std::string IconvToUtf8(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-8", "WINDOWS-1250");
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* inp = in;
    char* outp = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    const std::size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    iconv_close(cd);
    if (r == static_cast<std::size_t>(-1)) return "";
    return std::string(out, outp);
}

TEST(Windows1250, AgreesWithIconvForAll256Codes) {
    int unmapped = 0;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string expected = IconvToUtf8(static_cast<unsigned char>(b));
        if (expected.empty()) {
            ++unmapped;
            EXPECT_EQ(Cp1250ToUtf8(byte), "?") << b;
            continue;
        }
        EXPECT_EQ(Cp1250ToUtf8(byte), expected) << b;
        EXPECT_EQ(Utf8ToCp1250(expected), byte) << b;
    }
    EXPECT_EQ(unmapped, 5);
}

TEST(Windows1250, UnknownCharactersAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1250("a€b"), "a\x80" "b");
    EXPECT_EQ(Utf8ToCp1250("日本"), "??");
    EXPECT_EQ(Utf8ToCp1250("😀"), "?");
    EXPECT_EQ(Utf8ToCp1250("a\xC3"), "a?");            // cut short at the end
    EXPECT_EQ(Utf8ToCp1250("a\xC3x"), "a?x");          // cut short before ASCII
    EXPECT_EQ(Utf8ToCp1250("\x80" "z"), "?z");         // stray continuation byte
    EXPECT_EQ(Utf8ToCp1250("Příliš"), "P\xF8\xED" "li\x9A");
}

TEST(Windows1250, UpperCaseKeepsLengthAndCoversCzechLetters) {
    EXPECT_EQ(UpperCp1250(Utf8ToCp1250("příliš žluťoučký kůň úpěl ďábelské ódy")),
              Utf8ToCp1250("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ ÚPĚL ĎÁBELSKÉ ÓDY"));
    EXPECT_EQ(UpperCp1250(Utf8ToCp1250("łąśźżľŕäöüőű")), Utf8ToCp1250("ŁĄŚŹŻĽŔÄÖÜŐŰ"));
    // Characters without a one-character capital in the code page stay.
    EXPECT_EQ(UpperCp1250(Utf8ToCp1250("ß÷µ˙1<>")), Utf8ToCp1250("ß÷µ˙1<>"));
    // Every mapping is onto a letter that maps to itself.
    for (int b = 0; b < 256; ++b) {
        const auto u = UpperCp1250(static_cast<unsigned char>(b));
        EXPECT_EQ(UpperCp1250(u), u) << b;
    }
}

TEST(PrintableCp1250, ControlBytesAndUnassignedCodesBecomeQuestionMarks) {
    EXPECT_EQ(PrintableCp1250(std::string("a\tb\x7F\x81\x83\x88\x90\x98") + "\x9A" + "<%"),
              "a?b??????\x9A<%");
    EXPECT_EQ(PrintableCp1250(std::string("\0x", 2)), "?x");
}

}  // namespace
}  // namespace dorva
