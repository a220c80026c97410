// The client's open-games list: a reply that carries the list fills the
// GameList in the lobby panel and the count above it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <memory>

#include "app/client.h"
#include "foundations/tag_record.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_client.h"

namespace dorva {
namespace {

// A virtual client with a manual scheduler and a scripted transfer, so nothing reaches the
// network. The constructor feeds a games-list reply straight to the dispatcher, so every test
// starts with two rows.
class ClientGameListTest : public ::testing::Test {
protected:
    ClientGameListTest() {
        client = std::make_unique<Client>(test::VirtualClientOptions(folder, sched, transfer));
        // G1 has both players and NT 1, while G2 has only a name and an id. The rows show the
        // missing players as NIKDO and the game as not playing.
        const std::string reply =
            MakeTag("VTD", "GETGL") + MakeTag("GLCK", "b") + MakeTag("GCNT", "2") +
            MakeTag("G1", MakeTag("NM", "hra") + MakeTag("KL", "adam") + MakeTag("KR", "eva") +
                              MakeTag("NT", "1") + MakeTag("ID", "4")) +
            MakeTag("G2", MakeTag("NM", "druha") + MakeTag("ID", "5"));
        // The task id here is just the name, because the reply goes to the dispatcher directly and
        // not through the queue.
        client->ReplyDispatcher().HandleReply("GETGL", reply);
    }

    // Declaration order matters: the folder, the scheduler and the transfer (which takes the
    // scheduler) are built before the client and destroyed after it.
    test::TempDir folder;
    test::ManualScheduler sched;
    test::ScriptedTransfer transfer{sched};
    std::unique_ptr<Client> client;
};

TEST_F(ClientGameListTest, AGamesListReplyFillsTheListInThePanelAndItsCount) {
    frmHProbe probe(client->Window());
    auto* list = probe.Widgets().gameListArea->findChild<GameList*>();
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list);
    // One accessible child per game in GCNT.
    ASSERT_EQ(rows->childCount(), 2);
    EXPECT_EQ(rows->child(0)->text(QAccessible::Name), QStringLiteral("hra, adam, eva, HRAJE SE"));
    EXPECT_EQ(rows->child(1)->text(QAccessible::Name), QStringLiteral("druha, NIKDO, NIKDO, NEHRAJE SE"));
    // The count label follows GCNT.
    EXPECT_EQ(probe.Widgets().lblGCnt->text(), QStringLiteral("Počet: 2"));
}

TEST_F(ClientGameListTest, OpeningARowOpensItsGameInTheFirstFreeSlot) {
    auto* list = frmHProbe(client->Window()).Widgets().gameListArea->findChild<GameList*>();
    ASSERT_NE(list, nullptr);
    // Row 1 is "druha", the game with id "5".
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(list)->child(1);
    ASSERT_NE(row->actionInterface(), nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(client->WindowSlots().GameCount(), 1);
    // No game was open, so it takes slot 1.
    EXPECT_EQ(client->WindowSlots().Slots().GetFormByID("5"), 1);
}

}  // namespace
}  // namespace dorva
