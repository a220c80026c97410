/*
 * Tests NumberedTags, which looks up the numbered elements key1, key2 and so on in a tag record.
 * Its answers are checked against FindTag, the plain lookup from tag_record.h. A hand-made record
 * covers ordinary use, a table of odd records covers malformed and tricky input, and records glued
 * together at random hunt for disagreements the table missed. In every case ExpectSameAsFindTag
 * requires both lookups to give the same answer, present or absent, for each number it tries.
 */
#include "foundations/numbered_tags.h"

#include <gtest/gtest.h>

#include <random>

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva {
namespace {

// NumberedTags must answer every n exactly as FindTag does, one past the
// count and zero included; nothing else about a record may change that.
void ExpectSameAsFindTag(const std::string& record, const std::string& key, std::size_t count) {
    const NumberedTags tags(record, key, count);
    for (std::size_t n = 0; n <= count + 1; ++n) {
        // The FindTag key is built by plain concatenation, so n = 3 with key U asks for U3 and
        // never U03.
        EXPECT_EQ(tags.Find(n), FindTag(record, key + std::to_string(n)))
            << "record " << record << ", key " << key << ", n " << n << " of " << count;
    }
}

// With a count of 3, U1 to U3 are answered in order. An empty element gives an empty string, which
// is distinct from the nullopt returned for the missing U4. U10 lies past the count and is still
// found.
TEST(NumberedTagsTest, ReadsAWellFormedListInOrder) {
    const std::string record = "<CNT>3</CNT><U1><N>a</N></U1><U2></U2><U3><N>c</N></U3><U10>x</U10>";
    const NumberedTags tags(record, "U", 3);
    EXPECT_EQ(tags.Find(1), "<N>a</N>");
    EXPECT_EQ(tags.Find(2), "");
    EXPECT_EQ(tags.Find(3), "<N>c</N>");
    EXPECT_EQ(tags.Find(4), std::nullopt);
    EXPECT_EQ(tags.Find(10), "x");  // above the count: looked up the slow way
}

// what names the case in the failure trace; count is how many numbered elements NumberedTags is
// built to expect, whatever the record actually holds.
struct OddCase {
    const char* what;
    std::string record;
    std::string key;
    std::size_t count;
};

// Each case targets a spot where a numbered scan could part from FindTag: gaps and reversed order,
// a count far above the elements or zero, an element nested in another, an earlier duplicate,
// mixed case, leading zeros, and keys that are prefixes of longer names. Others cover unclosed or
// reversed tags, truncation, and keys ending in a dash or a digit or holding Czech letters that
// must be upper-cased in Windows-1250.
TEST(NumberedTagsTest, OddRecordsReadAsFindTagReadsThem) {
    const std::vector<OddCase> cases = {
        {"missing element", "<U1>a</U1><U3>c</U3>", "U", 3},
        {"out of order", "<U3>c</U3><U1>a</U1><U2>b</U2>", "U", 3},
        {"count above the elements", "<U1>a</U1>", "U", 50},
        {"count zero", "<U1>a</U1>", "U", 0},
        {"first of two, the earlier one inside another element", "<U2>x<U3>inner</U3></U2><U3>outer</U3>",
         "U", 3},
        {"a later copy first", "<U2>late</U2><U1>a</U1><U2>b</U2>", "U", 2},
        {"lower case tags", "<u1>a</u1><U2>b</u2><g1>x</G1>", "U", 2},
        {"leading zeros name no element", "<U01>a</U01><U1>b</U1><U0>z</U0>", "U", 2},
        {"longer numbers and keys", "<U12>a</U12><UU1>b</UU1><U1X>c</U1X><U1>d</U1>", "U", 12},
        {"unclosed element", "<U1>a<U2>b</U2><U3>c</U3>", "U", 3},
        {"closing tag before its opening", "</U1><U1>a</U1>", "U", 1},
        {"nested opening marks", "<<U1>a</U1><U<U2>b</U2", "U", 2},
        {"truncated at the end", "<U1>a</U1><U2", "U", 2},
        {"a key with a dash", "<MSG-1><ID>7</ID></MSG-1><MSG-2></msg-2>", "MSG-", 2},
        {"a key ending in a digit", "<A11>x</A11><A1>y</A1>", "A1", 1},
        {"Czech key in either case", Utf8ToCp1250("<čÍSLO1>a</ČÍSLO1><ČÍSLO2>b</čísLO2>"),
         Utf8ToCp1250("Číslo"), 2},
    };
    for (const OddCase& c : cases) {
        // The trace adds the case's name to every failure raised inside the helper, whose own
        // message shows only record, key and numbers.
        SCOPED_TRACE(c.what);
        ExpectSameAsFindTag(c.record, c.key, c.count);
    }
}

// Records glued together from fragments that make near-misses likely.
TEST(NumberedTagsTest, RandomRecordsReadAsFindTagReadsThem) {
    // The pieces mix whole tags, half tags, lower-case and foreign tags and stray digits. Glued
    // together, they often form near-misses such as <U followed by 1 and 0, or a closing tag in
    // the wrong case.
    const std::vector<std::string> pieces = {"<U1>",   "</U1>", "<U2>", "</U2>", "<u3>",  "</U3>", "<U10>",
                                             "</U10>", "<U",    "1",    ">",     "<",     "</",    "U",
                                             "0",      "x",     "<G1>", "</G1>", "<U11>", "</u11>"};
    // A fixed seed makes every run build the same 500 records, so a failure can be reproduced.
    std::mt19937 random(20251213);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    // Up to 24 pieces per record; a length of 0 gives an empty record, which is compared as well.
    std::uniform_int_distribution<int> length(0, 24);
    for (int round = 0; round < 500; ++round) {
        std::string record;
        for (int i = length(random); i > 0; --i) record += pieces[piece(random)];
        // With a count of 11, the U10 and U11 pieces fall inside the range, and the helper also
        // asks for 0 and 12.
        ExpectSameAsFindTag(record, "U", 11);
    }
}

}  // namespace
}  // namespace dorva
