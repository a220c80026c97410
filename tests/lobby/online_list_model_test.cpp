// The players list without its widget: what each record becomes, the names
// list, the directory feed, the selection across rebuilds, the pointer.

#include "lobby/online_list_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tests/support/fake_ports.h"

namespace dorva {
namespace {

using test::FakeSession;
using test::FakeUserDirectory;
using test::PortLog;
using ::testing::ElementsAre;
namespace ol = online_list;

// Rows are numbered from 1, and each row is kRow pixels high: y from 0 up to kRow is row 1, so
// kRow + 5 lands in row 2 and 3 * kRow + 1 lands in row 4.
constexpr int kRow = ol::kRowHeight;

// Builds a record from key and value pairs in the given order, converting each value from UTF-8 to
// Windows-1250. A key may appear twice.
std::string Player(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string record;
    for (const auto& [k, v] : fields) record += MakeTag(k, Utf8ToCp1250(v));
    return record;
}

std::string Named(const std::string& name) {
    return Player({{"N", name}});
}

class OnlineListModelTest : public ::testing::Test {
protected:
    // Rebuilds the list as a refresh does: Clear, one Add per record, then Finish. The selection
    // tests depend on Finish to find the selected name again.
    void List(const std::vector<std::string>& records) {
        model.Clear();
        for (const auto& record : records) model.Add(record);
        model.Finish();
    }
    // Converts the tooltip back to UTF-8 so the expectations can be written as plain text.
    std::string Tip(int x, int y) const { return Cp1250ToUtf8(model.HintAt(x, y).tooltip); }

