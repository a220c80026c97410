// Games through "CGAME", "RFSHGAME" and "LEFTGAME".

#include "tests/tracker/protocol/service_fixture.h"

namespace dorva::tracker::test {
namespace {

// Pos(4, 0) = 5 and Pos(3, 1) = 54, so each row y starts at 1 + 50·y.
int Pos(int x, int y) {
    return 1 + x + 50 * y;
}

class GameCommandsTest : public ServiceTest {
protected:
    // Both players are registered, Jan with his own password.
    GameCommandsTest() : eva(Registered("Eva")), jan(Registered("Jan", "heslo2")) {}

    // "N" defaults to "2", the board a started game is on in these tests, so ordinary polls get no
    // board. "Q" " " stands for a window with no chat yet, so any chat version differs.
    std::string Poll(Client& client, const std::string& extra = {}, const std::string& n = "2",
                     const std::string& q = " ") {
        return PollGame(client, gameId, extra, n, q);
    }

    // Hides the fixture's StartGame and keeps the new game's id for Poll and Move.
    void StartGame(const std::string& name = "Partie") { gameId = ServiceTest::StartGame(eva, jan, name); }

    std::string Move(Client& client, int position) {
        return Poll(client, MakeTag("HRAJ", std::to_string(position)));
    }

    Client eva, jan;
    std::string gameId;
};

TEST_F(GameCommandsTest, CreatedGameStartsEmptyAndNamesAreUnique) {
    const std::string created = Send(eva, "CGAME", MakeTag("NAZEV", "Hra<b>"));
    EXPECT_EQ(Tag(created, "CO"), "OK");
    gameId = Tag(created, "GAMEID");
    EXPECT_EQ(gameId, "1");
    // Names are compared ignoring letter case, so "HRA<B>" clashes with "Hra<b>".
    EXPECT_EQ(Tag(Send(jan, "CGAME", MakeTag("NAZEV", "HRA<B>")), "TYP"), "EXISTS");

    const std::string first = Poll(eva, MakeTag("1ST", "1"), "");
    EXPECT_EQ(Tag(first, "CO"), "OK");
    // A new game has both seats empty, state 0, no last move (000) and a blank symbol.
    EXPECT_EQ(Tag(first, "QREF"), "  0000 ");
    // The name's angle brackets come back as other bytes, as they do in chat.
    EXPECT_EQ(Tag(first, "GAMENAME"),
              "Hra\x8B"
              "b\x9B");
    EXPECT_EQ(Tag(first, "GAMESTRING"), std::string(1500, ' '));
    EXPECT_EQ(Tag(first, "GAMENUM"), "1");
    EXPECT_EQ(Tag(first, "CHATID"), "0");
    // With "N" "1", the board number just given, the board is not resent.
    EXPECT_FALSE(FindTag(Poll(eva, {}, "1", "0"), "GAMESTRING")) << "the board is sent only when N differs";

    const std::string unknown =
        Send(eva, "RFSHGAME2", MakeTag("GAMEID", "99") + MakeTag("N", "") + MakeTag("Q", " "));
    // The refusal names the command together with its slot.
    EXPECT_EQ(Tag(unknown, "VTD"), "RFSHGAME2");
    EXPECT_EQ(Tag(unknown, "TYP"), "NOEXISTS");
}

TEST_F(GameCommandsTest, BlankGameNamesAreRefused) {
    // The new-game box reads "EXISTS" as "choose another name".
    for (const std::string name : {"", " ", "\xA0", "  \xA0 \xA0"}) {
        const std::string reply = Send(eva, "CGAME", MakeTag("NAZEV", name));
        EXPECT_EQ(Tag(reply, "VTD"), "CGAME");
        EXPECT_EQ(Tag(reply, "CO"), "ERROR") << "[" << name << "]";
        EXPECT_EQ(Tag(reply, "TYP"), "EXISTS") << "[" << name << "]";
    }
    EXPECT_EQ(Tag(Send(eva, "GETGL"), "GCNT"), "0");
    // A name with any other character among such blanks is accepted.
    EXPECT_EQ(Tag(Send(eva, "CGAME", MakeTag("NAZEV", "\xA0x ")), "CO"), "OK");
}

TEST_F(GameCommandsTest, SeatsAndAgreementAsTheWindowSeesThem) {
    gameId = Tag(Send(eva, "CGAME", MakeTag("NAZEV", "Partie")), "GAMEID");
    // The first two characters of "QREF" describe the O and X seats from the asker's view: '2' is
    // their own, '1' another user's and ' ' empty. The third is the state: 0, 3 with both seats
    // taken, 4 or 5 once O or X has asked to start, 1 in play.
    EXPECT_EQ(Tag(Poll(eva, MakeTag("SetMeAs", "O")), "QREF").substr(0, 3), "2 0");
    EXPECT_EQ(Tag(Poll(jan, MakeTag("SetMeAs", "O")), "QREF").substr(0, 3), "1 0") << "seat taken";
    const std::string both = Poll(jan, MakeTag("SetMeAs", "X"));
    EXPECT_EQ(Tag(both, "QREF").substr(0, 3), "123");
    EXPECT_EQ(Tag(both, "O"), "Eva");
    // Only the other seat's name is sent.
    EXPECT_FALSE(FindTag(both, "X")) << "the asking user's own seat carries no name";
    EXPECT_EQ(Tag(Poll(eva, MakeTag("START", "1")), "QREF")[2], '4');
    EXPECT_EQ(Tag(Poll(eva, MakeTag("SetMeAs", " ")), "QREF").substr(0, 3), " 10");
    Poll(eva, MakeTag("SetMeAs", "O"));
    EXPECT_EQ(Tag(Poll(jan, MakeTag("START", "1")), "QREF")[2], '5');
    EXPECT_EQ(Tag(Poll(eva, MakeTag("START", "1")), "QREF")[2], '1');
    // A seated player cannot stand up in play: Eva still holds O.
    EXPECT_EQ(Tag(Poll(eva, MakeTag("SetMeAs", " ")), "QREF").substr(0, 3), "211")
        << "no standing up in play";
}

TEST_F(GameCommandsTest, GamePlayedToFiveWithChatAndRatings) {
    StartGame();
    // Jan, who plays X, tries first, and the last move stays 000 and blank.
    EXPECT_EQ(Tag(Move(jan, 51), "QREF"), "121000 ") << "crosses wait for noughts";
    // Eva takes 1 to 4 on the first row and Jan 51 to 54 on the second; after each nought the
    // state is 2.
    for (int i = 0; i < 4; ++i) {
        const std::string afterNought = Move(eva, Pos(i, 0));
        ASSERT_EQ(Tag(afterNought, "QREF")[2], '2') << afterNought;
        Move(jan, Pos(i, 1));
    }
    const std::string seen = Poll(jan);
    // Hex 036 is 54, Jan's last move, and "GT" lists the moves newest first.
    EXPECT_EQ(Tag(seen, "QREF"), "121036X");
    EXPECT_EQ(Tag(seen, "GT"), "X54O4X53O3X52O2X51O1");
    EXPECT_FALSE(FindTag(seen, "GAMESTRING"));
    // "N" "0" forces the whole board: Os at indexes 0 to 3 and Xs at 50 to 53.
    const std::string board = Tag(Poll(jan, {}, "0"), "GAMESTRING");
    EXPECT_EQ(board.substr(0, 6), "OOOO  ");
    EXPECT_EQ(board.substr(50, 6), "XXXX  ");

    Poll(eva, MakeTag("CHAT", "hraj <rychle>"));
    const std::string chat = Poll(jan);
    // The sender's name prefixes the line and its brackets are replaced.
    EXPECT_EQ(Tag(chat, "CHAT"), "Eva: hraj \x8Brychle\x9B");
    EXPECT_EQ(Tag(chat, "CHATID"), "1");
    // "Q" "1" equals the chat version, so no chat is sent, while "1ST" sends it anyway.
    EXPECT_FALSE(FindTag(Poll(jan, {}, "2", "1"), "CHAT"))
        << "chat sent only when the client's version differs";
    EXPECT_TRUE(FindTag(Poll(jan, MakeTag("1ST", "1"), "2", "1"), "CHAT"))
        << "or on the window's first request";
    Poll(jan, MakeTag("CHAT", "no jo"));
    // Lines are joined with "\r\n", oldest first.
    EXPECT_EQ(Tag(Poll(eva), "CHAT"), "Eva: hraj \x8Brychle\x9B\r\nJan: no jo");

    const std::string won = Move(eva, Pos(4, 0));
    // Position 5 = Pos(4, 0) completes five in a row.
    EXPECT_EQ(Tag(won, "QREF"), "213005O") << "state 3, the winning move still last";
    // "USC" is the asker's own rating: 1016 for Eva after the win and 984 for Jan.
    EXPECT_EQ(Tag(won, "USC"), "1016");
    EXPECT_EQ(Tag(Poll(jan), "USC"), "984");
    // Jan's move after the end is ignored, and the last move stays 005O.
    EXPECT_EQ(Tag(Move(jan, Pos(4, 1)), "QREF").substr(3), "005O") << "no moves after the end";

    const auto results = store.Results(std::stoll(gameId));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, "O");
    EXPECT_EQ(results[0].reason, "FIVE");
    EXPECT_EQ(results[0].noughts, "Eva");
    // Nine moves: four pairs and the winning move.
    EXPECT_EQ(results[0].moves.size(), 9u);
    EXPECT_EQ(results[0].finishedAt, "13.12.2026 9:05:03");

