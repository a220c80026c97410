// A game record becomes one row: its texts, colours, the places of its parts
// and the font its name fits in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "game/game_list_rows.h"

namespace dorva {
namespace {

// Concatenates one tag per field in the order name, noughts, crosses, code, id; records that leave
// out a tag are built with MakeTag directly.
std::string Record(const std::string& name, const std::string& noughts, const std::string& crosses,
                   const std::string& code, const std::string& id) {
    return MakeTag("NM", name) + MakeTag("KL", noughts) + MakeTag("KR", crosses) + MakeTag("NT", code) +
           MakeTag("ID", id);
}

// A row counts as playing only when the code reads 1 and both seats hold a player; codes 3, 0,
// "000" and the non-numeric "x1" all give not playing.
TEST(GameRowTest, StatusFollowsThePlayCodeAndBothSeats) {
    struct Case {
        const char* what;
        std::string record;
        bool playing;
    };
    const std::vector<Case> cases = {
        {"both seated, code 1", Record("a", "adam", "eva", "1", "7"), true},
        {"code 3", Record("a", "adam", "eva", "3", "7"), false},
        {"code 0", Record("a", "adam", "eva", "0", "7"), false},
        {"code 0 written 000", Record("a", "adam", "eva", "000", "7"), false},
        {"code not a number reads 0", Record("a", "adam", "eva", "x1", "7"), false},
        {"code missing", MakeTag("NM", "a") + MakeTag("KL", "adam") + MakeTag("KR", "eva"), false},
        {"noughts seat free whatever the code", Record("a", "", "eva", "1", "7"), false},
        {"crosses seat free", Record("a", "adam", "", "2", "7"), false},
        {"a player named NIKDO counts as nobody", Record("a", "NIKDO", "eva", "1", "7"), false},
    };
    for (const Case& c : cases) {
        // The colour argument has no part in the status; only the record decides it.
        const GameRow row = MakeGameRow(c.record, kGameRowFirst);
        EXPECT_EQ(row.playing, c.playing) << c.what;
        EXPECT_EQ(StatusText(row), c.playing ? "HRAJE SE" : "NEHRAJE SE") << c.what;
        // Playing shows in green (0, 128, 0), anything else in grey (128, 128, 128).
        EXPECT_EQ(StatusColour(row), (c.playing ? Colour{0, 128, 0} : Colour{128, 128, 128})) << c.what;
    }
}

TEST(GameRowTest, FreeSeatsReadNikdoAndTheRowTextJoinsItsLines) {
    const GameRow row = MakeGameRow(Record("hra 1", "", "eva", "1", "12"), kGameRowSecond);
    EXPECT_EQ(row.name, "hra 1");
    EXPECT_EQ(row.noughts, "NIKDO");
    EXPECT_EQ(row.crosses, "eva");
    EXPECT_EQ(row.id, "12");
    EXPECT_EQ(row.background, kGameRowSecond);
    // The empty noughts seat becomes NIKDO, and code 1 does not make the game playing while a seat
    // is free.
    EXPECT_EQ(RowText(row), "hra 1, NIKDO, eva, NEHRAJE SE");
    EXPECT_EQ(RowText(MakeGameRow(Record("x", "adam", "eva", "1", "3"), kGameRowFirst)),
              "x, adam, eva, HRAJE SE");
}

// What the server may send wrong: every case makes a row, and no text of it
// can break a line or hold an undefined glyph.
TEST(GameRowTest, BadRecordsDrawWhatTheyCan) {
    struct Case {
        const char* what;
        std::string record;
        std::string name, noughts, crosses, id;
    };
    // Each case lists the name, noughts, crosses and id the row must hold. A seat the record lacks
    // reads NIKDO and a missing name or id stays empty. An unclosed name tag loses the name but
    // still yields the KL field. Control characters each become "?", so "a\nb\tc\x01" gives
    // "a?b?c?". Each of the six bytes in the unassigned case becomes one "?", while the single
    // crosses byte is kept. Lower-case keys are read like upper-case ones.
    const std::vector<Case> cases = {
        {"empty record (a count larger than the records)", "", "", "NIKDO", "NIKDO", ""},
        {"not a record at all", "garbage<<>>", "", "NIKDO", "NIKDO", ""},
        {"unclosed name", "<NM>hra<KL>adam</KL>", "", "adam", "NIKDO", ""},
        {"name with < and %", Record("a<b %1%2 100%", "x", "y", "1", "5"), "a<b %1%2 100%", "x", "y", "5"},
        {"control characters", Record("a\nb\tc\x01", "e\rf", "g", "1", "5"), "a?b?c?", "e?f", "g", "5"},
        {"unassigned Windows-1250 codes", Record("\x81\x83\x88\x90\x98\x7f", "z", "\x8a", "1", "5"), "??????",
         "z", "\x8a", "5"},
        {"keys in lower case", "<nm>hra</nm><kl>adam</kl><id>9</id>", "hra", "adam", "NIKDO", "9"},
    };
    for (const Case& c : cases) {
        const GameRow row = MakeGameRow(c.record, kGameRowFirst);
        EXPECT_EQ(row.name, c.name) << c.what;
        EXPECT_EQ(row.noughts, c.noughts) << c.what;
        EXPECT_EQ(row.crosses, c.crosses) << c.what;
        EXPECT_EQ(row.id, c.id) << c.what;
    }
}

TEST(GameRowTest, ColoursAlternateFromTheFirst) {
    EXPECT_EQ(NextRowColour(kGameRowFirst), kGameRowSecond);
    EXPECT_EQ(NextRowColour(kGameRowSecond), kGameRowFirst);
    // The exact RGB values of both row backgrounds, which the rendering tests compare pixel for
    // pixel.
    EXPECT_EQ(kGameRowFirst, (Colour{183, 197, 207}));
    EXPECT_EQ(kGameRowSecond, (Colour{206, 194, 158}));
}

TEST(GameRowTest, PartsStandBelowTheNameByTheLineHeight) {
    // Row top 90 and line height 13 give worked points: the noughts name at y 102 and the crosses
    // name at 113, both at x 13. The two markers sit at x 4, y 104 and 115. The status is at y
    // 123, and the name is at x 1 on the top line.
    const RowLayout at = LayOutRow(90, 13);
    EXPECT_EQ(at.name, (Point{1, 90}));
    EXPECT_EQ(at.nought, (Point{4, 90 + 14}));
    EXPECT_EQ(at.cross, (Point{4, 90 + 13 + 4 + 7 + 1}));
    EXPECT_EQ(at.noughts, (Point{13, 90 + 12}));
    EXPECT_EQ(at.crosses, (Point{13, 90 + 7 + 4 + 12}));
    EXPECT_EQ(at.status, (Point{4, 90 + 14 + 6 + 13}));
}

// Width of a name of 10 characters: 6 per character in bold at 7 points,
// 5 in regular; in the small font the points times 0.6 per character.
int FakeWidth(const GameNameFont& f) {
    // A 10-character name is 60 wide in bold and 50 in regular; in the small font it is 6 per
    // point, so 39 at 6.5 and 24 at 4.
    const double perChar = f.small ? f.pointSize * 0.6 : (f.bold ? 6 : 5);
    return static_cast<int>(10 * perChar);
}

TEST(NameFitTest, DropsTheBoldThenShrinksHalfAPointAtATimeDownToFour) {
    struct Case {
        int maxWidth;
        GameNameFont font;
    };
    // The case of width 49 shows that the first small size tried is 6.5, not 7: small at 7 would
    // be 42 wide and fit, yet 6.5 is expected. Width 30 steps 6.5, 6, 5.5 and stops at 5 (width
    // 30). Width 24 reaches 4 (width 24).
    const std::vector<Case> cases = {
        {60, {false, 7, true}},                             // fits as it is
        {59, {false, 7, false}},                            // regular weight fits
        {50, {false, 7, false}}, {49, {true, 6.5, false}},  // 39 wide in the small font at 6.5
        {30, {true, 5, false}},  {24, {true, 4, false}},
        {1, {true, 4, false}},  // never below 4 points, even when it overflows
    };
    // The width is streamed into the failure message, so a failing case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(FitGameName(c.maxWidth, FakeWidth), c.font) << c.maxWidth;
}

}  // namespace
}  // namespace dorva
