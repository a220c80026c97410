// The dispatcher's steps for private messages, the lobby lists and the
// answers of chat and game windows.

#include <gtest/gtest.h>

#include <limits>

#include "tests/serverlink/dispatch_fixture.h"

namespace dorva::test {
namespace {

using DispatchListsTest = DispatchFixture;
using ::testing::ElementsAre;

// Builds a NEWMSG block: NMCNT, then MSG-1 to MSG-n in the order given, each with an ID, the
// sender as OD, TX "text <id>" and DT 12:00. For example, {{"41","Eva"}} gives MSG-1 with ID 41
// and TX "text 41".
std::string Messages(const std::vector<std::pair<std::string, std::string>>& idAndSender) {
    std::string out = MakeTag("NEWMSG", "A") + MakeTag("NMCNT", std::to_string(idAndSender.size()));
    // Pre-incremented in the loop, so the first record is MSG-1.
    int n = 0;
    for (const auto& [id, from] : idAndSender) {
        out +=
            MakeTag("MSG-" + std::to_string(++n), MakeTag("ID", id) + MakeTag("OD", from) +
                                                      MakeTag("TX", "text " + id) + MakeTag("DT", "12:00"));
    }
    return out;
}

TEST_F(DispatchListsTest, AMessageIsShownOnceAndDeletedEveryTimeItComes) {
    // The same message comes in two different replies.
    Reply("REFRESH", Messages({{"41", "Eva"}}));
    Reply("CHECKAV", Messages({{"41", "Eva"}}));

    // The message is shown and added to the history only once. AddMsg puts the date in brackets
    // after the text.
    EXPECT_THAT(Log("Chat1."),
                ElementsAre("Chat1.AddMsg:Eva:text 41 (12:00)", "Chat1.AddToHistory:Eva:text 41:12:00"));
    // Shown ids are kept as >id<, one entry per id.
    EXPECT_EQ(dispatcher.ShownMessageIds(), ">41<");
    const auto requests = QueuedRequests(queue);
    ASSERT_EQ(requests.size(), 2u);
    // Each delivery queues its own DELMSG with the id, including the repeat that is not shown
    // again.
    for (const auto& request : requests) {
        EXPECT_EQ(request.name, "DELMSG");
        EXPECT_EQ(GetTag(request.record, "MSGID"), "41");
    }
}

TEST_F(DispatchListsTest, WithEveryChatSlotInUseAMessageIsNeitherShownNorDeleted) {
    // The only chat slot is taken by Jan, so a message from Eva has no window to go to.
    ports.windows.chatLimit = 1;
    ports.windows.OpenChat(1, "Jan");
    Reply("REFRESH", Messages({{"5", "Eva"}, {"6", "Jan"}}));

    // Eva's message is neither shown nor deleted, while Jan's goes to the open slot 1 and only id
    // 6 is recorded and deleted.
    EXPECT_FALSE(ports.log.Has("Chat1.AddMsg:Eva"));
    EXPECT_TRUE(ports.log.Has("Chat1.AddMsg:Jan:text 6"));
    const auto requests = QueuedRequests(queue);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(GetTag(requests[0].record, "MSGID"), "6");
    EXPECT_EQ(dispatcher.ShownMessageIds(), ">6<");
}

TEST_F(DispatchListsTest, AMessageWhoseViewFailedIsNeitherMarkedShownNorDeleted) {
    // A failing AddMsg throws out of HandleReply, before the id is recorded or a DELMSG is queued.
    ports.windows.OpenChat(1, "Eva").failAddMsg = true;
    EXPECT_THROW(Reply("REFRESH", Messages({{"8", "Eva"}})), std::runtime_error);
    EXPECT_EQ(dispatcher.ShownMessageIds(), "");
    EXPECT_TRUE(Queued().empty());

    // chats[1] is the window that OpenChat(1, ...) opened.
    ports.windows.chats[1]->failAddMsg = false;
    // Because nothing was recorded, the next delivery of id 8 is shown and deleted.
    Reply("REFRESH", Messages({{"8", "Eva"}}));
    EXPECT_TRUE(ports.log.Has("Chat1.AddMsg:Eva:text 8"));
    EXPECT_THAT(Queued(), ElementsAre("DELMSG"));
}

TEST_F(DispatchListsTest, UserListWalkAddsEachNameBetweenTheMarks) {
    // Only text opened by "<>" and closed by the next "<" counts as a name, so "trailing", which
    // follows a bare "<", is not added.
    Reply("GETULST", MakeTag("POCET", "120") + MakeTag("USERS", "<>jan<>petra<trailing"));
    // The label is set first, the directory is saved after the names, and the list is updated
    // last.
    EXPECT_THAT(Log(), ElementsAre("lblUC:120", "AddKnownUser:jan", "AddKnownUser:petra", "UsersTotal:120",
                                   "SaveUserDirectory", "UpdateList"));

    ports.log.Clear();
    // GETUC only sets the count label.
    Reply("GETUC", MakeTag("POCET", "77"));
    EXPECT_THAT(Log(), ElementsAre("lblUC:77"));
}

TEST_F(DispatchListsTest, AUserCountOutsideItsRangeIsClamped) {
    const std::string huge = "99999999999999999999";
    const std::string max = std::to_string(std::numeric_limits<long long>::max());
    // A count too large for the number type becomes the long long maximum. A negative, empty or
    // partly numeric count becomes 0.
    ExpectEachReply("GETUC", {{MakeTag("POCET", huge), {"lblUC:" + max}},
                              {MakeTag("POCET", "-3"), {"lblUC:0"}},
                              {MakeTag("POCET", ""), {"lblUC:0"}},
                              {MakeTag("POCET", "12x"), {"lblUC:0"}}});
    // GETULST clamps the same way, and a reply with no POCET element at all counts as 0.
    ExpectEachReply("GETULST", {{MakeTag("POCET", huge),
                                 {"lblUC:" + max, "UsersTotal:" + max, "SaveUserDirectory", "UpdateList"}},
                                {MakeTag("POCET", "-99999999999999999999"),
                                 {"lblUC:0", "UsersTotal:0", "SaveUserDirectory", "UpdateList"}},
                                {"", {"lblUC:0", "UsersTotal:0", "SaveUserDirectory", "UpdateList"}}});
}

TEST_F(DispatchListsTest, PlayersListIsRebuiltAndRedrawnAfterTheLast) {
    // CNT says three players, given as U1 to U3.
    Reply("REFRESH", MakeTag("OLCK", "k") + MakeTag("CNT", "3") + MakeTag("U1", "a") + MakeTag("U2", "b") +
                         MakeTag("U3", "c"));
    // The last record is marked done, and the refresh timer is re-enabled at the end of a REFRESH
    // reply.
    EXPECT_THAT(Log(), ElementsAre("OlP", "SetPlayerCount:3", "OLClear", "OLAddUser:a", "OLAddUser:b",
                                   "OLAddUser:done:c", "UpdateTT", "tmrRf.Enable"));

    ports.log.Clear();
    Reply("GETOL", MakeTag("OLCK", "m") + MakeTag("CNT", "0"));
    // With a count of 0 nothing is added. GETOL does not re-enable the refresh timer.
    EXPECT_THAT(Log(), ElementsAre("OlP", "SetPlayerCount:0", "OLClear", "UpdateTT"));
}

TEST_F(DispatchListsTest, ListRecordsGoInNumberOrderAndAMissingOneIsEmpty) {
    // The records come out of number order, and U2 and G3 are missing.
    Reply("REFRESH", MakeTag("OLCK", "k") + MakeTag("CNT", "3") + MakeTag("U3", "c") + MakeTag("U1", "a") +
                         MakeTag("GLCK", "g") + MakeTag("GCNT", "3") + MakeTag("G2", "y") +
                         MakeTag("G1", "x"));
    // Records are read by number from 1 up to the count, so element order does not matter, and a
    // missing number is added as an empty entry.
    EXPECT_THAT(Log("OLAddUser"), ElementsAre("OLAddUser:a", "OLAddUser:", "OLAddUser:done:c"));
    EXPECT_THAT(Log("AddGame"), ElementsAre("AddGame:x", "AddGame:y", "AddGame:done:"));
}

TEST_F(DispatchListsTest, GamesListAndTopLists) {
    Reply("GETGL", MakeTag("GLCK", "g") + MakeTag("GCNT", "2") + MakeTag("G1", "x") + MakeTag("G2", "y"));
    // The games label shows the count after the games are added.
    EXPECT_THAT(Log(), ElementsAre("GlP", "GamesClear", "AddGame:x", "AddGame:done:y", "lblGCnt:Počet: 2"));

    ports.log.Clear();
    Reply("GETTOP100", MakeTag("T100STR", "list"));
    EXPECT_THAT(Log(), ElementsAre("SetTop100:list"));
}

TEST_F(DispatchListsTest, TheListMarksOfTheRepliesGoBackInChck) {
    queue.QueueRequest(MakeTag("CO", "REFRESH"), true, "REFRESH");
    // Before any list reply, CHCK is three spaces.
    EXPECT_EQ(GetTag(QueuedRequests(queue).back().record, "CHCK"), "   ");

    // OLCK, GLCK and T3CK fill the three places of CHCK in that order, whatever order they arrive
    // in.
    Reply("REFRESH", MakeTag("OLCK", "a") + MakeTag("CNT", "0") + MakeTag("GLCK", "b") +
                         MakeTag("GCNT", "0") + MakeTag("T3CK", "c"));
    queue.QueueRequest(MakeTag("CO", "REFRESH"), true, "REFRESH");
    EXPECT_EQ(GetTag(QueuedRequests(queue).back().record, "CHCK"), "abc");

    // A reply without a list keeps the marks.
    Reply("CHECKAV");
    queue.QueueRequest(MakeTag("CO", "REFRESH"), true, "REFRESH");
    EXPECT_EQ(GetTag(QueuedRequests(queue).back().record, "CHCK"), "abc");
}

TEST_F(DispatchListsTest, AHugeCountInABrokenReplyDoesNotKeepTheClientBusy) {
    // The counts are far larger than the records present, and NMCNT is not even a plain integer.
    Reply("REFRESH", MakeTag("OLCK", "a") + MakeTag("CNT", "2000000000") + MakeTag("NEWMSG", "A") +
                         MakeTag("NMCNT", "1e9") + MakeTag("GLCK", "b") + MakeTag("GCNT", "999999999"));
    // The adds stay under 200 whatever the stated count.
    EXPECT_LT(ports.log.Count("OLAddUser"), 200);
    EXPECT_LT(ports.log.Count("AddGame"), 200);
    // The last player added still carries the done mark, so the list is closed.
    EXPECT_EQ(ports.log.Matching("OLAddUser").back().rfind("OLAddUser:done", 0), 0u);
}

TEST_F(DispatchListsTest, PostedMessageIsEchoedInBlueAndTheInputComesBack) {
    session.userName = "Eva";
    ports.windows.OpenChat(12, "Jan");
    // The number after POSTMSG selects chat slot 12.
    Reply("POSTMSG12", MakeTag("CO", "OK") + MakeTag("ADDED", "ahoj") + MakeTag("DTM", "9:15"));
    // The user's own posted text is echoed in colour 0,0,255 under the session name. The input is
    // then cleared and re-enabled.
    EXPECT_THAT(Log("Chat12"),
                ElementsAre("Chat12.AddMsg:Eva:ahoj (9:15):0,0,255", "Chat12.AddToHistory:Eva:ahoj:9:15",
                            "Chat12.ClearInput", "Chat12.EnableInput"));

    ports.log.Clear();
    Reply("POSTMSG12", MakeTag("CO", "ERROR"));
    // An ERROR only gives the input back.
    EXPECT_THAT(Log(), ElementsAre("Chat12.EnableInput"));

    ports.log.Clear();
    // Slot 3 has no chat open, so nothing happens.
    Reply("POSTMSG3", MakeTag("CO", "OK"));
    EXPECT_TRUE(Log().empty());
}

TEST_F(DispatchListsTest, GameAnswerGoesToItsWindowAndAClosedSlotEndsTheReply) {
    ports.windows.OpenGame(2);
    const std::string ok = MakeTag("CO", "OK") + MakeTag("QREF", "1234567");
    // The number after RFSHGAME selects game slot 2.
    Reply("RFSHGAME2", ok);
    // The game window receives the whole reply, the VTD element included, after its refresh is
    // re-enabled.
    EXPECT_THAT(Log(),
                ElementsAre("Game2.EnableRefresh", "Game2.ApplyAnswer:" + MakeTag("VTD", "RFSHGAME2") + ok));

    ports.log.Clear();
    Reply("RFSHGAME2", MakeTag("CO", "ERROR") + MakeTag("TYP", "NOEXISTS"));
    Reply("RFSHGAME2", MakeTag("CO", "??"));
    // Each error re-enables the refresh before the message: NOEXISTS has its own text, and an
    // unknown CO gets the generic one.
    EXPECT_THAT(Log(), ElementsAre("Game2.EnableRefresh", "ShowError:Chyba, hra neexistuje...",
                                   "Game2.EnableRefresh", "ShowError:Neznámá chyba..."));

    ports.log.Clear();
    // Slot 1 has no game open, so the reply does nothing.
    Reply("RFSHGAME1", ok);
    EXPECT_TRUE(Log().empty());
}

TEST_F(DispatchListsTest, EveryCreateGameAnswerReenablesTheBox) {
    // Every outcome ends with the create box enabled. An unknown TYP shows no error, and OK opens
    // game 17 and clears the name.
    ExpectEachReply("CGAME", {
                                 {MakeTag("CO", "ERROR") + MakeTag("TYP", "EXISTS"),
                                  {"ShowError:Hra už existuje, zvolte jiný název", "RCFormEnabled:1"}},
                                 {MakeTag("CO", "ERROR") + MakeTag("TYP", "DB"),
                                  {"ShowError:Chyba databáze, zkuste znovu", "RCFormEnabled:1"}},
                                 {MakeTag("CO", "ERROR") + MakeTag("TYP", "X"), {"RCFormEnabled:1"}},
                                 {MakeTag("CO", "OK") + MakeTag("GAMEID", "17"),
                                  {"ShowGame:17", "ClearNewGameName", "RCFormEnabled:1"}},
                                 {MakeTag("CO", "MAYBE"), {"ShowError:Neznámá chyba", "RCFormEnabled:1"}},
                             });
}

TEST_F(DispatchListsTest, UpdatedStopsAfterTheMessages) {
    // The reply carries both messages and a player list.
    Reply("UPDATED", Messages({{"1", "Eva"}}) + MakeTag("OLCK", "a") + MakeTag("CNT", "0"));
    EXPECT_TRUE(ports.log.Has("Chat1.AddMsg"));
    // The messages are handled, but the player list in the same reply is not.
    EXPECT_FALSE(ports.log.Has("OLClear"));
}

}  // namespace
}  // namespace dorva::test