    PortLog log;
    FakeSession session{log};
    FakeUserDirectory directory{log};
    OnlineListModel model{session, directory};
};

TEST_F(OnlineListModelTest, RecordsBecomeRowsWithTheirDefaults) {
    // Expected texts are in UTF-8; colour is the name colour, and guest marks a row that has no
    // statistics.
    struct Case {
        std::string record;
        std::string display, rating, version, info;
        Colour colour;
        bool guest;
    };
    const Case cases[] = {
        {Player({{"N", "eva"}, {"P", "Z"}, {"E", "1234"}, {"V", "200040003"}, {"VH", "1"}, {"OH", "3"}}),
         "eva", "1234", "2.4.3", "Úspěšnost: 33.3% (1/3) :: ", ol::kFemale, false},
        {Player({{"N", "petr"}, {"P", "M"}, {"A", "1"}, {"VH", "1"}, {"OH", "2"}}), "petr (A)", "1000",
         "0.0.0", "Úspěšnost: 50% (1/2) :: ", ol::kMale, false},
        // Missing name and rating; no games: the rate 0 with the count as received.
        {Player({{"VH", "4"}}), "???", "1000", "0.0.0", "Úspěšnost: 0% (4/0) :: ", ol::kNoSex, false},
        {Player({{"N", "host"}, {"G", "G"}, {"E", "5"}, {"P", "M"}}), "host", "5", "0.0.0", "", ol::kMale,
         true},
        // Invisible is green whatever the sex; a sex letter of its own is black.
        {Player({{"N", "admin"}, {"P", "Z"}, {"IV", "1"}}), "admin", "1000", "0.0.0",
         "Úspěšnost: 0% (0/0) :: ", ol::kInvisible, false},
        {Player({{"N", "x"}, {"P", "Q"}, {"V", "1000020000300004"}}), "x", "1000", "1000.200.30",
         "Úspěšnost: 0% (0/0) :: ", ol::kNoSex, false},
        // Numbers that are no numbers read as 0; an away flag other than 1 is not away.
        {Player({{"N", "y"}, {"A", "yes"}, {"E", "abc"}, {"VH", "x"}, {"OH", "z"}, {"V", "v2"}}), "y", "0",
         "0.0.0", "Úspěšnost: 0% (0/0) :: ", ol::kNoSex, false},
        {Player({{"N", "z"}, {"A", " 1 "}, {"E", "1200,7"}}), "z (A)", "1200", "0.0.0",
         "Úspěšnost: 0% (0/0) :: ", ol::kNoSex, false},
    };
    // Clear before each Add gives every case a row of its own. SCOPED_TRACE adds the record to any
    // failure.
    for (const Case& c : cases) {
        model.Clear();
        const PlayerRow& row = model.Add(c.record);
        SCOPED_TRACE(c.record);
        EXPECT_EQ(Cp1250ToUtf8(row.displayName), c.display);
        EXPECT_EQ(row.rating, c.rating);
        EXPECT_EQ(row.version, c.version);
        EXPECT_EQ(Cp1250ToUtf8(row.info), c.info);
        EXPECT_EQ(row.nameColour, c.colour);
        EXPECT_EQ(row.guest, c.guest);
    }
}

// In admin mode the info starts with the ADR address. 2 of 3 shows as "66,6": the set separator is
// used, and the rate is cut to one decimal, not rounded.
TEST_F(OnlineListModelTest, AdministratorSeesTheAddressFirstEvenForGuests) {
    session.adminMode = true;
    model.SetDecimalSeparator(',');
    EXPECT_EQ(
        Cp1250ToUtf8(model.Add(Player({{"N", "a"}, {"ADR", "10.0.0.7"}, {"VH", "2"}, {"OH", "3"}})).info),
        "IP: 10.0.0.7 :: Úspěšnost: 66,6% (2/3) :: ");
    // A guest still gets the address part, empty when there is no ADR, but no statistics.
    EXPECT_EQ(model.Add(Player({{"N", "b"}, {"G", "G"}})).info, "IP:  :: ");
}

// Backgrounds alternate from dark at every Clear: a, b and c give dark, light, dark. Finish
// switches RowColor to kFinished, and the next Clear starts at dark again.
TEST_F(OnlineListModelTest, RowsAlternateGreysFromEveryClearAndFinishLight) {
    model.Clear();
    std::vector<Colour> colours;
    for (const char* name : {"a", "b", "c"}) colours.push_back(model.Add(Named(name)).background);
    EXPECT_THAT(colours, ElementsAre(ol::kRowDark, ol::kRowLight, ol::kRowDark));
    model.Finish();
    EXPECT_EQ(model.RowColor(), ol::kFinished);
    model.Clear();
    EXPECT_EQ(model.Add(Named("d")).background, ol::kRowDark);
}

TEST_F(OnlineListModelTest, ListTextNamesEveryRowAsShownAndStartsAgainAtClear) {
    List({Named("eva"), Player({{"N", "petr"}, {"A", "1"}}), Player({})});
    EXPECT_EQ(model.OlListText(), "eva, petr (A), ???, ");
    model.Clear();
    EXPECT_EQ(model.OlListText(), "");
}

// Only "eva" and "guest" reach AddKnownUser. Names starting with "$", names starting with "guest_"
// in any letter case, and missing or empty names are left out. "guest" without an underscore
// passes.
TEST_F(OnlineListModelTest, OnlyRegisteredNamesReachTheDirectory) {
    List({Named("eva"), Named("$robot"), Named("guest_12"), Named("GUEST_7"), Named("Guest_x"),
          Named("guest"), Player({}), Named("")});
    EXPECT_THAT(log.Matching("AddKnownUser"), ElementsAre("AddKnownUser:eva", "AddKnownUser:guest"));
}

TEST_F(OnlineListModelTest, SelectionFollowsTheUserAcrossRebuildsAndClearsWhenTheUserLeaves) {
    List({Named("eva"), Named("petr"), Named("jan")});
    // x = 40 lies outside the envelope, so this click only selects. kRow + 5 is row 2.
    EXPECT_TRUE(model.Click(40, kRow + 5).selected);
    EXPECT_EQ(model.OLSelected(), 2);
    EXPECT_EQ(model.OLSelectedItem(), "petr");

    // A new list: the row number goes at the clear, the name stays and
    // finds its row again.
    model.Clear();
    EXPECT_EQ(model.OLSelected(), 0);
    EXPECT_EQ(model.OLSelectedItem(), "petr");
    // "PETR" matches the kept "petr" whatever the letter case, so Finish returns its new row, 4.
    for (const char* name : {"adam", "eva", "jan", "PETR"}) model.Add(Named(name));
    EXPECT_EQ(model.Finish(), 4);
    EXPECT_EQ(model.OLSelected(), 4);

    // A list without the selected name clears both the row and the name.
    List({Named("eva"), Named("jan")});
    EXPECT_EQ(model.OLSelected(), 0);
    EXPECT_EQ(model.OLSelectedItem(), "");
    // And it does not come back with the user.
    List({Named("petr")});
    EXPECT_EQ(model.OLSelected(), 0);
}

// FindRow ignores letter case and returns the first matching row, or 0 when none matches. The
// folding covers accented capitals of the code page too.
TEST_F(OnlineListModelTest, NamesDifferingInCaseFindTheFirst) {
    List({Named("eva"), Named("Eva"), Named("EVA")});
    EXPECT_EQ(model.FindRow("eVa"), 1);
    EXPECT_EQ(model.FindRow(Utf8ToCp1250("ČERT")), 0);
    List({Named("x"), Named(("čert")), Named(("Čert"))});
    EXPECT_EQ(model.FindRow(Utf8ToCp1250("ČERT")), 2);
}

TEST_F(OnlineListModelTest, ClickBelowTheLastRowChangesNoSelection) {
    List({Named("eva"), Named("petr")});
    // y = 5 selects row 1. y = 2 * kRow + 16 lies below the two rows.
    model.Click(40, 5);
    const ClickResult below = model.Click(5, 2 * kRow + 16);
    EXPECT_FALSE(below.selected);
    EXPECT_TRUE(below.chatWith.empty());
    EXPECT_EQ(model.OLSelected(), 1);
    EXPECT_EQ(model.OLSelectedItem(), "eva");
    // ClickOutside clears both the row number and the name.
    model.ClickOutside();
    EXPECT_EQ(model.OLSelected(), 0);
    EXPECT_EQ(model.OLSelectedItem(), "");
}

TEST_F(OnlineListModelTest, EnvelopeOpensAChatExceptOnTheUsersOwnRow) {
    session.userName = "Eva";
    List({Named("eva"), Named("petr")});
    // The envelope lies inside 3 < x < 15, 14 < y mod 28 < 26.
    EXPECT_EQ(model.Click(8, kRow + 20).chatWith, "petr");
    EXPECT_EQ(model.Click(3, kRow + 20).chatWith, "");
    EXPECT_EQ(model.Click(15, kRow + 20).chatWith, "");
    EXPECT_EQ(model.Click(8, kRow + 14).chatWith, "");
    EXPECT_EQ(model.Click(8, kRow + 26).chatWith, "");
    // Row 1 is the user's own row, because "eva" matches the session's "Eva" whatever the letter
    // case. A click on its envelope only selects it.
    const ClickResult own = model.Click(8, 20);
    EXPECT_TRUE(own.selected);
    EXPECT_EQ(own.chatWith, "");
    EXPECT_EQ(model.OLSelectedItem(), "eva");
}

TEST_F(OnlineListModelTest, TooltipsOfRowsEnvelopesAndBelowTheList) {
    session.userName = "petr";
    List({Player({{"N", "eva"}, {"A", "1"}, {"VH", "1"}, {"OH", "2"}, {"V", "200040003"}}),
          Player({{"N", "petr"}, {"G", "G"}, {"V", "100020003"}})});
    // An away player's tooltip joins the statistics, the away notice and the version with " :: ".
    EXPECT_EQ(Tip(60, 5), "Úspěšnost: 50% (1/2) :: Uživatel je v AWAY módu :: Verze programu: 2.4.3");
    EXPECT_EQ(Tip(8, 20), "Otevřít soukromý chat");
    EXPECT_TRUE(model.HintAt(8, 20).envelope);
    // The user's own row: statistics even over the envelope.
    EXPECT_EQ(Tip(8, kRow + 20), "Verze programu: 1.2.3");
    EXPECT_FALSE(model.HintAt(8, kRow + 20).envelope);
    // Below the last row: no name, so no own row either.
    EXPECT_EQ(model.HintAt(60, 3 * kRow + 1).row, 4);
    EXPECT_EQ(Tip(60, 3 * kRow + 1), "Verze programu: ");
    EXPECT_EQ(Tip(8, 3 * kRow + 20), "Otevřít soukromý chat");

    // In admin mode the tooltip, like the info, is led by the address.
    session.adminMode = true;
    List({Player(
        {{"N", "eva"}, {"A", "1"}, {"VH", "1"}, {"OH", "2"}, {"V", "200040003"}, {"ADR", "1.2.3.4"}})});
    EXPECT_EQ(Tip(60, 5),
              "IP: 1.2.3.4 :: Úspěšnost: 50% (1/2) :: Uživatel je v AWAY módu :: Verze programu: 2.4.3");
}

// A damaged reply draws what it can: every record becomes a row, none hangs.
TEST_F(OnlineListModelTest, BadRecordsStillGiveRows) {
    const std::string bad[] = {
        "",
        "<N>unclosed",
        "garbage without tags",
        MakeTag("N", "<b>bold</b>") + MakeTag("E", "-5"),
        MakeTag("N", "100%s%n%") + MakeTag("VH", "99999999999999999999999") + MakeTag("OH", "1"),
        MakeTag("N", std::string("ctl\x01\x1f\x81\x90\xff", 8)) + MakeTag("V", "99999999999999999999"),
        MakeTag("N", std::string(5000, 'W')),
        MakeTag("N", "a") + MakeTag("N", "b"),
    };
    model.Clear();
    for (const std::string& record : bad) model.Add(record);
    EXPECT_EQ(model.Finish(), 0);
    ASSERT_EQ(model.RowCount(), 8);
    EXPECT_EQ(model.Row(1)->name, "???");
    EXPECT_EQ(model.Row(2)->name, "???");
    EXPECT_EQ(model.Row(4)->name, "<b>bold</b>");
    EXPECT_EQ(model.Row(4)->rating, "-5");
    EXPECT_EQ(model.Row(5)->info, Utf8ToCp1250("Úspěšnost: 100000000000000% (1000000000000000/1) :: "));
    EXPECT_EQ(model.Row(6)->version, "9999.9999.9999");
    EXPECT_EQ(model.Row(8)->name, "a");
    EXPECT_EQ(model.Row(9), nullptr);
    EXPECT_EQ(model.Row(0), nullptr);
}

// FitName keeps the normal font at 8 points while the width fits the room, so 80 fits exactly.
// Otherwise it switches to the small font and steps down by half a point from 7.5: 79.9 gives 7.5,
// 45 gives 4.5. It stops at 4 even when 40 pixels still exceed the room.
TEST(FitName, ShrinksInHalfPointsOfTheSmallFontDownToFour) {
    // A name 10 characters long, one character = one pixel per point.
    const auto width = [](const NameFont& font) { return 10 * font.points; };
    struct Case {
        double room;
        NameFont font;
    };
    const Case cases[] = {
        {80, {false, 8}},  {1000, {false, 8}}, {79.9, {true, 7.5}}, {60, {true, 6}},
        {45, {true, 4.5}}, {40, {true, 4}},    {10, {true, 4}},  // still too wide at 4 points: printed anyway
    };
    for (const Case& c : cases) {
        const NameFont font = FitName(c.room, width);
        EXPECT_EQ(font.small, c.font.small) << c.room;
        EXPECT_DOUBLE_EQ(font.points, c.font.points) << c.room;
    }
}

}  // namespace
}  // namespace dorva
