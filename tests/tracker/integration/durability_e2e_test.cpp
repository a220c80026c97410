// A crash at a busy moment: SIGKILL while a game runs, a chat is going and a
// message waits, then a start on the same database. Nothing accepted before
// the kill may be missing after it.

#include "tests/tracker/integration/e2e_fixture.h"

namespace dorva::test {
namespace {

using DurabilityE2eTest = TrackerE2eTest;

TEST_F(DurabilityE2eTest, NothingAcceptedIsLostToAKill) {
    TrackerClient eva = Registered("Eva", "evino-heslo");
    TrackerClient jenik = Registered(Cz("Jeník"), "jenikovo");
    TrackerClient guest = Guest();

    const std::string gameId = Tag(eva.Send("CGAME", MakeTag("NAZEV", "odveta")), "GAMEID");
    GameWindow evaWindow(gameId, 1);
    GameWindow jenikWindow(gameId, 1);
    const auto agree = [&] {
        eva.RefreshGame(evaWindow, GameActions::Start());
        jenik.RefreshGame(jenikWindow, GameActions::Start());
    };
    const auto move = [&](TrackerClient& client, GameWindow& window, int position) {
        client.RefreshGame(window);
        return Tag(client.RefreshGame(window, GameActions::Move(position)), "QREF");
    };
    eva.RefreshGame(evaWindow, GameActions::Seat("O"));
    jenik.RefreshGame(jenikWindow, GameActions::Seat("X"));

    // One finished game between registered users: a rating change.
    agree();
    for (int i = 0; i < 4; ++i) {
        move(eva, evaWindow, Cell(i, 0));
        move(jenik, jenikWindow, Cell(i, 1));
    }
    ASSERT_EQ(move(eva, evaWindow, Cell(4, 0))[2], '3');
    ASSERT_EQ(Tag(eva.Send("REFRESH"), "USC"), "1016");

    // The next board runs, with chat, when the server dies.
    agree();
    move(eva, evaWindow, Cell(20, 10));
    move(jenik, jenikWindow, Cell(21, 10));
    jenik.RefreshGame(jenikWindow, GameActions::Chat(Cz("ještě jednu")));
    const std::string lastBefore = move(eva, evaWindow, Cell(20, 11));
    ASSERT_EQ(lastBefore.substr(2), "2" + LastMove(Cell(20, 11), 'O')) << lastBefore;
    evaWindow.gameNum = "0";
    const std::string before = eva.RefreshGame(evaWindow);
    const std::string boardBefore = Tag(before, "GAMESTRING");
    ASSERT_EQ(boardBefore.size(), 1500u);
    ASSERT_EQ(Tag(eva.Send("POSTMSG1", MakeTag("USR", jenik.Name()) + MakeTag("MSG", Cz("platí"))), "CO"),
              "OK");

    EXPECT_EQ(tracker.Kill(), 128 + 9);
    tracker.Start();

    // Users sign in, the guest comes back, sessions go on.
    TrackerClient evaAgain(tracker);
    const std::string entry = evaAgain.Enter(MakeTag("UNM", "Eva") + MakeTag("UPW", "evino-heslo"));
    EXPECT_EQ(Tag(entry, "UTP"), "REG") << entry;
    EXPECT_EQ(Tag(evaAgain.Send("REFRESH"), "USC"), "1016");
    const std::string guestName = guest.Name();
    EXPECT_EQ(Tag(guest.ReturnAsGuest(), "UNM"), guestName);

    const std::string jenikPoll = jenik.Send("REFRESH");
    EXPECT_EQ(Tag(jenikPoll, "USC"), "984") << jenikPoll;
    EXPECT_EQ(Tag(Tag(jenikPoll, "MSG-1"), "TX"), Cz("platí")) << "the waiting message arrives";
    EXPECT_EQ(Tag(Tag(jenikPoll, "MSG-1"), "OD"), "Eva");

    // The running game, in a window opened anew, goes on from its last move.
    GameWindow reopened(gameId, 2);
    const std::string after = jenik.RefreshGame(reopened);
    EXPECT_EQ(Tag(after, "QREF"), "12" + lastBefore.substr(2)) << after;
    EXPECT_EQ(Tag(after, "GAMESTRING"), boardBefore);
    EXPECT_EQ(Tag(after, "GAMENUM"), Tag(before, "GAMENUM"));
    EXPECT_EQ(reopened.chat, Cz("Jeník: ještě jednu"));
    EXPECT_EQ(move(jenik, reopened, Cell(21, 11)).substr(2), "1" + LastMove(Cell(21, 11), 'X'));
    GameWindow evaReopened(gameId, 1);
    EXPECT_EQ(move(evaAgain, evaReopened, Cell(20, 12)).substr(2), "2" + LastMove(Cell(20, 12), 'O'));
}

}  // namespace
}  // namespace dorva::test
