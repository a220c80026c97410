// The tracker's computer players seen through the protocol, as a person's
// client sees them, on virtual time: one Tick per second of the clock.

#include "tracker/bot/bot_players.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundations/windows1250.h"
#include "tests/tracker/protocol/service_fixture.h"

namespace dorva::tracker::bot {
namespace {

using test::Client;

// Start must run before Tick, because Tick calls through `bots`, which only Start creates; Restart
// leaves `service` for the bots to be built on.
class BotPlayersTest : public test::ServiceTest {
protected:
    // The bot names go into config.unratedNames before Restart, and the bots are created after it,
    // so they join the restarted service; one Tick then lets them act before the test looks.
    void Start(int count = 1, int games = 3) {
        options.count = count;
        options.games = games;
        config.unratedNames = BotPlayers::Names(options);
        Restart();
        bots = std::make_unique<BotPlayers>(
            *service, options,
            [] {
                // A 300-node cap keeps each of the bot's searches small.
                MoveBudget budget;
                budget.maxNodes = 300;
                return budget;
            },
            1);
        Tick();
    }

    void Tick() {
        // Time moves first, then the bots see the new time, so each Tick is one second and nothing
        // else advances the clock for them.
        clock.Advance(1);
        bots->Tick(clock.now);
    }

    // The open games as "name:noughts:crosses:play code" items.
    std::string Games(Client& client) {
        // The GETGL reply carries GCNT and then items G1 to Gn. An empty seat leaves its field
        // empty, so a game with only the bot on crosses reads "[Počítač::Počítač:0]".
        const std::string list = Send(client, "GETGL");
        std::string out;
        for (int i = 1; i <= std::stoi(Tag(list, "GCNT")); ++i) {
            const std::string g = Tag(list, "G" + std::to_string(i));
            out += "[" + Tag(g, "NM") + ":" + Tag(g, "KL") + ":" + Tag(g, "KR") + ":" + Tag(g, "NT") + "]";
        }
        return out;
    }

    std::string GameIdNamed(Client& client, const std::string& name) {
        const std::string list = Send(client, "GETGL");
        for (int i = 1; i <= std::stoi(Tag(list, "GCNT")); ++i) {
            const std::string g = Tag(list, "G" + std::to_string(i));
            if (Tag(g, "NM") == name) return Tag(g, "ID");
        }
        // An empty id means no game has that name; SitAndAgree flags it with EXPECT_FALSE.
        return {};
    }

    // The person sits on noughts of the bot's game and agrees.
    std::string SitAndAgree(Client& person, const std::string& gameName) {
        const std::string id = GameIdNamed(person, gameName);
        EXPECT_FALSE(id.empty()) << gameName;
        // Taking the seat comes before the START request, in two separate polls.
        PollGame(person, id, MakeTag("SetMeAs", "O"), "");
        PollGame(person, id, MakeTag("START", "1"));
        return id;
    }

