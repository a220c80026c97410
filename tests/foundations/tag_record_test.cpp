/*
 * Tests the functions that read, build, replace and delete <KEY>value</KEY> elements in a record
 * string. Keys are compared after Windows-1250 upper-casing, but values come back exactly as
 * written. Reads and edits act on the first element whose opening tag is later closed. When no
 * such element exists, setting appends a new element and deleting leaves the record unchanged. The
 * copying and the in-place edit forms are held to the same expected results.
 */
#include "foundations/tag_record.h"

#include <gtest/gtest.h>

#include "foundations/windows1250.h"

namespace dorva {
namespace {

struct GetCase {
    const char* record;
    const char* key;
    const char* expected;  // "<default>" stands for the fallback
};

class GetTagCases : public ::testing::TestWithParam<GetCase> {};

TEST_P(GetTagCases, ReadsTheFirstWholeElement) {
    const GetCase& c = GetParam();
    EXPECT_EQ(GetTag(c.record, c.key, "<default>"), c.expected) << c.record << " / " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Table, GetTagCases,
    ::testing::Values(GetCase{"", "A", "<default>"},                    // empty record
                      GetCase{"<A></A>", "A", ""},                      // empty value is not the default
                      GetCase{"<name>Eva</name>", "NAME", "Eva"},       // key case ignored, value kept
                      GetCase{"<NAME>eVa</NAME>", "name", "eVa"},
                      GetCase{"<AB>1</AB><A>2</A>", "A", "2"},          // whole keys only
                      GetCase{"<A>1</A><A>2</A>", "A", "1"},            // first occurrence
                      GetCase{"<A><A>x</A></A>", "A", "<A>x"},          // first closing tag ends it
                      GetCase{"<A>x", "A", "<default>"},                // no closing tag
                      GetCase{"</A>x<A>", "A", "<default>"},            // closing before opening
                      GetCase{"xx<B>1</B>yy", "B", "1"},                // stray text around
                      GetCase{"<U1><N>Eva</N></U1>", "U1", "<N>Eva</N>"},  // nesting
                      GetCase{"<MSG<>?>h</MSG<>?>", "msg<>?", "h"}));   // key with < > ?

// Keys are compared after upper-casing Czech letters in Windows-1250, so a lower-case key finds an
// upper-case tag and the other way round.
TEST(TagRecord, KeysCompareWithCzechUpperCase) {
    const std::string record = Utf8ToCp1250("<ŘEČ>ano</ŘEČ><ůl>x</ůl>");
    EXPECT_EQ(GetTag(record, Utf8ToCp1250("řeč")), "ano");
    EXPECT_EQ(GetTag(record, Utf8ToCp1250("ŮL")), "x");
    // Values are cut from the record, not from its upper-cased copy.
    EXPECT_EQ(GetTag(Utf8ToCp1250("<k>žluť</k>"), "K"), Utf8ToCp1250("žluť"));
}

// Only the key is upper-cased; the value goes in exactly as given.
TEST(TagRecord, MakeTagUpperCasesTheKeyOnly) {
    EXPECT_EQ(MakeTag("name", "Jan"), "<NAME>Jan</NAME>");
    EXPECT_EQ(MakeTag(Utf8ToCp1250("čas"), "12"), Utf8ToCp1250("<ČAS>12</ČAS>"));
    EXPECT_EQ(MakeTag("v", std::to_string(800)), "<V>800</V>");
}

// afterSet and afterDelete are the records expected after setting value under key, or deleting
// key, starting each time from record.
struct EditCase {
    const char* record;
    const char* key;
    const char* value;
    const char* afterSet;
    const char* afterDelete;
};

class EditCases : public ::testing::TestWithParam<EditCase> {};

// inPlace is reset to the original record before DeleteTagIn, so the in-place delete starts from
// the same text as DeleteTag.
TEST_P(EditCases, SetAndDeleteActOnTheFirstElement) {
    const EditCase& c = GetParam();
    EXPECT_EQ(SetTag(c.record, c.key, c.value), c.afterSet);
    EXPECT_EQ(DeleteTag(c.record, c.key), c.afterDelete);
    std::string inPlace = c.record;
    SetTagIn(inPlace, c.key, c.value);
    EXPECT_EQ(inPlace, c.afterSet);
    inPlace = c.record;
    DeleteTagIn(inPlace, c.key);
    EXPECT_EQ(inPlace, c.afterDelete);
}

// Setting replaces only the first element's value and rewrites its key in upper case. Deleting
// removes only the first element and keeps the text around it. A record with no closed element for
// the key gets a new element appended on set and stays as it was on delete; this covers an
// unclosed tag, a closing tag before any opening one, and a longer key such as AB.
INSTANTIATE_TEST_SUITE_P(
    Table, EditCases,
    ::testing::Values(EditCase{"", "A", "1", "<A>1</A>", ""},
                      EditCase{"<name>Eva</name>", "Name", "Jan", "<NAME>Jan</NAME>", ""},
                      EditCase{"<A>1</A><A>2</A>", "A", "3", "<A>3</A><A>2</A>", "<A>2</A>"},
                      EditCase{"x<B>1</B>y<C>2</C>", "B", "9", "x<B>9</B>y<C>2</C>", "xy<C>2</C>"},
                      EditCase{"<A>x", "A", "y", "<A>x<A>y</A>", "<A>x"},
                      EditCase{"</A>z", "A", "y", "</A>z<A>y</A>", "</A>z"},
                      EditCase{"<AB>1</AB>", "A", "2", "<AB>1</AB><A>2</A>", "<AB>1</AB>"}));

// The appended </A> now closes the original, still open <A>, so the first element runs from there
// and reads as x<A>y.
TEST(TagRecord, SetTagOnAnUnclosedElementAppendsAndReadsThrough) {
    EXPECT_EQ(GetTag(SetTag("<A>x", "A", "y"), "A"), "x<A>y");
}

// Each round reads the first U, keeps its value, then deletes that element, so the next round sees
// the next item. The empty <U></U> reads as an empty string and ends the loop, leaving it and d in
// the record.
TEST(TagRecord, ListWalkVisitsEveryItemInOrderAndStopsAtAnEmptyValue) {
    std::string record = "<CNT>3</CNT><U>a</U><U>b</U><U></U><U>d</U>";
    std::string seen;
    for (std::string v; !(v = GetTag(record, "U")).empty(); DeleteTagIn(record, "U")) seen += v;
    EXPECT_EQ(seen, "ab");
    EXPECT_EQ(record, "<CNT>3</CNT><U></U><U>d</U>");
}

}  // namespace
}  // namespace dorva
