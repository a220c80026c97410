/*
 * Tests Encipher, which writes each byte as a group of six hex digits, and Decipher, which reads
 * those groups back. The tests cover worked values, lower-case hex, leftover characters in front,
 * non-hex digits, and codes outside the byte range, which throw DecipherError with number 65000.
 * They end with round trips over all 256 byte values and a Czech Windows-1250 sentence.
 */
#include "foundations/cipher.h"

#include <gtest/gtest.h>

#include "foundations/windows1250.h"

namespace dorva {
namespace {

TEST(Cipher, WorkedExample) {
    // Three bytes give three groups, 18 digits.
    EXPECT_EQ(Encipher("abc"), "0001260000C3000061");
    EXPECT_EQ(Decipher("0001260000C3000061"), "abc");
    EXPECT_EQ(Decipher("0000C3000061"), "ab");
    EXPECT_EQ(Encipher(""), "");
    EXPECT_EQ(Decipher(""), "");
}

TEST(Cipher, CountsWindows1250Codes) {
    EXPECT_EQ(Encipher(Utf8ToCp1250("č")), "0000E8");
    EXPECT_EQ(Decipher("0000e8"), Utf8ToCp1250("č"));  // lower-case hex reads too
}

TEST(Cipher, IgnoresCharactersLeftOverInFront) {
    // Five characters make no whole group, so nothing is read; in the 19-character text the extra
    // 'Z' in front is skipped.
    EXPECT_EQ(Decipher("00006"), "");
    EXPECT_EQ(Decipher("Z0001260000C3000061"), "abc");
}

TEST(Cipher, ZeroDifferenceIsCodeZero) {
    EXPECT_EQ(Decipher("000061000061"), std::string("a\0", 2));
}

TEST(Cipher, RejectsCodesOutsideTheByteRange) {
    // Each of these inputs must throw; reaching ADD_FAILURE means it was accepted.
    for (const char* bad : {"000060000061", "FFFFFF", "000200000000", "0001FF000000"}) {
        try {
            Decipher(bad);
            ADD_FAILURE() << bad << " deciphered";
        } catch (const DecipherError& e) {
            EXPECT_EQ(e.Number(), 65000);
            EXPECT_STREQ(e.Source(), "Neplatná šifra!");
            EXPECT_STREQ(e.Description(), "Zašifrovaný řetězec by zřejmě poškozen.");
        }
    }
}

TEST(Cipher, NonHexDigitsEndAGroupsValue) {
    // "00006G" reads as 6; "GGGGGG" as 0.
    EXPECT_EQ(Decipher("00006G"), std::string(1, '\x06'));
    EXPECT_EQ(Decipher("GGGGGG"), std::string(1, '\0'));
}

TEST(Cipher, RoundTripsEveryByte) {
    std::string all;
    for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(Decipher(Encipher(all)), all);
    const std::string czech = Utf8ToCp1250("Příliš žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(Decipher(Encipher(czech)), czech);
}

}  // namespace
}  // namespace dorva