    BotOptions options;
    std::unique_ptr<BotPlayers> bots;
    // Replies carry names in CP1250, so the expected name is converted once here and compared byte
    // for byte.
    const std::string bot = Utf8ToCp1250("Počítač");
};

TEST_F(BotPlayersTest, IsPresentAndWaitsOnCrossesInAGameNamedAfterIt) {
    Start();
    Client eva = Enter();
    const std::string players = Send(eva, "GETOL");
    bool listed = false;
    for (int i = 1; i <= std::stoi(Tag(players, "CNT")); ++i) {
        const std::string u = Tag(players, "U" + std::to_string(i));
        // `listed` stays false unless an entry named after the bot exists and its G field is
        // empty.
        if (Tag(u, "N") == bot) listed = Tag(u, "G").empty();
    }
    EXPECT_TRUE(listed) << "present, as a registered player";
    EXPECT_EQ(Games(eva), "[" + bot + "::" + bot + ":0]");
    // 200 ticks are 200 virtual seconds with no person acting.
    for (int i = 0; i < 200; ++i) Tick();
    EXPECT_EQ(Games(eva), "[" + bot + "::" + bot + ":0]") << "still there, still one, after minutes";
}

TEST_F(BotPlayersTest, NobodyCanSignInAsTheBot) {
    Start();
    Client eva = Enter();
    // Three passwords, one of them empty, are tried on both sign-in paths, LOGIN and PRICHOD.
    for (const char* password : {"", "heslo1", "x"}) {
        EXPECT_EQ(Tag(Send(eva, "LOGIN", MakeTag("JMENO", bot) + MakeTag("PASSWORD", password)), "TYP"),
                  "BADPW");
        EXPECT_NE(Tag(Ask(MakeTag("CO", "PRICHOD") + MakeTag("UNM", bot) + MakeTag("UPW", password) +
                          MakeTag("CHCK", "   ")),
                      "UNM"),
                  bot);
    }
    const std::string taken = Send(eva, "REGISTRACE",
                                   MakeTag("JMENO", bot) + MakeTag("PASSWORD", "heslo1") +
                                       MakeTag("POHLAVI", "M") + MakeTag("EMAIL", ""));
    EXPECT_EQ(Tag(taken, "TYP"), "EXISTS");
}

// QREF is read by position: its first three characters are compared whole, the third alone tells
// whose turn it is ('1' Eva's, '2' the bot's still owed), characters 3 to 5 hold the last move in
// hex and character 6 its symbol.
TEST_F(BotPlayersTest, AGameAgainstTheBotIsPlayedToTheEndAndNotRated) {
    Start();
    Client eva = Registered("Eva");
    const std::string id = SitAndAgree(eva, bot);
    Tick();
    std::string state = Tag(PollGame(eva, id), "QREF");
    ASSERT_EQ(state.substr(0, 3), "211") << "the bot agreed at once";
    EXPECT_EQ(Games(eva), "[" + bot + ":Eva:" + bot + ":1][" + bot + " #2::" + bot + ":0]")
        << "another game waits while this one runs";

    // Eva plays carelessly, the first empty cell row by row from (10, 5);
    // the bot answers every move within a tick.
    int moves = 0;
    while (state[2] == '1' && moves < 100) {
        // GAMESTRING is indexed from 0, with 50 cells to a row, so index 10 + 50 * 5 = 260 is (10,
        // 5); HRAJ takes positions from 1, hence `cell + 1`, 261 for that cell.
        const std::string board = Tag(PollGame(eva, id, {}, ""), "GAMESTRING");
        std::size_t cell = 10 + 50 * 5;
        while (board[cell] != ' ') ++cell;
        state = Tag(PollGame(eva, id, MakeTag("HRAJ", std::to_string(cell + 1))), "QREF");
        ++moves;
        // Any code other than '2' after Eva's move means her move ended the game, so no answer is
        // awaited.
        if (state[2] != '2') break;
        Tick();
        state = Tag(PollGame(eva, id), "QREF");
        EXPECT_NE(state[2], '2') << "move " << moves << " unanswered";
        EXPECT_EQ(state[6], 'X') << "the last move is the bot's";
    }
    EXPECT_EQ(state.substr(0, 3), "213") << "the game ended, both still seated";
    // Fewer than 40 moves guards against the loop's cap of 100 being what ended it.
    EXPECT_LT(moves, 40);
    const std::string board = Tag(PollGame(eva, id, {}, ""), "GAMESTRING");
    Board rules;
    // Position p lives at index p - 1 of GAMESTRING.
    for (int p = 1; p <= kBoardCells; ++p) rules.Place(p, board[static_cast<std::size_t>(p - 1)]);
    // The last move's position is read as hex; for example "105" gives 261.
    const int last = std::stoi(state.substr(3, 3), nullptr, 16);
    EXPECT_TRUE(rules.MakesFive(last) && rules.At(last) == 'X') << "the bot won by five";
    // Eva's USC still reads 1000 after her loss, so the game left her score as it was.
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "USC"), "1000") << "not rated";

    // The bot is ready for the next game at once; Eva leaves instead: the
    // game waits again, and the second waiting game goes.
    Tick();
    EXPECT_EQ(Tag(PollGame(eva, id), "QREF").substr(0, 3), "215");
    PollGame(eva, id, MakeTag("SetMeAs", " "));
    Tick();
    Tick();
    EXPECT_TRUE(Games(eva).starts_with("[" + bot + "::" + bot + ":0]")) << "waiting again";
    // After 130 more seconds only the bot's first game is listed, so the "#2" game is gone.
    for (int i = 0; i < 130; ++i) Tick();
    EXPECT_EQ(Games(eva), "[" + bot + "::" + bot + ":0]");
}

TEST_F(BotPlayersTest, PlaysAgainAfterAGameWhenThePersonAgreesAgain) {
    Start();
    Client eva = Enter();
    const std::string id = SitAndAgree(eva, bot);
    Tick();
    const std::string first = PollGame(eva, id);
    ASSERT_EQ(Tag(first, "QREF").substr(0, 3), "211");
    // Eva leaves a running game: she loses it, her seat is free again.
    Send(eva, "LEFTGAME1", MakeTag("GAMEID", id));
    Tick();
    EXPECT_EQ(Tag(PollGame(eva, id), "QREF").substr(0, 3), " 10");
    PollGame(eva, id, MakeTag("SetMeAs", "O"));
    PollGame(eva, id, MakeTag("START", "1"));
    Tick();
    const std::string again = PollGame(eva, id, {}, "");
    EXPECT_EQ(Tag(again, "QREF").substr(0, 3), "211");
    // GAMENUM grows by one, so the second start opened a new board rather than resuming the old
    // one.
    EXPECT_EQ(std::stoi(Tag(again, "GAMENUM")), std::stoi(Tag(first, "GAMENUM")) + 1) << "a new board";
}

