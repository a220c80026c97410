// A restart on the same store loses nothing durable.

#include "tests/tracker/protocol/service_fixture.h"

namespace dorva::tracker::test {
namespace {

using RestartTest = ServiceTest;

// Builds every kind of state the store should keep before the restart: users with passwords, a
// guest, a running game with moves, chat and a time limit, and two messages, one of which is then
// deleted.
TEST_F(RestartTest, EverythingDurableSurvivesARestart) {
    Client eva = Registered("Eva", "tajne");
    Client jan = Registered("Jan");
    Client guest = Enter();
    const std::string gameId = StartGame(eva, jan, "Dlouha");
    auto poll = [&](Client& c, const std::string& extra) { return PollGame(c, gameId, extra); };
    poll(eva, MakeTag("HRAJ", "10"));
    poll(jan, MakeTag("HRAJ", "20") + MakeTag("CHAT", "drz se"));
    // Jan is not to move, so this starts a limit on eva's move. After the restart TLF reads a full
    // 60, as a rebuilt game restarts a running limit.
    poll(jan, MakeTag("TO", "STO"));
    Send(eva, "POSTMSG1", MakeTag("USR", guest.name) + MakeTag("MSG", "vitej"));
    Send(eva, "POSTMSG1", MakeTag("USR", "Jan") + MakeTag("MSG", "smazu"));
    // Jan reads his messages, and the message from eva is the first of them, MSG-1. Its ID element
    // names it for the deletion.
    const std::string read = Send(jan, "REFRESH");
    Send(jan, "DELMSG", MakeTag("MSGID", Tag(Tag(read, "MSG-1"), "ID")));

    // The clock is not moved, so only the fresh service differs, not the time.
    Restart();

    // Sessions, users and passwords.
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "USC"), "1000");
    // Signing in with name and password on a new entry shows that the password hash survived.
    EXPECT_EQ(Enter(MakeTag("UNM", "Eva") + MakeTag("UPW", "tajne")).name, "Eva");
    // The guest comes back with the guest key its first entry got, not with a session token, and
    // picks up the message that was never read.
    const std::string back = Ask(MakeTag("CO", "PRICHOD") + MakeTag("UNM", guest.name) +
                                 MakeTag("CST", guest.guestKey) + MakeTag("CHCK", "   "));
    EXPECT_EQ(Tag(back, "UNM"), guest.name);
    EXPECT_EQ(Tag(Tag(back, "MSG-1"), "TX"), "vitej") << "the undelivered message";
    EXPECT_EQ(Tag(Send(eva, "GETUC"), "POCET"), "2");

    // The running game goes on from its last move, with its chat and limit.
    const std::string game = poll(eva, MakeTag("1ST", "1"));
    EXPECT_EQ(Tag(game, "QREF"), "211014X");
    EXPECT_EQ(Tag(game, "GT"), "X20O10");
    EXPECT_EQ(Tag(game, "CHAT"), "Jan: drz se");
    EXPECT_EQ(Tag(game, "TLF"), "60");
    EXPECT_EQ(Tag(poll(eva, MakeTag("HRAJ", "30")), "QREF"), "21201EO");

    EXPECT_EQ(Tag(Send(jan, "REFRESH"), "NEWMSG"), "") << "the deleted message stays deleted";

    // Numbers go on: no guest name, game id or message id comes twice.
    const Client next = Enter();
    // substr(6) drops the six-character "guest_" prefix, so guest_3 before the restart means
    // guest_4 after it.
    EXPECT_EQ(next.name, "guest_" + std::to_string(std::stoi(guest.name.substr(6)) + 1));
    EXPECT_EQ(Tag(Send(eva, "CGAME", MakeTag("NAZEV", "Dalsi")), "GAMEID"), "2");
    EXPECT_EQ(Tag(Send(eva, "POSTMSG1", MakeTag("USR", "Jan") + MakeTag("MSG", "x")), "CO"), "OK");
    // Ids 1 and 2 were used before the restart, and one of them was deleted. The new message still
    // gets 3, so deleted ids are not given out again.
    EXPECT_EQ(Tag(Tag(Send(jan, "REFRESH"), "MSG-1"), "ID"), "3");
}

TEST_F(RestartTest, RatingsOfAFinishedGameSurvive) {
    Client eva = Registered("Eva");
    Client jan = Registered("Jan");
    const std::string gameId = StartGame(eva, jan, "Kratka");
    // Jan leaves the running game, so eva wins an even game of 1000 against 1000. UpdateElo then
    // gives her 1016, and that is what must come back after the restart.
    Send(jan, "LEFTGAME1", MakeTag("GAMEID", gameId));
    Restart();
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "USC"), "1016");
    const std::string row = Tag(Send(jan, "GETOL"), "U1");
    EXPECT_EQ(Tag(row, "N"), "Eva");
    EXPECT_EQ(Tag(row, "VH"), "1");
    EXPECT_EQ(Tag(row, "OH"), "1");
}

}  // namespace
}  // namespace dorva::tracker::test
