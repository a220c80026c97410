// GameList as a screen reader reads it through Qt's accessibility API: a
// list whose items are the shown games named by their rows' texts.

#include <QAccessible>
#include <string>
#include <vector>

#include "tests/game/game_list_fixture.h"

namespace dorva {
namespace {

using test::GameRecord;

// Adds only a way to reach the list's accessibility root; the list, Rebuild, Click and InRow all
// come from the shared fixture.
class GameListAccessibleTest : public test::GameListFixture {
protected:
    // Asked anew on each call, so after a Rebuild it returns whatever interface Qt holds for the
    // list at that moment; the tests compare these pointers across calls.
    QAccessibleInterface* Root() { return QAccessible::queryAccessibleInterface(&list); }
};

TEST_F(GameListAccessibleTest, RowsAreListItemsNamedByTheirTexts) {
    Rebuild({GameRecord("hra 1", "adam", "eva", "1", "1"), GameRecord("Žluťoučká", "", "eva", "0", "2")});
    QAccessibleInterface* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->role(), QAccessible::List);
    EXPECT_EQ(root->text(QAccessible::Name), QStringLiteral("Dostupné hry"));
    ASSERT_EQ(root->childCount(), 2);
    QAccessibleInterface* first = root->child(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->role(), QAccessible::ListItem);
    // The row's name joins the name, the noughts player, the crosses player and the status with ",
    // "; code 1 with both seats taken reads HRAJE SE.
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("hra 1, adam, eva, HRAJE SE"));
    EXPECT_EQ(first->parent(), root);
    EXPECT_EQ(root->indexOfChild(first), 0);
    EXPECT_EQ(root->child(0), first);  // one interface per row, not one per question
    // The name arrives in Windows-1250 and reads in the user's letters.
    const std::string czech = GameRecord("\x8elu\x9dou\xe8k\xe1", "", "eva", "0", "2");
    // This rebuild replaces both rows with one: the empty noughts seat reads NIKDO and code 0
    // reads NEHRAJE SE.
    Rebuild({czech});
    EXPECT_EQ(Root()->child(0)->text(QAccessible::Name), QStringLiteral("Žluťoučká, NIKDO, eva, NEHRAJE SE"));
}

TEST_F(GameListAccessibleTest, TheMarkedRowIsSelectedAndARebuildDropsOldRows) {
    Rebuild({GameRecord("a", "adam", "eva", "1", "1"), GameRecord("b", "adam", "eva", "1", "2")});
    Click(InRow(2));
    QAccessibleInterface* second = Root()->child(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->state().selected);
    EXPECT_TRUE(second->state().selectable);
    EXPECT_FALSE(Root()->child(0)->state().selected);
    // Kept as an id rather than a pointer, because the interface it names may be destroyed by the
    // rebuild; looking the id up afterwards must then give null.
    const QAccessible::Id old = QAccessible::uniqueId(second);

    Rebuild({GameRecord("b", "adam", "eva", "1", "2")});
    EXPECT_EQ(QAccessible::accessibleInterface(old), nullptr);
    ASSERT_EQ(Root()->childCount(), 1);
    // Game b now sits in the first row and is still selected, because the selection follows the
    // game's id, not the row number.
    EXPECT_TRUE(Root()->child(0)->state().selected);
    // An index past the last row gives null, not an interface left over from the old rows.
    EXPECT_EQ(Root()->child(1), nullptr);
}

TEST_F(GameListAccessibleTest, PressingARowOpensItsGame) {
    Rebuild({GameRecord("a", "adam", "eva", "1", "1"), GameRecord("b", "adam", "eva", "1", "2"),
             GameRecord("bez id", "adam", "eva", "1", "")});
    std::vector<std::string> opened;
    // The list is the connection's context, so the lambda is dropped together with the list and
    // never writes to `opened` after the test ends.
    QObject::connect(&list, &GameList::OnDoubleClick, &list,
                     [&](const std::string& id) { opened.push_back(id); });
    QAccessibleActionInterface* press = Root()->child(1)->actionInterface();
    ASSERT_NE(press, nullptr);
    // Exactly one action, press, is offered.
    ASSERT_EQ(press->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    press->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, std::vector<std::string>{"2"});
    EXPECT_TRUE(Root()->child(1)->state().selected);
    // A row that names no game opens nothing.
    Root()->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(GameListAccessibleTest, ChildAtFindsTheRowUnderAPoint) {
    Rebuild({GameRecord("a", "adam", "eva", "1", "1"), GameRecord("b", "adam", "eva", "1", "2")});
    // childAt takes global screen coordinates, so the fixture's local point is mapped first.
    const QPoint global = list.mapToGlobal(InRow(2));
    QAccessibleInterface* row = Root()->childAt(global.x(), global.y());
    ASSERT_NE(row, nullptr);
    // The first letter of the name tells the two rows apart: "a" or "b".
    EXPECT_EQ(row->text(QAccessible::Name).left(1), QStringLiteral("b"));
    EXPECT_TRUE(row->rect().contains(global));
}

}  // namespace
}  // namespace dorva
