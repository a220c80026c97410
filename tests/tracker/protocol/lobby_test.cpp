// The lobby lists, their version marks, presence and the user directory.

#include "tests/tracker/protocol/service_fixture.h"

#include "tracker/protocol/lobby_lists.h"

namespace dorva::tracker::test {
namespace {

using LobbyTest = ServiceTest;

TEST_F(LobbyTest, ListsTravelOnlyWhenTheirMarkDiffers) {
    Client eva = Registered("Eva");
    // Three blank marks stand for lists the client has never seen: players, games, and the third
    // list carried as T3STR. The test relies on Send storing each reply's marks in chck, so later
    // refreshes send them back.
    eva.chck = "   ";
    const std::string first = Send(eva, "REFRESH");
    EXPECT_EQ(Tag(first, "OLCK").size(), 1u);
    EXPECT_NE(Tag(first, "OLCK"), " ");
    EXPECT_EQ(Tag(first, "CNT"), "1");
    EXPECT_EQ(Tag(first, "GCNT"), "0");
    EXPECT_TRUE(FindTag(first, "T3STR"));
    EXPECT_EQ(Tag(first, "USC"), "1000");

    // Fifty unchanged refreshes send no mark and write nothing to the store, while GETOL and GETGL
    // answer with their lists regardless.
    const long long writes = store.WriteCount();
    for (int i = 0; i < 50; ++i) {
        const std::string quiet = Send(eva, "REFRESH");
        ASSERT_FALSE(FindTag(quiet, "OLCK") || FindTag(quiet, "GLCK") || FindTag(quiet, "T3CK")) << quiet;
    }
    EXPECT_EQ(store.WriteCount(), writes) << "polls without changes touch no store";
    EXPECT_EQ(Tag(Send(eva, "GETOL"), "CNT"), "1") << "GETOL always carries its list";
    EXPECT_EQ(Tag(Send(eva, "GETGL"), "GCNT"), "0");

    const std::string before = eva.chck;
    // A new guest changes only the players mark. The games mark changes when a game is made, and
    // the CGAME reply already brings it, so CHECKAV has nothing new.
    Enter();
    const std::string changed = Send(eva, "REFRESH");
    EXPECT_NE(Tag(changed, "OLCK"), before.substr(0, 1));
    EXPECT_EQ(Tag(changed, "CNT"), "2");
    EXPECT_FALSE(FindTag(changed, "GLCK"));
    Send(eva, "CGAME", MakeTag("NAZEV", "Nova"));
    EXPECT_NE(eva.chck[1], before[1]) << "the CGAME reply carried the new games list";
    EXPECT_FALSE(FindTag(Send(eva, "CHECKAV"), "GLCK"));
}

TEST_F(LobbyTest, PlayersListOrderFieldsAndAdministratorView) {
    Client boss = Administrator();
    Client eva = Registered("eva", "x", "Z");
    Client guest = Enter();
    // The test expects Boss, then eva, then the guest. Registered rows carry the rating E and the
    // counts VH and OH; a guest row has P N and G G instead, and only the administrator's list
    // adds ADR.
    const std::string list = Send(guest, "GETOL");
    ASSERT_EQ(Tag(list, "CNT"), "3");
    EXPECT_EQ(Tag(Tag(list, "U1"), "N"), "Boss");
    EXPECT_EQ(Tag(Tag(list, "U2"), "N"), "eva");
    const std::string evaRow = Tag(list, "U2");
    EXPECT_EQ(evaRow, "<N>eva</N><A>0</A><V>200040003</V><E>1000</E><P>Z</P><IV>0</IV><VH>0</VH><OH>0</OH>");
    EXPECT_EQ(Tag(list, "U3"), "<N>" + guest.name + "</N><A>0</A><V>200040003</V><P>N</P><G>G</G><IV>0</IV>");
    EXPECT_EQ(Tag(Tag(Send(boss, "GETOL"), "U2"), "ADR"), "10.0.0.7") << "addresses for administrators";

    // IV 1 hides only an administrator: the guest then counts two, while Boss still sees himself
    // marked IV 1. AWAY ANO shows as A 1.
    Send(boss, "REFRESH", MakeTag("IV", "1"));
    Send(eva, "REFRESH", MakeTag("IV", "1") + MakeTag("AWAY", "ANO"));
    const std::string hidden = Send(guest, "GETOL");
    EXPECT_EQ(Tag(hidden, "CNT"), "2");
    EXPECT_EQ(Tag(Tag(hidden, "U1"), "N"), "eva");
    EXPECT_EQ(Tag(Tag(hidden, "U1"), "A"), "1");
    EXPECT_EQ(Tag(Tag(hidden, "U1"), "IV"), "0") << "only administrators become invisible";
    const std::string own = Send(boss, "GETOL");
    EXPECT_EQ(Tag(own, "CNT"), "3");
    EXPECT_EQ(Tag(Tag(own, "U1"), "IV"), "1");
}

TEST_F(LobbyTest, PlayersLeaveAfterNinetySilentSeconds) {
    Client eva = Registered("Eva");
    Client guest = Enter();
    // A player silent for 89 s stays listed and one silent for 90 s is dropped. The session lives
    // on, so one refresh lists the guest again.
    clock.Advance(89);
    EXPECT_EQ(Tag(Send(eva, "GETOL"), "CNT"), "2");
    clock.Advance(1);
    EXPECT_EQ(Tag(Send(eva, "GETOL"), "CNT"), "1");
    Send(guest, "REFRESH");
    EXPECT_EQ(Tag(Send(eva, "GETOL"), "CNT"), "2") << "a live session comes back";
}

TEST_F(LobbyTest, UserDirectoryFromTheGivenCount) {
    Client eva = Registered("Eva");
    Registered("Jan");
    // LAST skips that many users in the order shown, and each name is wrapped as >name<. POCET
    // counts all users, and a LAST past the end gives an empty list.
    EXPECT_EQ(Tag(Send(eva, "GETULST", MakeTag("LAST", "0")), "USERS"), ">Eva<>Jan<");
    const std::string tail = Send(eva, "GETULST", MakeTag("LAST", "1"));
    EXPECT_EQ(Tag(tail, "USERS"), ">Jan<");
    EXPECT_EQ(Tag(tail, "POCET"), "2");
    EXPECT_EQ(Tag(Send(eva, "GETULST", MakeTag("LAST", "7")), "USERS"), "");
    EXPECT_EQ(Tag(Send(eva, "GETUC"), "POCET"), "2");
}

TEST(LobbyLists, RankingsCountUsersWithMoreThanFiveGames) {
    // Bob, with 5 in the last field that OHR later shows, is left out. ada and cyril share 1100
    // and are ordered by name, and RankingRecord numbers the first two as 1P and 2P.
    const std::vector<RankedUser> ranked =
        RankUsers({{"ada", 1100, 3, 6}, {"Bob", 1200, 5, 5}, {"cyril", 1100, 4, 8}, {"Dana", 1300, 6, 9}});
    ASSERT_EQ(ranked.size(), 3u);
    EXPECT_EQ(ranked[0].name, "Dana");
    EXPECT_EQ(ranked[1].name, "ada") << "equal ratings by name";
    EXPECT_EQ(RankingRecord(ranked, 2),
              "<1P><UN>Dana</UN><UE>1300</UE><VHR>6</VHR><OHR>9</OHR></1P>"
              "<2P><UN>ada</UN><UE>1100</UE><VHR>3</VHR><OHR>6</OHR></2P>");
}

TEST(LobbyLists, PlayCodeOfOpenGames) {
    // With no second player NT is 0. With jan set, 4 in the last field gives 3 and 2 gives 1.
    EXPECT_EQ(GetTag(GameListRecord({7, "x", "eva", "", 0}), "NT"), "0");
    EXPECT_EQ(GetTag(GameListRecord({7, "x", "eva", "jan", 4}), "NT"), "3");
    EXPECT_EQ(GetTag(GameListRecord({7, "x", "eva", "jan", 2}), "NT"), "1");
    EXPECT_EQ(GameListRecord({7, "x", "eva", "", 0}), "<NM>x</NM><KL>eva</KL><KR></KR><NT>0</NT><ID>7</ID>");
}

}  // namespace
}  // namespace dorva::tracker::test
