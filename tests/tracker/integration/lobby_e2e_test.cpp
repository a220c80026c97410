// The lobby as the client's refresh loop sees it: lists that travel only
// when their mark differs, and private messages from delivery to deletion.

#include <regex>

#include "tests/tracker/integration/e2e_fixture.h"

namespace dorva::test {
namespace {

using LobbyE2eTest = TrackerE2eTest;

TEST_F(LobbyE2eTest, ListsTravelOnlyWhenTheirMarkChanges) {
    TrackerClient ada = Guest();
    // Three blank marks, one for each list checked below. The server's marks are never a space, so
    // every list is sent.
    ada.SetMarks("   ");
    const std::string first = ada.Send("REFRESH");
    for (const char* key : {"OLCK", "GLCK", "T3CK"}) {
        EXPECT_EQ(Tag(first, key).size(), 1u) << key << " in " << first;
        EXPECT_NE(Tag(first, key), " ");
    }
    // Each test gets a fresh tracker, so Ada is the only player listed.
    EXPECT_EQ(Tag(first, "CNT"), "1");
    EXPECT_EQ(Tag(Tag(first, "U1"), "N"), ada.Name());
    EXPECT_EQ(Tag(first, "GCNT"), "0");

    // The second poll gets no list back, so the marks from the first reply were sent with it.
    const std::string same = ada.Send("REFRESH");
    for (const char* key : {"OLCK", "CNT", "U1", "GLCK", "GCNT", "T3CK", "T3STR"}) {
        EXPECT_FALSE(FindTag(same, key)) << key << " sent again: " << same;
    }

    // The first character of the marks belongs to the players list, and is compared with OLCK
    // after Ben enters.
    const std::string marksAlone = ada.Marks();
    TrackerClient ben = Guest();
    const std::string withBen = ada.Send("REFRESH");
    EXPECT_NE(Tag(withBen, "OLCK"), marksAlone.substr(0, 1));
    EXPECT_EQ(Tag(withBen, "CNT"), "2");
    EXPECT_TRUE(FindTag(withBen, "U2")) << withBen;
    EXPECT_FALSE(FindTag(withBen, "GLCK")) << "only the list that changed";

    const std::string marksWithBen = ada.Marks();
    // Only Ben's away flag changes here, and that alone gives the players list a new mark.
    ben.Send("REFRESH", MakeTag("AWAY", "ANO"));
    const std::string away = ada.Send("REFRESH");
    EXPECT_NE(Tag(away, "OLCK"), marksWithBen.substr(0, 1)) << "away mode changes the list";

    ben.Send("ODCHOD");
    const std::string left = ada.Send("REFRESH");
    EXPECT_EQ(Tag(left, "CNT"), "1") << left;

    // The reply to CGAME already carries the changed games list, with no separate poll.
    const std::string games = ada.Send("CGAME", MakeTag("NAZEV", "stolek"));
    ASSERT_EQ(Tag(games, "CO"), "OK");
    EXPECT_EQ(Tag(games, "GCNT"), "1") << games;
    EXPECT_EQ(Tag(Tag(games, "G1"), "NM"), "stolek");
    EXPECT_EQ(Tag(Tag(games, "G1"), "NT"), "0");
}

TEST_F(LobbyE2eTest, PrivateMessageIsDeliveredUntilItsRecipientDeletesIt) {
    TrackerClient ada = Guest();
    TrackerClient ben = Guest();
    TrackerClient cyril = Guest();

    const std::string text = Cz("Ahoj <Bene>, zítra?");
    const std::string posted = ada.Send("POSTMSG4", MakeTag("USR", ben.Name()) + MakeTag("MSG", text));
    ASSERT_EQ(Tag(posted, "CO"), "OK") << posted;
    EXPECT_EQ(Tag(posted, "VTD"), "POSTMSG4");
    // The angle brackets come back as the bytes 0x8B and 0x9B. The literal is split because a hex
    // escape consumes every hex digit that follows it, so "\x8BBene" would not end after 8B.
    const std::string stored =
        "Ahoj \x8B"
        "Bene\x9B" +
        Cz(", zítra?");
    EXPECT_EQ(Tag(posted, "ADDED"), stored);
    // DTM is day.month.year, then hours:minutes:seconds.
    EXPECT_TRUE(
        std::regex_match(Tag(posted, "DTM"), std::regex(R"(\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d{2}:\d{2})")))
        << Tag(posted, "DTM");
    const std::string nobody = ada.Send("POSTMSG4", MakeTag("USR", "nikdo") + MakeTag("MSG", "haló"));
    EXPECT_EQ(Tag(nobody, "TYP"), "NOUSER");

    const std::string delivered = ben.Send("REFRESH");
    EXPECT_EQ(Tag(delivered, "NEWMSG"), "A") << delivered;
    EXPECT_EQ(Tag(delivered, "NMCNT"), "1");
    const std::string message = Tag(delivered, "MSG-1");
    EXPECT_EQ(Tag(message, "OD"), ada.Name());
    EXPECT_EQ(Tag(message, "TX"), stored);
    EXPECT_EQ(Tag(message, "DT"), Tag(posted, "DTM"));
    const std::string id = Tag(message, "ID");
    ASSERT_FALSE(id.empty());
    EXPECT_FALSE(FindTag(ben.Send("REFRESH"), "NEWMSG")) << "not offered again at once";

    // Neither a stranger nor the sender can delete it. A restart forgets when
    // it was last offered, so it comes at once if it is still there.
    cyril.Send("DELMSG", MakeTag("MSGID", id));
    ada.Send("DELMSG", MakeTag("MSGID", id));
    tracker.Stop();
    tracker.Start();
    // Ben's session from before the restart still works, and the message is offered again at once.
    const std::string again = ben.Send("REFRESH");
    EXPECT_EQ(Tag(Tag(again, "MSG-1"), "ID"), id) << again;

    // This time the recipient deletes it. The restart that follows shows the deletion was stored,
    // and not only that the message had been offered recently.
    ben.Send("DELMSG", MakeTag("MSGID", id));
    tracker.Stop();
    tracker.Start();
    EXPECT_FALSE(FindTag(ben.Send("REFRESH"), "NEWMSG")) << "deleted for good";
}

}  // namespace
}  // namespace dorva::test
