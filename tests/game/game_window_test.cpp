// The game window's life on virtual time: opening, the refresh requests and
// what they carry, applying replies, asking for the whole board again,
// damaged replies and closing.

#include <gtest/gtest.h>

#include <random>

#include "game_window_fixture.h"

namespace dorva::test {
namespace {

// The first request leaves at kOpenInterval with N empty, Q a space and 1ST=1. The refresh timer
// then stays off until a reply.
TEST_F(GameWindowTest, TheFirstRequestLeavesHalfASecondAfterOpeningAndAsksForEverything) {
    game.Open("17");
    EXPECT_EQ(view.caption, QStringLiteral("Načítání hry..."));
    EXPECT_EQ(view.stateLine, QStringLiteral("Načítání ze serveru..."));
    EXPECT_EQ(game.Board().GameString(), std::string(1500, ' '));
    time.Advance(GameWindow::kOpenInterval - 1);
    EXPECT_TRUE(host.requests.empty());
    time.Advance(1);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(Last().task, "RFSHGAME2");
    EXPECT_EQ(Last().record, "<CO>RFSHGAME2</CO><GAMEID>17</GAMEID><N></N><Q> </Q><1ST>1</1ST>");
    EXPECT_FALSE(game.tmrRefreshGame().Enabled()) << "stopped until the reply";
}

// Every one-off input is set before a single tick. The record's field order is fixed: N from
// GAMENUM 9, Q "7" from CHATID 17, then TO, CHAT, SETMEAS, START and HRAJ, where (3,0) gives
// position 4.
TEST_F(GameWindowTest, EveryFieldGoesOutInOrderAndATickConsumesOnlyTheOneOffRequests) {
    Loaded(Qref("21", 1), {{"GAMENUM", "9"},
                           {"GAMESTRING", BoardWith({{5, 'X'}})},
                           {"GT", "X5"},
                           {"CHAT", "Adam: ahoj"},
                           {"CHATID", "17"}});
    game.SetStartTicked(true);
    game.MouseRelease({3, 0});
    game.GetUp();
    game.SendChat("ahoj");
    game.AskTimeLimit();
    time.Advance(GameWindow::kMoveInterval);
    ASSERT_EQ(host.requests.size(), 2u);
    EXPECT_EQ(Last().record,
              "<CO>RFSHGAME2</CO><GAMEID>17</GAMEID><N>9</N><Q>7</Q><TO>STO</TO><CHAT>ahoj</CHAT>"
              "<SETMEAS> </SETMEAS><START>1</START><HRAJ>4</HRAJ>");
    EXPECT_TRUE(game.SeatRequest().empty());
    EXPECT_TRUE(game.OutgoingChat().empty());
    EXPECT_FALSE(game.TimeLimitRequest());
    EXPECT_EQ(view.box, (StartBox{false, false, true})) << "the tick can no longer be taken back";

    // A failed request is imitated by re-enabling the refresh without a reply. TO, CHAT and
    // SETMEAS were used up, but START and HRAJ go out again.
    game.EnableRefresh();  // the request failed
    time.Advance(GameWindow::kRunningInterval);
    ASSERT_EQ(host.requests.size(), 3u);
    EXPECT_EQ(Last().record,
              "<CO>RFSHGAME2</CO><GAMEID>17</GAMEID><N>9</N><Q>7</Q><START>1</START><HRAJ>4</HRAJ>")
        << "the agreement and the move are sent again";
}

// The gap between the second and the third request: the second tick already
// knows the state of the first reply.
std::int64_t GapAfterFirstReply(ManualScheduler& time, const std::string& setting, int state) {
    // Builds its own window with the given setting, answers the first request in the given state,
    // and steps time 1 ms at a time, at most 60 s, until the second request. It then measures the
    // time to the third. A setting of "abc" or "0" reads back as "5000".
    ScreenView view;
    RecordingHost host;
    GameWindow window{2, view, host, time};
    window.SetRefreshSetting(setting);
    window.Open("17");
    time.Advance(GameWindow::kOpenInterval);
    window.EnableRefresh();
    window.ApplyAnswer(GameWindowTest::Reply(GameWindowTest::Qref("11", state)));
    for (int waited = 0; host.requests.size() < 2 && waited < 60'000; waited += 1) time.Advance(1);
    window.EnableRefresh();
    const std::int64_t second = time.Now();
    for (int waited = 0; host.requests.size() < 3 && waited < 60'000; waited += 1) time.Advance(1);
    EXPECT_EQ(window.RefreshSetting(), setting == "abc" || setting == "0" ? "5000" : setting);
    return time.Now() - second;
}

// Outside states 1 and 2 the gap is the setting, or 5000 when the setting is not a usable number.
// States 1 and 2 always give 3000.
TEST_F(GameWindowTest, TheIntervalIsTheSettingReadAsANumberAndThreeSecondsInARunningGame) {
    struct Case {
        std::string setting;
        int state;
        std::int64_t gap;
    };
    for (const auto& c : {Case{"abc", 0, 5000}, Case{"0", 4, 5000}, Case{"8000", 0, 8000},
                          Case{"abc", 1, 3000}, Case{"8000", 2, 3000}}) {
        EXPECT_EQ(GapAfterFirstReply(time, c.setting, c.state), c.gap) << c.setting << " " << c.state;
    }
}

// With no reply, the watchdog repeats the first request, 1ST included. After the first reply it
// stays quiet for three intervals, even with the refresh timer stopped.
TEST_F(GameWindowTest, TheWatchdogAsksEveryFortySecondsOnlyUntilTheFirstReply) {
    game.Open("17");
    time.Advance(GameWindow::kLoadWatchInterval);
    ASSERT_EQ(host.requests.size(), 2u) << "no reply to the first request: the watchdog asks again";
    EXPECT_EQ(LastField("1ST"), "1");
    Answer(Reply(Qref("11", 0)));
    game.tmrRefreshGame().SetEnabled(false);  // a request in flight that never returns
    time.Advance(3 * GameWindow::kLoadWatchInterval);
    EXPECT_EQ(host.requests.size(), 2u);
}

// GAMENAME sets the caption and the menu text. In "2113FFX" the fields are seats 21, state 1, move
// 0x3FF = 1023 and symbol X; 1023−1 = 20·50+22 puts it at (22,20), where the marker moves.
TEST_F(GameWindowTest, AReplyAppliesTheNameTheNumberAndTheLastMove) {
    Loaded(Qref("21", 1), {{"GAMENAME", Utf8ToCp1250("Večerní")}, {"GAMENUM", "9"}, {"GT", "X1"}});
    EXPECT_TRUE(game.GameLoaded());
    EXPECT_EQ(view.caption, QStringLiteral("Hra: Večerní"));
    EXPECT_EQ(host.menu, QStringLiteral("Večerní"));
    EXPECT_EQ(game.GameNum(), "9");

    Answer(Reply("2113FFX", {{"GT", "X1023"}}));
    EXPECT_EQ(game.Board().FieldStatus(22, 20), 'X') << "3FF is position 1023";
    EXPECT_EQ(game.Board().Marker(), (Cell{22, 20}));
    EXPECT_EQ(game.GameNum(), "9") << "a reply without GAMENUM keeps it";
}

// The move in the record is placed when the window's previous state or the record's state is 1 or
// 2. A state-3 record places it after states 1 and 2 but not after 0 or 4, and a state-1 record
// places it even after 0.
TEST_F(GameWindowTest, TheLastMoveIsPlacedOnlyWhileOneOfTheTwoStatesRuns) {
    struct Case {
        int windowState;
        std::string qref;
        bool placed;
    };
    for (const auto& c : {Case{1, "2133FFX", true}, Case{2, "2133FFX", true}, Case{0, "2133FFX", false},
                          Case{4, "2133FFX", false}, Case{0, "2113FFX", true}}) {
        ScreenView screen;
        RecordingHost client;
        GameWindow window{kSlot, screen, client, time};
        window.ApplyAnswer(Reply(Qref("21", c.windowState), {{"GT", "X1"}}));
        window.ApplyAnswer(Reply(c.qref, {{"GT", "X1"}}));
        EXPECT_EQ(window.Board().FieldStatus(22, 20), c.placed ? 'X' : ' ') << c.windowState << c.qref;
    }
}

// Whether the board counts as the server's: the first ten characters of the
// history must appear in the server's.
TEST_F(GameWindowTest, AHistoryTheServerDoesNotConfirmAsksForTheWholeBoard) {
    // The server confirms "X501O500" inside "O502X501O500" but not inside "O502X501", so the
    // second keeps N at 9 and the first drops it to 0. With "O502X501O500X499" only the first ten
    // characters, "O502X501O5", need to match. A reply without GT also gives 0. A reported move or
    // a GAMESTRING takes the server's history.
    struct Case {
        std::string history;  // the window's before the reply
        std::string reply;
        std::string historyAfter;
        std::string number;  // N of the next request
    };
    const std::string running = Qref("12", 1);
    const Case cases[] = {
        {"X501O500", Reply(running, {{"GT", "O502X501"}}), "X501O500", "0"},
        {"X501O500", Reply(running, {{"GT", "O502X501O500"}}), "X501O500", "9"},
        {"O502X501O500X499", Reply(running, {{"GT", "O502X501O500X4"}}), "O502X501O500X499", "9"},
        {"", Reply(running), "", "0"},
        {"X501O500", Reply(Qref("12", 2, 502, 'O'), {{"GT", "O502X501O500"}}), "O502X501O500", "9"},
        {"X9", Reply(running, {{"GAMESTRING", BoardWith({{7, 'X'}, {6, 'O'}})}, {"GT", "X7O6"}}), "X7O6",
         "9"},
    };
    for (const auto& c : cases) {
        ScreenView screen;
        RecordingHost client;
        GameWindow window{kSlot, screen, client, time};
        window.Open("17");
        window.ApplyAnswer(Reply(running, {{"GAMENUM", "9"}, {"GT", "X1"}}));
        window.Board().SetGStr(c.history);
        window.ApplyAnswer(c.reply);
        EXPECT_EQ(window.Board().GStr(), c.historyAfter) << c.reply;
        EXPECT_EQ(window.GameNum(), c.number) << c.reply;
    }
}

// Every damaged reply drops GameNum() to "0", so the next request asks for the whole board, and
// the board stays at 1500 characters. A following sound reply is applied in full.
TEST_F(GameWindowTest, ADamagedReplyDrawsWhatItCanAsksForTheWholeBoardAndLeavesTheWindowUsable) {
    struct Case {
        const char* what;
        std::string reply;
    };
    const std::vector<std::pair<std::string, std::string>> confirmed = {{"GAMENUM", "9"}, {"GT", "X1"}};
    auto with = [&](std::vector<std::pair<std::string, std::string>> more) {
        more.insert(more.end(), confirmed.begin(), confirmed.end());
        return more;
    };
    const Case cases[] = {
        {"short board", Reply(Qref("21", 1), with({{"GAMESTRING", std::string(1499, ' ') + ""}}))},
        {"long board", Reply(Qref("21", 1), with({{"GAMESTRING", std::string(1600, 'X')}}))},
        {"unknown symbol", Reply(Qref("21", 1), with({{"GAMESTRING", BoardWith({{3, 'Z'}})}}))},
        {"move beyond the board", Reply(Qref("21", 1, 0xFFF, 'X'), confirmed)},
        {"unknown state", Reply("21Z000 ", confirmed)},
        {"cut record", Reply("21", confirmed)},
        {"move no number", Reply("211G0GX", confirmed)},
        {"unknown move symbol", Reply(Qref("21", 1, 8, 'Q'), confirmed)},
        {"no record", MakeTag("CO", "OK") + MakeTag("GAMENUM", "9") + MakeTag("GT", "X1")},
        {"control bytes",
         Reply(std::string("\x01\x02\x03\x04\x05\x06\x07", 7), with({{"GAMENAME", "\x01"}}))},
    };
    for (const auto& c : cases) {
        ScreenView screen;
        RecordingHost client;
        GameWindow window{kSlot, screen, client, time};
        window.Open("17");
        window.ApplyAnswer(Reply(Qref("21", 1), confirmed));
        window.ApplyAnswer(c.reply);
        EXPECT_EQ(window.GameNum(), "0") << c.what;
        EXPECT_EQ(window.Board().GameString().size(), 1500u) << c.what;

        window.ApplyAnswer(Reply(Qref("21", 2, 1, 'X'), with({{"GAMESTRING", BoardWith({{1, 'X'}})}})));
        EXPECT_EQ(window.GameNum(), "9") << c.what << ": a sound reply is taken as before";
        EXPECT_EQ(window.Board().GameString(), BoardWith({{1, 'X'}})) << c.what;
        EXPECT_EQ(screen.stateLine, QStringLiteral("Na tahu je soupeř")) << c.what;
    }
}

// "XO Z" is padded with spaces to 1500, and the unknown 'Z' is kept in place.
TEST_F(GameWindowTest, ADamagedBoardIsStillDrawnAsFarAsItGoes) {
    Loaded(Qref("21", 1), {{"GAMESTRING", "XO Z"}, {"GT", "X1"}});
    EXPECT_EQ(game.Board().GameString().substr(0, 5), "XO Z ");
    EXPECT_EQ(game.Board().FieldStatus(3, 0), 'Z') << "an unknown character stays, drawn as nothing";
}

// Close() is called twice, yet GameClosed reports the slot only once. LEFTGAME2 goes out only for
// a non-empty game id and only when the host is not shutting down. Every timer ends stopped.
TEST_F(GameWindowTest, ClosingSendsLeftgameOnlyForAGameAndNotWhileTheProgramEnds) {
    struct Case {
        std::string gameId;
        bool shuttingDown;
        bool leaves;
    };
    for (const auto& c : {Case{"17", false, true}, Case{"", false, false}, Case{"17", true, false}}) {
        ScreenView screen;
        RecordingHost client;
        client.shuttingDown = c.shuttingDown;
        GameWindow window{kSlot, screen, client, time};
        window.Open(c.gameId);
        window.ApplyAnswer(Reply(Qref("21", 1)));
        window.Close();
        window.Close();
        ASSERT_EQ(client.requests.size(), c.leaves ? 1u : 0u) << c.gameId << c.shuttingDown;
        if (c.leaves) {
            EXPECT_EQ(client.requests[0].record, "<CO>LEFTGAME2</CO><GAMEID>17</GAMEID>");
            EXPECT_EQ(client.requests[0].task, "LEFTGAME2");
        }
        EXPECT_EQ(client.closed, std::vector<int>{kSlot});
        EXPECT_FALSE(window.GameLoaded());
        for (Timer* timer : {&window.tmrRefreshGame(), &window.tmrGL(), &window.tmrTmo()})
            EXPECT_FALSE(timer->Enabled());
    }
}

// After Close() a reply changes no view, board, load flag or timer. The only requests are the
// first refresh and LEFTGAME2.
TEST_F(GameWindowTest, AReplyAfterClosingChangesNothing) {
    Loaded(Qref("21", 0));
    game.Close();
    const QString line = view.stateLine;
    game.EnableRefresh();
    game.ApplyAnswer(
        Reply(Qref("21", 1, 5, 'X'), {{"GAMESTRING", BoardWith({{5, 'X'}})}, {"GAMENAME", "Nová"}}));
    EXPECT_EQ(view.stateLine, line);
    EXPECT_EQ(game.Board().GameString(), std::string(1500, ' '));
    EXPECT_FALSE(game.GameLoaded());
    EXPECT_FALSE(game.tmrRefreshGame().Enabled());
    time.Advance(60'000);
    EXPECT_EQ(host.requests.size(), 2u) << "the first refresh and LEFTGAME";
}

// A window that was never opened sends nothing, and at kLoadWatchInterval it reports its slot
// closed.
TEST_F(GameWindowTest, AWindowWithoutAGameClosesItselfAtItsTick) {
    time.Advance(GameWindow::kLoadWatchInterval);
    EXPECT_TRUE(host.requests.empty());
    EXPECT_EQ(host.closed, std::vector<int>{kSlot});
    EXPECT_TRUE(game.Closed());
}

// A fixed seed makes the run repeatable. Mouse coordinates run from −1 to 50 and from −1 to 30,
// covering both edges of the board and beyond. After 500 random replies, one sound reply must
// still be applied in full.
TEST_F(GameWindowTest, RandomStateRecordsAndBoardsNeverBreakTheWindow) {
    std::mt19937 random(20261213);
    const std::string alphabet = "0123459AFZfxXoO -<>\x01\xe8";
    auto text = [&](std::size_t longest) {
        std::string out(std::uniform_int_distribution<std::size_t>(0, longest)(random), ' ');
        for (char& c : out)
            c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return out;
    };
    game.Open("17");
    for (int reply = 0; reply < 500; ++reply) {
        Answer(Reply(text(9), {{"GAMESTRING", text(1600)}, {"GT", text(24)}, {"TLF", text(3)}}));
        game.MouseMove({reply % 52 - 1, reply % 32 - 1});
        game.MouseRelease({reply % 52 - 1, reply % 32 - 1});
        time.Advance(700);
        ASSERT_EQ(game.Board().GameString().size(), 1500u);
    }
    Answer(Reply(Qref("21", 1), {{"GAMENUM", "9"}, {"GAMESTRING", BoardWith({{1, 'X'}})}, {"GT", "X1"}}));
    EXPECT_EQ(game.Board().GameString(), BoardWith({{1, 'X'}}));
    EXPECT_EQ(game.GameNum(), "9");
    EXPECT_EQ(view.stateLine, QStringLiteral("Jste na tahu"));
}

}  // namespace
}  // namespace dorva::test