    // The final board stays until the next start, which brings board 3.
    EXPECT_EQ(Tag(Poll(eva, {}, "0"), "GAMESTRING").substr(0, 5), "OOOOO");
    // Both players must ask to start again; the second request brings board 3, empty.
    Poll(eva, MakeTag("START", "1"));
    const std::string next = Poll(jan, MakeTag("START", "1"));
    EXPECT_EQ(Tag(next, "GAMENUM"), "3");
    EXPECT_EQ(Tag(next, "GAMESTRING"), std::string(1500, ' '));
}

// The archive's view of a game: running with the moves so far and the
// time each took, then finished, found by its game and board numbers and
// exported in both formats.
TEST_F(GameCommandsTest, AGameIsArchivedWithTheTimeOfEveryMove) {
    StartGame("Dlouha <b>partie</b>");
    const long long id = std::stoll(gameId);
    for (int i = 0; i < 4; ++i) {
        clock.Advance(2.5);
        Move(eva, Pos(10 + i, 5));
        clock.Advance(1);
        Move(jan, Pos(10 + i, 6));
    }
    const auto running = service->FindGame(id, 2);
    ASSERT_TRUE(running.has_value());
    EXPECT_TRUE(running->running);
    EXPECT_EQ(running->moves.size(), 8u);
    // moveMillis counts from the game's start, not per move. With 2.5 s then 1 s per pair, the
    // eighth move lands at 4 × 3.5 s = 14000.
    EXPECT_EQ(running->moveMillis, (std::vector<int>{2500, 3500, 6000, 7000, 9500, 10500, 13000, 14000}));
    EXPECT_EQ(running->startedAt, "13.12.2026 9:05:03");
    // RecentGames holds only finished games.
    EXPECT_TRUE(service->RecentGames(100).empty());

    clock.Advance(0.25);
    // Eva's fifth O in row 5 wins 0.25 s after Jan's last move.
    Move(eva, Pos(14, 5));
    EXPECT_FALSE(service->FindGame(id, 1).has_value()) << "board 1 never ran";
    EXPECT_FALSE(service->FindGame(id + 1, 2).has_value());
    const auto games = service->RecentGames(100);
    ASSERT_EQ(games.size(), 1u);
    const ArchivedGame& game = games[0];
    EXPECT_FALSE(game.running);
    EXPECT_EQ(ArchiveId(game), gameId + "-2");
    EXPECT_EQ(game.outcome, "O");
    EXPECT_EQ(game.reason, "FIVE");
    EXPECT_EQ(game.finishedAt, "13.12.2026 9:05:17");
    // 14000 + 250 = 14250, the time of the last move.
    EXPECT_EQ(GameLength(game), 14250);
    ASSERT_TRUE(service->FindGame(id, 2).has_value());
    EXPECT_EQ(service->FindGame(id, 2)->moves, game.moves);

    const std::string psq = GamePsq(game);
    // PSQ writes 1-based coordinates and each move's own time: (10, 5) is "11,6" at 2500. The last
    // move "15,6" took 250 ms, the gap since the move before.
    EXPECT_EQ(psq.substr(0, psq.find('\n', psq.find('\n') + 1) + 1),
              "Piskvorky 50x30, 11:11, 0\n11,6,2500\n");
    EXPECT_NE(psq.find("\n15,6,250\n-1\n"), std::string::npos) << psq;
    const std::string json = GameJson(game);
    // The brackets replaced at creation appear in the JSON as the expected text; JSON coordinates
    // stay 0-based.
    EXPECT_NE(json.find("\"name\":\"Dlouha \u2039b\u203apartie\u2039/b\u203a\""), std::string::npos) << json;
    EXPECT_NE(json.find("{\"x\":10,\"y\":5,\"symbol\":\"O\",\"ms\":2500}"), std::string::npos) << json;
}

// Names come from users: no text can end the JSON string or, inside a page,
// the element it lands in.
TEST(GameArchiveTest, JsonEscapesWhatCouldEndAStringOrAnElement) {
    ArchivedGame game;
    game.gameId = 1;
    game.board = 2;
    game.noughts = "a\"b\\c</script>\x01\x9Ar";
    const std::string json = GameJson(game);
    EXPECT_NE(json.find("\"noughts\":\"a\\\"b\\\\c\\u003c/script\\u003e\\u0001\u0161r\""), std::string::npos)
        << json;
    EXPECT_EQ(json.find('<'), std::string::npos);
}

TEST(GameArchiveTest, IdsAndDaysAreReadStrictly) {
    // Only positive digits, a dash and positive digits parse. A sign, a zero, an empty part, an
    // extra dash or trailing text is refused, and so is a number too large for long long.
    EXPECT_EQ(ParseArchiveId("12-3"), std::make_pair(12LL, 3LL));
    for (const char* bad :
         {"", "12", "12-", "-3", "12-3x", "0-1", "1-0", "12--3", "+1-2", "1-2-3", "99999999999999999999-1"})
        EXPECT_FALSE(ParseArchiveId(bad).has_value()) << bad;
    // The day.month.year at the start of a timestamp becomes year·10000 + month·100 + day;
    // out-of-range days and months are refused.
    EXPECT_EQ(DayOf("13.12.2026 9:05:03"), 20261213);
    EXPECT_EQ(DayOf("1.2.2027 23:59:59"), 20270201);
    for (const char* bad : {"", "13.12", "32.1.2026 1:00:00", "1.13.2026 1:00:00", "a.b.c"})
        EXPECT_FALSE(DayOf(bad).has_value()) << bad;
}

TEST_F(GameCommandsTest, StaleMoveFromAnEarlierBoardIsIgnored) {
    StartGame();
    // "N" "1" names an earlier board, so the move is dropped.
    EXPECT_EQ(Tag(Poll(eva, MakeTag("HRAJ", "100"), "1"), "QREF").substr(3), "000 ");
    // "N" "0" is taken as the current board and the move is made: 100 is hex 064.
    EXPECT_EQ(Tag(Poll(eva, MakeTag("HRAJ", "100"), "0"), "QREF").substr(3), "064O")
        << "0 asks for the board";
}

TEST_F(GameCommandsTest, TimeLimitRunsOutForThePlayerToMove) {
    StartGame();
    // Eva, who plays O, is to move, so her own request starts no clock.
    EXPECT_FALSE(FindTag(Poll(eva, MakeTag("TO", "STO")), "TLF")) << "not against oneself";
    // Jan's request gives Eva 60 seconds, counted down in "TLF".
    EXPECT_EQ(Tag(Poll(jan, MakeTag("TO", "STO")), "TLF"), "60");
    clock.Advance(30);
    EXPECT_EQ(Tag(Poll(eva), "TLF"), "30");
    // Now 61 s have passed since the limit began: state 3, O loses on time and Eva's rating falls
    // to 984.
    clock.Advance(31);
    const std::string lost = Poll(eva);
    EXPECT_EQ(Tag(lost, "QREF")[2], '3');
    EXPECT_FALSE(FindTag(lost, "TLF"));
    EXPECT_EQ(Tag(lost, "USC"), "984");
    const auto results = store.Results(std::stoll(gameId));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, "X");
    EXPECT_EQ(results[0].reason, "TIME");
}

