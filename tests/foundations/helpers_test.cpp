/*
 * Checks the small helpers in foundations/helpers.h and the seconds clock from
 * foundations/clock.h. Number parsing, zero padding and path joining are driven by tables of
 * inputs with their expected results. FileExists is tried on files made in a TempDir. The clock is
 * given an injected LocalTime source, so a step across midnight or a year's end can be set up to
 * the half second.
 */
#include "foundations/helpers.h"

#include <gtest/gtest.h>

#include "foundations/clock.h"
#include "tests/support/temp_dir.h"

namespace dorva {
namespace {

// The table sets out the parser's rules. Surrounding spaces and one leading sign are allowed, and
// leading zeros are skipped. A comma or dot starts a fraction, which is cut off towards zero, so
// -3,75 gives -3. Any other trailing text, a comma with no digits after it, a lone sign, or a
// space between digits makes the whole value 0.
TEST(ToNumber, ReadsWholeNumbersAndDropsFractions) {
    const std::pair<const char*, double> cases[] = {{"", 0},
                                                    {"abc", 0},
                                                    {"12abc", 0},
                                                    {" 7 ", 7},
                                                    {"-3", -3},
                                                    {"+5", 5},
                                                    {"000000000043", 43},
                                                    {"3,75", 3},
                                                    {"-3,75", -3},
                                                    {"2.5", 2},
                                                    {"12,", 0},
                                                    {"-", 0},
                                                    {" ", 0},
                                                    {"1 2", 0},
                                                    {"0", 0},
                                                    {"99999999999", 99999999999.0}};
    // The text is quoted in the failure message so that empty and space-only inputs can be told
    // apart.
    for (const auto& [text, expected] : cases) EXPECT_EQ(ToNumber(text), expected) << '"' << text << '"';
    // The overload taking a double returns its argument unchanged, fraction included, unlike the
    // text form.
    EXPECT_EQ(ToNumber(12.9), 12.9);
}

// Zeros are added on the left until the width is reached. A number is first written as decimal
// text. Text already at or past the width comes back unchanged and is never cut, and empty text
// becomes all zeros.
TEST(PadLeft, FillsWithZerosUpToTheWidth) {
    EXPECT_EQ(PadLeft(43, 12), "000000000043");
    EXPECT_EQ(PadLeft("C3", 6), "0000C3");
    EXPECT_EQ(PadLeft("123456", 6), "123456");
    EXPECT_EQ(PadLeft("1234567", 6), "1234567");
    EXPECT_EQ(PadLeft("", 2), "00");
}

// Exactly one slash separates folder and relative part, whichever side brings its own, and
// backslashes on either side become slashes. A doubled slash at the very start of the folder
// survives, and a relative folder stays relative.
TEST(PathJoin, JoinsWithOneSlashAndTurnsBackslashes) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/opt/hra", "data\\Eva", "/opt/hra/data/Eva"},
        {"/opt/hra/", "/data/Eva", "/opt/hra/data/Eva"},
        {"/opt/hra\\", "data/Eva", "/opt/hra/data/Eva"},
        {"/", "x.ddb", "/x.ddb"},
        {"/opt/hra", "historie\\zpravy\\Eva.ddb", "/opt/hra/historie/zpravy/Eva.ddb"},
        {"//server/share", "a", "//server/share/a"},  // the leading pair stays
        {"/a", "b///c", "/a/b//c"},                   // one pass: "///" becomes "//"
        {"rel", "x", "rel/x"}};
    for (const auto& [folder, relative, expected] : cases)
        EXPECT_EQ(PathJoin(folder, relative), expected) << folder << " + " << relative;
}

// Only an existing regular file counts: a missing name gives false, and so does the scratch folder
// itself.
TEST(FileExists, OnlyReadableFiles) {
    test::TempDir dir;
    test::TempDir::Write(dir.File("a"), "x");
    EXPECT_TRUE(FileExists(dir.File("a")));
    EXPECT_FALSE(FileExists(dir.File("missing")));
    EXPECT_FALSE(FileExists(dir.Path()));  // a folder
}

// Pins the seconds for one date to a fixed value, so any change in the day arithmetic shows here
// first.
TEST(ClockSeconds, DayBaseOfAKnownDate) {
    EXPECT_EQ(DayBase(2006, 4, 17), 872380800.0);
}

// Each step puts the injected time half a second before midnight, reads the clock, then moves to
// half a second after midnight of the next day. On a continuous count, 86399.5 to 86400.5 is
// exactly one second, and this must hold across month ends, a leap day, and years into and out of
// leap years.
TEST(ClockSeconds, RunsOnAcrossMidnightAndNewYear) {
    struct Step {
        LocalTime before, after;
    };
    const Step steps[] = {{{2006, 4, 17, 86399.5}, {2006, 4, 18, 0.5}},  // midnight
                          {{2003, 12, 31, 86399.5}, {2004, 1, 1, 0.5}},  // into a leap year
                          {{2004, 2, 29, 86399.5}, {2004, 3, 1, 0.5}},   // leap day
                          {{2004, 12, 31, 86399.5}, {2005, 1, 1, 0.5}},  // out of a leap year
                          {{2000, 12, 31, 86399.5}, {2001, 1, 1, 0.5}},
                          {{2026, 12, 31, 86399.5}, {2027, 1, 1, 0.5}}};
    for (const Step& s : steps) {
        LocalTime now = s.before;
        // The lambda captures now by reference, so assigning to now below changes what this same
        // clock reads next.
        SecondsClock clock([&] { return now; });
        const double first = clock.ClockSeconds();
        now = s.after;
        EXPECT_DOUBLE_EQ(clock.ClockSeconds() - first, 1.0) << s.after.year << '-' << s.after.month;
    }
}

// With the real local time, a second reading must not be earlier than the first, and the first
// must already be past the start of 2020.
TEST(ClockSeconds, SystemClockAdvances) {
    SecondsClock clock;
    const double a = clock.ClockSeconds();
    EXPECT_GE(clock.ClockSeconds(), a);
    EXPECT_GT(a, DayBase(2020, 1, 1));
}

}  // namespace
}  // namespace dorva
