// The list's state across rebuilds: which rows show, where the selection
// goes, what a click opens, and the scroll bar's arithmetic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundations/tag_record.h"
#include "game/game_list_model.h"

namespace dorva {
namespace {

std::string Game(const std::string& id) {
    return MakeTag("NM", "hra " + id) + MakeTag("KL", "adam") + MakeTag("KR", "eva") + MakeTag("NT", "1") +
           MakeTag("ID", id);
}

class GameListModelTest : public ::testing::Test {
protected:
    // The dispatcher's rebuild: Clear, then every record, the last one done.
    void Rebuild(const std::vector<std::string>& ids) {
        model.Clear();
        for (std::size_t i = 0; i < ids.size(); ++i) model.AddGame(Game(ids[i]), i + 1 == ids.size());
    }
    void ExpectSelection(int selected, const std::string& item, int mark) const {
        EXPECT_EQ(model.OLSelected(), selected);
        EXPECT_EQ(model.OLSelectedItem(), item);
        EXPECT_EQ(model.MarkRow(), mark);
    }
    // y in the middle of row `row`.
    static long long Middle(int row) { return kGameRowHeight * (row - 1) + 20; }

    GameListModel model;
};

TEST_F(GameListModelTest, RowsAlternateFromTheFirstColourAfterEveryClear) {
    model.SetAreaHeight(200);
    Rebuild({"1", "2"});
    Rebuild({"1", "2", "3"});
    ASSERT_EQ(model.RowCount(), 3);
    EXPECT_EQ(model.Rows()[0].background, kGameRowFirst);
    EXPECT_EQ(model.Rows()[1].background, kGameRowSecond);
    EXPECT_EQ(model.Rows()[2].background, kGameRowFirst);
}

TEST_F(GameListModelTest, TheVisibleListTakesTheRowsOnlyWhenTheLastIsAdded) {
    model.SetAreaHeight(100);
    EXPECT_FALSE(model.ListShown());
    model.Clear();
    model.AddGame(Game("1"), false);
    model.AddGame(Game("2"), false);
    EXPECT_EQ(model.ShownCount(), 0);
    EXPECT_FALSE(model.ListShown());
    model.AddGame(Game("3"), true);
    EXPECT_EQ(model.ShownCount(), 3);
    EXPECT_TRUE(model.ListShown());
    EXPECT_EQ(model.ListHeight(), 3 * kGameRowHeight);

    // The next rebuild blanks the list until its own last row.
    model.Clear();
    model.AddGame(Game("4"), false);
    EXPECT_EQ(model.ShownCount(), 0);
    EXPECT_TRUE(model.ListShown());
}

TEST_F(GameListModelTest, SelectionFollowsTheGameToItsNewRow) {
    model.SetAreaHeight(300);
    Rebuild({"10", "20", "30"});
    model.Press(Middle(2));
    ExpectSelection(2, "20", 2);

    Rebuild({"5", "10", "15", "20"});
    ExpectSelection(4, "20", 4);
    EXPECT_EQ(model.GameToOpen(), "20");
}

TEST_F(GameListModelTest, SelectionIsClearedWhenItsGameIsGone) {
    model.SetAreaHeight(300);
    Rebuild({"10", "20"});
    model.Press(Middle(1));
    Rebuild({"20", "30"});
    ExpectSelection(0, "", 0);
    EXPECT_EQ(model.GameToOpen(), std::nullopt);
}

TEST_F(GameListModelTest, AnEmptyListOnlyClearsAndTheMarkStaysUntilTheNextClick) {
    model.SetAreaHeight(300);
    Rebuild({"10", "20"});
    model.Press(Middle(2));
    model.Clear();  // "GCNT" 0: no row follows
    EXPECT_EQ(model.ShownCount(), 0);
    ExpectSelection(0, "20", 2);
    model.Press(Middle(2));
    EXPECT_EQ(model.MarkRow(), 0);
    EXPECT_EQ(model.GameToOpen(), std::nullopt);
}

TEST_F(GameListModelTest, PressBelowTheLastRowHidesTheMarkAndKeepsTheSelection) {
    model.SetAreaHeight(400);
    Rebuild({"10", "20"});
    model.Press(Middle(1));
    model.Press(Middle(4));
    ExpectSelection(1, "10", 0);
    EXPECT_EQ(model.GameToOpen(), std::nullopt);
    // The area below the rows still belongs to the list picture.
    EXPECT_TRUE(model.OnList(Middle(4)));
    EXPECT_FALSE(model.OnList(400));
}

TEST_F(GameListModelTest, PressOnTheAreaDropsTheSelection) {
    model.SetAreaHeight(300);
    Rebuild({"10"});
    model.Press(Middle(1));
    model.PressArea();
    ExpectSelection(0, "", 0);
}

TEST_F(GameListModelTest, ARowWithoutAnIdHoldsNoGame) {
    model.SetAreaHeight(300);
    model.Clear();
    model.AddGame(MakeTag("NM", "bez id"), false);
    model.AddGame(Game("7"), true);
    EXPECT_EQ(model.GameRowAt(Middle(1)), 0);
    EXPECT_EQ(model.GameRowAt(Middle(2)), 2);
    model.Press(Middle(2));
    model.Press(Middle(1));
    EXPECT_EQ(model.MarkRow(), 0);
    EXPECT_EQ(model.OLSelectedItem(), "7");
}

TEST_F(GameListModelTest, TwoRowsWithOneIdSelectTheFirst) {
    model.SetAreaHeight(300);
    Rebuild({"1", "2"});
    model.Press(Middle(2));
    Rebuild({"2", "2"});
    EXPECT_EQ(model.OLSelected(), 1);
}

TEST_F(GameListModelTest, ScrollRangeFromRowsAndAreaHeight) {
    struct Case {
        int rows;
        int areaHeight;
        GameListModel::ScrollRange range;
    };
    const std::vector<Case> cases = {
        // 10 rows in an area of 4 rows and a bit: 7 positions, step 9.
        {10, 200, {1, 7, 9, true}},
        // Rows that fit: nothing to scroll; the list is padded to the area.
        {2, 300, {1, 1, 5, false}},
        // Exactly as tall as the area.
        {4, 180, {1, 1, 3, false}},
        {1000, 200, {1, 997, 999, true}},
    };
    for (const Case& c : cases) {
        model.SetAreaHeight(c.areaHeight);
        std::vector<std::string> ids;
        for (int i = 1; i <= c.rows; ++i) ids.push_back(std::to_string(i));
        Rebuild(ids);
        EXPECT_EQ(model.Scroll(), c.range) << c.rows << " rows in " << c.areaHeight;
    }
    EXPECT_EQ(GameListModel::ListTop(1), 0);
    EXPECT_EQ(GameListModel::ListTop(3), -90);
}

// A count far beyond the records gives as many empty rows; nothing in the
// arithmetic overflows and the rows stay cheap.
TEST_F(GameListModelTest, ManyEmptyRowsFromAnInflatedCount) {
    model.SetAreaHeight(200);
    model.Clear();
    constexpr int kRows = 200000;
    for (int n = 1; n <= kRows; ++n) model.AddGame("", n == kRows);
    EXPECT_EQ(model.ShownCount(), kRows);
    EXPECT_EQ(model.ListHeight(), 45LL * kRows);
    EXPECT_EQ(model.Scroll().maximum, kRows - 3);
    EXPECT_EQ(model.GameRowAt(45LL * (kRows - 1)), 0);
}

}  // namespace
}  // namespace dorva
