// The turn time limit (asking for it, the local countdown on virtual time,
// where it shows) and the game chat (one line at a time, the chat version's
// character, the whole text replaced by each reply that brings it).

#include <gtest/gtest.h>

#include "game_window_fixture.h"

namespace dorva::test {
namespace {

// Expected status-box line for a given count; for example, Left(29) gives "Zbývající čas na tah:
// 29s".
QString Left(int seconds) {
    return QStringLiteral("Zbývající čas na tah: %1s").arg(seconds);
}
// Expected second line of the game button while the user moves under a limit; it is compared with
// ButtonText(), which strips the "\r\n:: " before it and the " ::" after it.
QString Countdown(int seconds) {
    return QStringLiteral("jste na tahu, zbývající čas: %1s").arg(seconds);
}

// Qref("12", 2) puts the user on crosses in state 2, the crosses' turn, and TLF 30 starts the
// count at 30. The count drops only on each full 1000 ms of virtual time: after 999 ms it is still
// 30, and one more millisecond gives 29.
TEST_F(GameWindowTest, TheMoverSeesTheLimitCountDownOnceASecondInTheStatusBoxAndOnTheButton) {
    Loaded(Qref("12", 2), {{"TLF", "30"}, {"GT", "X1"}});
    EXPECT_TRUE(view.limitLineShown);
    EXPECT_EQ(view.limitLine, Left(30));
    EXPECT_EQ(ButtonText(), Countdown(30));
    time.Advance(999);
    EXPECT_EQ(view.limitLine, Left(30));
    time.Advance(1);
    EXPECT_EQ(view.limitLine, Left(29));
    EXPECT_EQ(ButtonText(), Countdown(29));
    time.Advance(1000);
    EXPECT_EQ(view.limitLine, Left(28));

    // The local count has reached 28, and a reply with TLF 27 replaces it at once, without waiting
    // for the next tick.
    Answer(Reply(Qref("12", 2), {{"TLF", "27"}, {"GT", "X1"}}));
    EXPECT_EQ(view.limitLine, Left(27)) << "each reply sets the count at once";
    EXPECT_EQ(ButtonText(), Countdown(27)) << "the reply keeps the countdown on the button";
    EXPECT_EQ(host.flash, (Colour{0, 255, 0}));
    EXPECT_FALSE(view.picture);
}

// "21" in state 1 is the noughts player's turn, so the countdown shows on the button from the
// first reply, and each later TLF updates it.
TEST_F(GameWindowTest, TheNoughtsMoverSeesTheCountdownOnTheButtonFromTheFirstReplyOfTheTurn) {
    Loaded(Qref("21", 1), {{"TLF", "12"}, {"GT", "X1"}});
    EXPECT_EQ(ButtonText(), Countdown(12));
    Answer(Reply(Qref("21", 1), {{"TLF", "9"}, {"GT", "X1"}}));
    EXPECT_EQ(ButtonText(), Countdown(9));
    // A click on an empty cell queues a move. From then on a reply that still reports state 1 with
    // a limit shows the plain turn text.
    game.MouseRelease({2, 2});
    Answer(Reply(Qref("21", 1), {{"TLF", "8"}, {"GT", "X1"}}));
    EXPECT_EQ(ButtonText(), QStringLiteral("jste na tahu")) << "the move is on its way: no count to watch";
}

// With TLF 1, Left(0) is still shown after the first second. The next second hides the line, stops
// tmrTmo, and RemainingSeconds() returns -1.
TEST_F(GameWindowTest, TheCountdownEndsASecondAfterZeroOrAtOnceWithAReplyWithoutALimit) {
    Loaded(Qref("12", 1), {{"TLF", "1"}, {"GT", "X1"}});
    time.Advance(1000);
    EXPECT_EQ(view.limitLine, Left(0));
    EXPECT_TRUE(view.limitLineShown);
    time.Advance(1000);
    EXPECT_FALSE(view.limitLineShown);
    EXPECT_FALSE(game.tmrTmo().Enabled());
    EXPECT_EQ(game.RemainingSeconds(), -1);

    Answer(Reply(Qref("12", 1), {{"TLF", "30"}, {"GT", "X1"}}));
    ASSERT_TRUE(view.limitLineShown);
    // A running-state reply without TLF hides the line and stops the timer at once. The line keeps
    // its last text, Left(30), because nothing counts it down any more.
    Answer(Reply(Qref("12", 1), {{"GT", "X1"}}));
    EXPECT_FALSE(view.limitLineShown);
    EXPECT_FALSE(game.tmrTmo().Enabled());
    time.Advance(5000);
    EXPECT_EQ(view.limitLine, Left(30)) << "nothing counts any more";
}

// "21" in state 2 is the waiting noughts player and "11" is an onlooker. Each gets a fresh window
// on the shared virtual time, and its reply goes straight to ApplyAnswer instead of through the
// fixture's Answer().
TEST_F(GameWindowTest, TheWaitingPlayerAndOnlookersSeeTheCountdownOnlyInTheStatusBox) {
    for (const std::string seats : {"21", "11"}) {
        ScreenView screen;
        RecordingHost client;
        GameWindow window{kSlot, screen, client, time};
        window.Open("17");
        window.ApplyAnswer(Reply(Qref(seats, 2), {{"TLF", "30"}}));
        time.Advance(1000);
        EXPECT_EQ(screen.limitLine, Left(29)) << seats;
        EXPECT_TRUE(screen.limitLineShown) << seats;
        EXPECT_FALSE(client.button.contains(QStringLiteral("zbývající"))) << seats;
    }
}

// A TLF is present in every case, yet only states 1 to 3 show the line. The windows are never
// opened.
TEST_F(GameWindowTest, TheLimitLineShowsInTheRunningStatesAndTheFirstWaitingStateOnly) {
    for (int state = 0; state <= 9; ++state) {
        ScreenView screen;
        RecordingHost client;
        GameWindow window{kSlot, screen, client, time};
        window.ApplyAnswer(Reply(Qref("21", state), {{"TLF", "30"}}));
        EXPECT_EQ(screen.limitLineShown, state >= 1 && state <= 3) << state;
    }
}

// The picture for asking a limit shows only for the waiting player, here noughts in state 2.
// AskTimeLimit() hides it and shows a starting text until a reply arrives, and TO=STO goes out
// with the next tick.
TEST_F(GameWindowTest, TheWaitingPlayerMayAskForOneLimitWhileNoneRuns) {
    Loaded(Qref("21", 2), {{"GT", "X1"}});
    ASSERT_TRUE(view.picture);
    game.AskTimeLimit();
    EXPECT_FALSE(view.picture);
    EXPECT_TRUE(view.limitLineShown);
    EXPECT_EQ(view.limitLine, QStringLiteral("Spouští se odpočet..."));
    time.Advance(5000);
    EXPECT_EQ(LastField("TO"), "STO");
    Answer(Reply(Qref("21", 2), {{"TLF", "60"}, {"GT", "X1"}}));
    EXPECT_FALSE(view.picture) << "a limit runs";
    EXPECT_EQ(view.limitLine, Left(60));
    // LastField() returns "(none)" for an absent key, so a later request without TO shows that the
    // ask is used up after one send.
    time.Advance(3000);
    EXPECT_EQ(LastField("TO"), "(none)") << "asked once";

    // Waiting state 3 leaves the picture hidden. Back in state 2 without TLF, the ended limit lets
    // it show again.
    Answer(Reply(Qref("21", 3), {{"GT", "X1"}}));
    EXPECT_FALSE(view.picture) << "the waiting states leave the picture as it was";
    Answer(Reply(Qref("21", 2), {{"GT", "X1"}}));
    EXPECT_TRUE(view.picture) << "the limit has ended";
}

// Q carries the last character of the chat version given to SetChat(): "17" sends "7", "5" sends
// "5", and an empty version sends a space. EnableRefresh() restarts the timer that each request
// stops.
TEST_F(GameWindowTest, TheChatVersionsLastCharacterGoesOutAsQ) {
    Loaded();
    for (const auto& [chatId, q] : {std::pair{"", " "}, {"17", "7"}, {"5", "5"}}) {
        game.SetChat("Adam: ahoj", chatId);
        game.EnableRefresh();
        time.Advance(5000);
        EXPECT_EQ(LastField("Q"), q) << chatId;
    }
}

// The chat text arrives in Windows-1250 and is shown in Unicode. A second SendChat() while one
// line waits is dropped: the input is cleared only once and Send stays disabled.
TEST_F(GameWindowTest, OneChatLineWaitsForTheNextRequestAndTheButtonReturnsWithTheNextReply) {
    Loaded(Qref("11", 0), {{"CHAT", Utf8ToCp1250("Adam: čau")}, {"CHATID", "4"}});
    EXPECT_EQ(view.chat, QStringLiteral("Adam: čau"));
    game.SendChat("ahoj");
    game.SendChat("znovu");
    EXPECT_EQ(view.inputCleared, 1);
    EXPECT_FALSE(view.sendEnabled);
    time.Advance(5000);
    EXPECT_EQ(LastField("CHAT"), "ahoj");
    // This imitates a failed request by re-enabling the refresh without a reply. The chat line is
    // not sent again, and Send stays disabled until a reply arrives.
    game.EnableRefresh();
    time.Advance(5000);
    EXPECT_EQ(LastField("CHAT"), "(none)") << "sent once; a failed request loses it";
    EXPECT_FALSE(view.sendEnabled);

    // Any reply re-enables Send. A reply without CHAT keeps both the text and ChatID(), while one
    // with CHAT replaces the whole text and the version.
    Answer(Reply(Qref("11", 0)));
    EXPECT_TRUE(view.sendEnabled);
    EXPECT_EQ(view.chat, QStringLiteral("Adam: čau")) << "a reply without CHAT keeps the text";
    EXPECT_EQ(game.ChatID(), "4");
    Answer(Reply(Qref("11", 0), {{"CHAT", "Adam: ahoj\r\nEva: ahoj"}, {"CHATID", "5"}}));
    EXPECT_EQ(view.chat, QStringLiteral("Adam: ahoj\r\nEva: ahoj"));
    EXPECT_EQ(game.ChatID(), "5");
}

// An empty line adds no CHAT field, but Send is still held until the next reply.
TEST_F(GameWindowTest, AnEmptyChatLineSendsNothingButHoldsTheButtonUntilAReply) {
    Loaded();
    game.SendChat("");
    EXPECT_FALSE(view.sendEnabled);
    time.Advance(5000);
    EXPECT_EQ(LastField("CHAT"), "(none)");
    Answer(Reply(Qref("11", 0)));
    EXPECT_TRUE(view.sendEnabled);
}

}  // namespace
}  // namespace dorva::test
