// Two registered players through whole games in their game windows: seats,
// the start agreement, alternating moves, the board as the window keeps it,
// game chat, a time limit, the result, and the ratings and rankings that
// follow from it.

#include "tests/tracker/integration/e2e_fixture.h"
#include "tests/tracker/integration/game_play.h"

namespace dorva::test {
namespace {

class GameE2eTest : public TrackerE2eTest {
protected:
    // A poll by a client that holds no lists yet.
    std::string Rankings() {
        TrackerClient watcher = Guest();
        watcher.SetMarks("   ");
        const std::string reply = watcher.Send("REFRESH");
        EXPECT_TRUE(FindTag(reply, "T3CK")) << reply;
        return reply;
    }
};

TEST_F(GameE2eTest, WholeGamesWithChatTimeLimitAndRatings) {
    TrackerClient eva = Registered("Eva", "evino-heslo");
    TrackerClient jenik = Registered(Cz("Jeník"), "jenikovo");
    TrackerClient onlooker = Guest();

    const std::string created = eva.Send("CGAME", MakeTag("NAZEV", Cz("Finále")));
    ASSERT_EQ(Tag(created, "CO"), "OK") << created;
    const std::string gameId = Tag(created, "GAMEID");
    EXPECT_EQ(Tag(jenik.Send("CGAME", MakeTag("NAZEV", Cz("FINÁLE"))), "TYP"), "EXISTS");
    EXPECT_EQ(
        Tag(eva.Send("RFSHGAME1", MakeTag("GAMEID", "999") + MakeTag("N", "") + MakeTag("Q", " ")), "TYP"),
        "NOEXISTS");

    GameWindow evaWindow(gameId, 1);
    GameWindow jenikWindow(gameId, 3);
    GameWindow onlookerWindow(gameId, 2);
    Player noughts{eva, evaWindow};
    Player crosses{jenik, jenikWindow};

    const std::string seated = noughts.Poll(GameActions::Seat("O"));
    EXPECT_EQ(Tag(seated, "VTD"), "RFSHGAME1");
    EXPECT_EQ(Tag(seated, "GAMENAME"), Cz("Finále"));
    EXPECT_EQ(Tag(seated, "QREF").substr(0, 3), "2 0");
    const std::string both = crosses.Poll(GameActions::Seat("X"));
    EXPECT_EQ(Tag(both, "VTD"), "RFSHGAME3");
    EXPECT_EQ(Tag(both, "QREF").substr(0, 3), "123");
    EXPECT_EQ(Tag(both, "O"), "Eva");
    EXPECT_FALSE(FindTag(both, "X")) << "the asking user's own seat carries no name";
    const std::string watched = onlooker.RefreshGame(onlookerWindow);
    EXPECT_EQ(Tag(watched, "QREF").substr(0, 3), "113");
    EXPECT_EQ(Tag(watched, "X"), Cz("Jeník"));
    StartBoard(noughts, crosses);

    // A time limit from the waiting player starts at 60 s and counts down
    // in real time; its expiry (60 s) is left to the service's tests, which
    // run on virtual time.
    const std::string limited = crosses.Poll(GameActions::TimeLimit());
    ASSERT_EQ(Tag(limited, "TLF"), "60") << limited;
    EXPECT_EQ(Tag(noughts.Poll(), "TLF").size(), 2u) << "the player to move sees it too";
    EXPECT_TRUE(WaitUntil([&] {
        const std::string left = Tag(crosses.Poll(), "TLF");
        return !left.empty() && std::stoi(left) < 60;
    }));
    EXPECT_EQ(Tag(crosses.Move(Cell(0, 1)), "QREF").substr(3), "000 ") << "crosses wait for noughts";

    for (int i = 0; i < 4; ++i) {
        const std::string afterNought = noughts.Move(Cell(i, 0));
        ASSERT_EQ(Tag(afterNought, "QREF").substr(2), "2" + LastMove(Cell(i, 0), 'O')) << afterNought;
        if (i == 0) {
            EXPECT_FALSE(FindTag(afterNought, "TLF")) << "the limit ends with the move";
        }
        const std::string afterCross = crosses.Move(Cell(i, 1));
        ASSERT_EQ(Tag(afterCross, "QREF").substr(2), "1" + LastMove(Cell(i, 1), 'X')) << afterCross;
    }
    EXPECT_EQ(Tag(crosses.Move(Cell(9, 9)), "QREF").substr(2), "1" + LastMove(Cell(3, 1), 'X'))
        << "no second move in a row";

    // The window's board, kept from last moves, is the server's board; the
    // whole board travels only when "N" differs from the board number.
    const std::string seen = noughts.Poll();
    EXPECT_EQ(Tag(seen, "GT"), "X54O4X53O3X52O2X51O1");
    EXPECT_FALSE(FindTag(seen, "GAMESTRING"));
    evaWindow.gameNum = "0";
    const std::string whole = noughts.Poll();
    EXPECT_EQ(Tag(whole, "GAMESTRING"), jenikWindow.board);
    EXPECT_EQ(jenikWindow.board.substr(0, 6), "OOOO  ");
    EXPECT_EQ(jenikWindow.board.substr(50, 6), "XXXX  ");

    // Game chat: a line travels with the refresh, "<" and ">" arrive
    // harmless, and the chat comes again only when "Q" differs.
    noughts.Poll(GameActions::Chat("hraj <rychle>"));
    const std::string chat = crosses.Poll();
    EXPECT_EQ(Tag(chat, "CHAT"), "Eva: hraj \x8Brychle\x9B");
    EXPECT_EQ(Tag(chat, "CHATID"), "1");
    EXPECT_FALSE(FindTag(crosses.Poll(), "CHAT"));
    crosses.Poll(GameActions::Chat(Cz("no jó")));
    noughts.Poll();
    EXPECT_EQ(evaWindow.chat, "Eva: hraj \x8Brychle\x9B\r\n" + Cz("Jeník: no jó"));
    EXPECT_EQ(evaWindow.chatId, "2");

    const std::string won = noughts.Move(Cell(4, 0));
    EXPECT_EQ(Tag(won, "QREF"), "213" + LastMove(Cell(4, 0), 'O')) << "state 3, the winning move last";
    EXPECT_EQ(Tag(won, "USC"), "1016");
    EXPECT_EQ(Tag(crosses.Poll(), "USC"), "984");
    EXPECT_EQ(Tag(crosses.Move(Cell(4, 1)), "QREF").substr(2), "3" + LastMove(Cell(4, 0), 'O'));

    // Rankings list users with more than five games: five more boards.
    for (int game = 2; game <= 6; ++game) {
        StartBoard(noughts, crosses);
        const bool noughtsWin = game != 4;
        const std::string last = PlayToFive(noughts, crosses, noughtsWin);
        ASSERT_EQ(Tag(last, "QREF")[2], '3') << "game " << game << ": " << last;
        if (game == 5) {
            EXPECT_EQ(Tag(Rankings(), "T3STR"), "") << "five games are not enough";
        }
    }
    const std::string evaRating = Tag(eva.Send("REFRESH"), "USC");
    const std::string jenikRating = Tag(jenik.Send("REFRESH"), "USC");
    EXPECT_GT(std::stoi(evaRating), 1000);
    EXPECT_EQ(std::stoi(evaRating) + std::stoi(jenikRating), 2000) << "Elo moves points, it makes none";

    const std::string top3 = Tag(Rankings(), "T3STR");
    EXPECT_EQ(Tag(top3, "1p"),
              MakeTag("UN", "Eva") + MakeTag("UE", evaRating) + MakeTag("VHR", "5") + MakeTag("OHR", "6"));
    EXPECT_EQ(Tag(top3, "2p"), MakeTag("UN", Cz("Jeník")) + MakeTag("UE", jenikRating) + MakeTag("VHR", "1") +
                                   MakeTag("OHR", "6"));
    EXPECT_EQ(Tag(Tag(Guest().Send("GETTOP100"), "T100STR"), "1p"), Tag(top3, "1p"));
}

}  // namespace
}  // namespace dorva::test