TEST_F(GameCommandsTest, LeavingARunningGameLosesIt) {
    struct Case {
        const char* how;
    } cases[] = {{"LEFTGAME"}, {"ODCHOD"}, {"silence"}};
    for (const auto& c : cases) {
        // Each round has a new opponent, "JanL", "JanO" and "Jans", and a game named after the way
        // of leaving, so names never clash.
        jan = Registered(std::string("Jan") + c.how[0]);
        StartGame(c.how);
        Move(eva, 1);
        if (std::string(c.how) == "LEFTGAME") {
            Send(jan, "LEFTGAME1", MakeTag("GAMEID", gameId));
        } else if (std::string(c.how) == "ODCHOD") {
            Send(jan, "ODCHOD");
        } else {
            // Jan stays silent for 100 s while Eva keeps polling.
            for (int i = 0; i < 10; ++i) {
                clock.Advance(10);
                Poll(eva);
            }
        }
        const std::string after = Poll(eva);
        // From Eva's view the X seat is empty again and the state is 0.
        EXPECT_EQ(Tag(after, "QREF").substr(0, 3), "2 0") << c.how;
        const auto results = store.Results(std::stoll(gameId));
        ASSERT_EQ(results.size(), 1u) << c.how;
        EXPECT_EQ(results[0].outcome, "O") << c.how;
        EXPECT_EQ(results[0].reason, "LEFT") << c.how;
        // Eva leaves too, so the next round starts with a fresh game.
        Send(eva, "LEFTGAME1", MakeTag("GAMEID", gameId));
    }
}