TEST_F(BotPlayersTest, StartsTheMoveLimitOnAPersonWhoThinksAMinute) {
    Start();
    Client eva = Enter();
    const std::string id = SitAndAgree(eva, bot);
    // Eva's client keeps polling the game, but she does not move.
    for (int second = 0; second < 55; ++second) {
        Tick();
        ASSERT_EQ(Tag(PollGame(eva, id), "TLF"), "") << "no limit yet at " << second;
    }
    // Within the next 10 seconds TLF must show up, so the limit starts somewhere between 55 and 65
    // seconds of Eva's silence.
    for (int second = 0; second < 10; ++second) Tick(), PollGame(eva, id);
    EXPECT_FALSE(Tag(PollGame(eva, id), "TLF").empty()) << "the limit runs";
    for (int second = 0; second < 60; ++second) Tick(), PollGame(eva, id);
    EXPECT_EQ(Tag(PollGame(eva, id), "QREF").substr(0, 3), "215") << "lost on time; the bot is ready again";
}

TEST_F(BotPlayersTest, TakesItsGamesBackAfterARestart) {
    Start();
    Client eva = Enter();
    const std::string before = Games(eva);
    Restart();
    // The rebuilt bots get a default MoveBudget and 2 as the last argument; the game list must
    // come out exactly as before the restart.
    bots = std::make_unique<BotPlayers>(
        *service, options, [] { return MoveBudget{}; }, 2);
    Tick();
    eva = Enter();
    EXPECT_EQ(Games(eva), before) << "the same game, no second one";
    const std::string id = SitAndAgree(eva, bot);
    Tick();
    EXPECT_EQ(Tag(PollGame(eva, id), "QREF").substr(0, 3), "211") << "and it plays there";
}

TEST_F(BotPlayersTest, OpensGamesUpToTheLimitWhileOthersRun) {
    // With a limit of two games, once both are taken no third waiting game may open.
    Start(1, 2);
    Client eva = Enter(), jan = Enter(), petr = Enter();
    SitAndAgree(eva, bot);
    Tick();
    SitAndAgree(jan, bot + " #2");
    Tick();
    Tick();
    EXPECT_EQ(Games(petr),
              "[" + bot + ":" + eva.name + ":" + bot + ":1][" + bot + " #2:" + jan.name + ":" + bot + ":1]")
        << "two games at most";
}

TEST_F(BotPlayersTest, NumberedBotsEachKeepTheirOwnGame) {
    Start(2);
    Client eva = Enter();
    // With two bots, each name gets a " 1" or " 2" suffix and each bot keeps its own waiting game.
    EXPECT_EQ(Games(eva), "[" + bot + " 1::" + bot + " 1:0][" + bot + " 2::" + bot + " 2:0]");
}

TEST_F(BotPlayersTest, AnswersAPrivateMessageInCzech) {
    Start();
    Client eva = Enter();
    EXPECT_EQ(Tag(Send(eva, "POSTMSG1", MakeTag("USR", bot) + MakeTag("MSG", "ahoj")), "CO"), "OK");
    Tick();
    const std::string reply = Send(eva, "REFRESH");
    ASSERT_EQ(Tag(reply, "NMCNT"), "1") << reply;
    const std::string message = Tag(reply, "MSG-1");
    EXPECT_EQ(Tag(message, "OD"), bot);
    EXPECT_NE(Cp1250ToUtf8(Tag(message, "TX")).find("Chci začít hrát"), std::string::npos);
    Tick();
    Tick();
    // The clock jumps 20 seconds with no Tick, so only the first Tick after the message could have
    // answered it.
    clock.Advance(20);
    EXPECT_EQ(Tag(Send(eva, "REFRESH"), "NMCNT"), "1") << "answered once, not again";
}

TEST_F(BotPlayersTest, StaysAwayWhenAPersonHoldsItsName) {
    // The person registers the name before Start, so the bots start with their name already taken;
    // no games are listed, and the holder's REFRESH still has no CO tag.
    Client holder = Registered("Pocitac");
    options.name = "Pocitac";
    Start();
    Client eva = Enter();
    EXPECT_EQ(Games(eva), "");
    EXPECT_EQ(Tag(Send(holder, "REFRESH"), "CO"), "");
}

}  // namespace
}  // namespace dorva::tracker::bot