TEST_F(GameCommandsTest, GameNobodyUsesIsRemovedAfterTwoMinutes) {
    gameId = Tag(Send(eva, "CGAME", MakeTag("NAZEV", "Prazdna")), "GAMEID");
    clock.Advance(60);
    Poll(jan);  // an onlooker keeps it alive
    // 119 s after the onlooker's poll (179 s after creation) the game still exists.
    clock.Advance(119);
    Send(eva, "REFRESH");
    EXPECT_EQ(Tag(Send(eva, "GETGL"), "GCNT"), "1");
    // 121 s after the last poll the game is gone.
    clock.Advance(2);
    EXPECT_EQ(Tag(Send(eva, "GETGL"), "GCNT"), "0");
    EXPECT_EQ(Tag(Poll(eva), "TYP"), "NOEXISTS");
    // Leaving a removed game is a bad request, while a poll answers "NOEXISTS".
    EXPECT_EQ(Send(eva, "LEFTGAME1", MakeTag("GAMEID", gameId)), kBadRequest);
}

TEST_F(GameCommandsTest, MoveTheStoreRefusedIsNotMade) {
    StartGame();
    store.SetFailing(true);
    const std::string refused = Move(eva, 77);
    EXPECT_EQ(Tag(refused, "ERROR"), "DBERROR");
    EXPECT_FALSE(FindTag(refused, "VTD")) << "the client counts a failed task and retries";
    EXPECT_EQ(Tag(Send(eva, "CGAME", MakeTag("NAZEV", "Jina")), "TYP"), "DB") << "the new-game box reads TYP";
    store.SetFailing(false);
    // The board is unchanged: state 1 and no last move.
    EXPECT_EQ(Tag(Poll(eva), "QREF").substr(2), "1000 ");
    // The retry succeeds: 77 is hex 04D, and the state passes to 2.
    EXPECT_EQ(Tag(Move(eva, 77), "QREF").substr(2), "204DO");
}

}  // namespace
}  // namespace dorva::tracker::test
