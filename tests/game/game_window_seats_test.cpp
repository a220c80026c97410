// Seats, game states and moves as the game window shows them: the state
// table for each role, "Vybrat" and "Uvolnit", the start agreement, the
// user's turn with its sound, the game button and the mouse over the board.

#include <gtest/gtest.h>

#include "game_window_fixture.h"

namespace dorva::test {
namespace {

// The state table compares these colours: red, dark green and blue for the status line, and bright
// green and orange for the button flash.
constexpr Colour kRed{255, 0, 0}, kDarkGreen{0, 128, 0}, kBlue{0, 0, 255};
constexpr Colour kBrightGreen{0, 255, 0}, kOrange{248, 177, 31};

// The seat characters of the state record for each role of the user.
std::string SeatsOf(Role role) {
    // Role to the seat characters of a state record: "2" is the user's seat and "1" is another
    // user's. So noughts is "21", crosses is "12", and an onlooker sees "11".
    switch (role) {
        case Role::kNoughts:
            return "21";
        case Role::kCrosses:
            return "12";
        case Role::kOnlooker:
            break;
    }
    return "11";
}

// One row of expected results. Every pair of a listed state and a listed role must show this line,
// colour, weight, button text, flash, turn flag, limit picture and start-box visibility.
struct StateRow {
    std::vector<int> states;
    std::vector<Role> roles;
    QString line;
    Colour colour;
    bool bold;
    QString button;
    std::optional<Colour> flash;
    bool naTahu;
    bool picture;
    bool boxShown;
};

// Each row after a reply in state 4 (waiting for the agreement), so that the
// unused states show what they leave unchanged.
TEST_F(GameWindowTest, EachStateAndRoleShowsItsRowOfTheStatusBox) {
    constexpr auto kO = Role::kNoughts, kX = Role::kCrosses, kOn = Role::kOnlooker;
    const QString waitBoth = QStringLiteral("Čeká se na souhlas obou hráčů");
    const QString waitStart = QStringLiteral("Čeká se na spuštění hry...");
    const QString yourAgreement = QStringLiteral("čeká se na váš souhlas");
    const QString bothAgree = QStringLiteral("čeká se na souhlas obou hráčů");
    const QString yourTurn = QStringLiteral("Jste na tahu"), theirTurn = QStringLiteral("Na tahu je soupeř");
    // clang-format off
    const StateRow rows[] = {
        {{0}, {kO, kX, kOn}, QStringLiteral("Nedostatek hráčů pro hru"), kRed, false,
            QStringLiteral("málo hráčů pro hru"), std::nullopt, false, false, false},
        {{1}, {kO}, yourTurn, kDarkGreen, true, QStringLiteral("jste na tahu"), kBrightGreen, true, false, false},
        {{1}, {kX}, theirTurn, kDarkGreen, true, QStringLiteral("na tahu je soupeř"), std::nullopt, false, true, false},
        {{2}, {kX}, yourTurn, kDarkGreen, true, QStringLiteral("jste na tahu"), kBrightGreen, true, false, false},
        {{2}, {kO}, theirTurn, kDarkGreen, true, QStringLiteral("na tahu je soupeř"), std::nullopt, false, true, false},
        {{1, 2}, {kOn}, QStringLiteral("Hraje se"), kDarkGreen, false, QStringLiteral("hra běží"), std::nullopt,
            false, false, false},
        {{3, 4, 5, 6, 7, 8, 9}, {kO, kX}, waitBoth, kBlue, false, yourAgreement, kOrange, false, false, true},
        {{3, 4, 5, 6, 7, 8, 9}, {kOn}, waitStart, kBlue, false, bothAgree, std::nullopt, false, false, false},
    };
    // clang-format on
    for (const auto& row : rows) {
        // Rows for states 3 to 9 share one expectation, so the unused states 5 to 9 must leave
        // what state 4 showed. Each pair gets a fresh window so earlier cases cannot leak into it.
        for (const int state : row.states) {
            for (const Role role : row.roles) {
                ScreenView screen;
                RecordingHost client;
                GameWindow window{kSlot, screen, client, time};
                window.Open("17");
                window.ApplyAnswer(Reply(Qref(SeatsOf(role), 4)));
                window.ApplyAnswer(Reply(Qref(SeatsOf(role), state)));
                const std::string at = "state " + std::to_string(state) + " seats " + SeatsOf(role);
                EXPECT_EQ(screen.stateLine, row.line) << at;
                EXPECT_EQ(screen.stateColour, row.colour) << at;
                EXPECT_EQ(screen.stateBold, row.bold) << at;
                // The caption is the game name, "\r\n", then ":: text ::". Without GAMENAME only
                // the part after the line break is compared.
                const qsizetype split = client.button.indexOf(QStringLiteral("\r\n"));
                EXPECT_EQ(client.button.mid(split + 2),
                          QStringLiteral(":: ") + row.button + QStringLiteral(" ::"))
                    << at;
                EXPECT_EQ(client.flash, row.flash) << at;
                EXPECT_EQ(window.NaTahu(), row.naTahu) << at;
                EXPECT_EQ(screen.picture, row.picture) << at;
                EXPECT_EQ(screen.box.shown, row.boxShown) << at;
                // GameState() reports the record's state even when that state has no row of its
                // own.
                EXPECT_EQ(window.GameState(), state) << at;
            }
        }
    }
}

// Unused state 7 keeps the turn flag and the turn line from state 1, but it hides the limit line,
// which shows only in states 1 to 3.
TEST_F(GameWindowTest, AnUnusedStateNeitherEndsNorStartsTheTurnButHidesTheTimeLimitLine) {
    Loaded(Qref("21", 1), {{"TLF", "20"}});
    ASSERT_TRUE(game.NaTahu());
    ASSERT_TRUE(view.limitLineShown);
    Answer(Reply(Qref("21", 7), {{"TLF", "19"}}));
    EXPECT_TRUE(game.NaTahu());
    EXPECT_EQ(view.stateLine, QStringLiteral("Jste na tahu"));
    EXPECT_FALSE(view.limitLineShown);
}

// "  " means both seats are free, so both Select buttons show and both labels read "NIKDO".
// SelectSeat() hides both at once, they stay hidden while the request waits even across a reply,
// and SetMeAs=X goes out with the next tick.
TEST_F(GameWindowTest, TheSelectButtonsOfferOnlyWhatTheUserCanTakeAndGetUpStandsInTheUsersRow) {
    Loaded(Qref("  ", 0));
    EXPECT_TRUE(view.select[Seat::kNoughts] && view.select[Seat::kCrosses]);
    EXPECT_EQ(view.seatLabel[Seat::kNoughts], QStringLiteral("NIKDO"));
    EXPECT_FALSE(view.getUp);

    game.SelectSeat(Seat::kCrosses);
    EXPECT_FALSE(view.select[Seat::kNoughts] || view.select[Seat::kCrosses]);
    Answer(Reply(Qref("  ", 0)));
    EXPECT_FALSE(view.select[Seat::kNoughts] || view.select[Seat::kCrosses]) << "the request still waits";
    time.Advance(5000);
    EXPECT_EQ(LastField("SetMeAs"), "X");

    // " 2" seats the user on crosses. The label shows the host's user name, and "Uvolnit" moves to
    // the crosses row.
    Answer(Reply(Qref(" 2", 0)));
    EXPECT_EQ(view.seatLabel[Seat::kCrosses], QStringLiteral("Eva"));
    EXPECT_TRUE(view.getUp);
    EXPECT_EQ(view.getUpRow, Seat::kCrosses);
    // Two replies in a row check that neither Select button comes back while the user holds a
    // seat.
    for (int reply = 0; reply < 2; ++reply) {
        EXPECT_FALSE(view.select[Seat::kNoughts]) << "a player on crosses never takes noughts";
        EXPECT_FALSE(view.select[Seat::kCrosses]);
        Answer(Reply(Qref(" 2", 0)));
    }

    // Seats are shown before the state: "Uvolnit" hides with the state that
    // starts the game and returns one reply after the state that ends it.
    Answer(Reply(Qref("12", 1)));
    EXPECT_FALSE(view.getUp);
    EXPECT_EQ(view.seatLabel[Seat::kNoughts], QStringLiteral("Adam"));
    // The first state-3 reply still hides "Uvolnit" and the second shows it, which is the
    // one-reply delay described above.
    Answer(Reply(Qref("12", 3)));
    EXPECT_FALSE(view.getUp);
    Answer(Reply(Qref("12", 3)));
    EXPECT_TRUE(view.getUp);

    // GetUp() hides the button at once, and it stays hidden until the server frees the seat.
    // SetMeAs is sent as a single space.
    game.GetUp();
    EXPECT_FALSE(view.getUp);
    Answer(Reply(Qref("12", 3)));
    EXPECT_FALSE(view.getUp) << "the user is leaving";
    time.Advance(5000);
    EXPECT_EQ(LastField("SetMeAs"), " ");
    // "1 " is Adam on noughts with crosses free, so only the crosses Select shows.
    Answer(Reply(Qref("1 ", 0)));
    EXPECT_FALSE(view.getUp);
    EXPECT_TRUE(view.select[Seat::kCrosses]);
    EXPECT_FALSE(view.select[Seat::kNoughts]) << "Adam holds noughts";
    EXPECT_EQ(view.seatLabel[Seat::kCrosses], QStringLiteral("NIKDO"));
}

// The server changes "2 " to "  " with no GetUp() from the user; the button still goes and both
// seats are offered.
TEST_F(GameWindowTest, GetUpDisappearsWhenTheServerFreesTheUsersSeat) {
    Loaded(Qref("2 ", 0));
    ASSERT_TRUE(view.getUp);
    ASSERT_EQ(view.getUpRow, Seat::kNoughts);
    Answer(Reply(Qref("  ", 0)));
    EXPECT_FALSE(view.getUp);
    EXPECT_TRUE(view.select[Seat::kNoughts] && view.select[Seat::kCrosses]);
}

// "11" makes Reply() add O=Adam and X=Bára in Windows-1250. The label shows Unicode, while
// Krizky() keeps the Windows-1250 bytes.
TEST_F(GameWindowTest, TheOtherPlayersNamesAreShownFromTheReply) {
    Loaded(Qref("11", 4));
    EXPECT_EQ(view.seatLabel[Seat::kNoughts], QStringLiteral("Adam"));
    EXPECT_EQ(view.seatLabel[Seat::kCrosses], QStringLiteral("Bára"));
    EXPECT_EQ(game.Krizky(), Utf8ToCp1250("Bára"));
    EXPECT_FALSE(view.select[Seat::kNoughts] || view.select[Seat::kCrosses] || view.getUp);
}

// In state 3 the noughts player's box shows and is unticked. After the tick is sent with START=1
// it stays shown and ticked, its middle flag turns off, and the button waits for the opponent with
// no flash.
TEST_F(GameWindowTest, TheStartTickHoldsUntilTheCrossesTurnOrTooFewPlayers) {
    Loaded(Qref("21", 3));
    EXPECT_EQ(view.box, (StartBox{true, true, false}));
    game.SetStartTicked(true);
    time.Advance(5000);
    EXPECT_EQ(LastField("START"), "1");
    EXPECT_EQ(view.box, (StartBox{true, false, true}));
    Answer(Reply(Qref("21", 3)));
    EXPECT_EQ(ButtonText(), QStringLiteral("čeká se na soupeřův souhlas"));
    EXPECT_EQ(host.flash, std::nullopt);
    EXPECT_EQ(view.box, (StartBox{true, false, true}));

    // State 1 hides the box but keeps the tick, so START is still sent. The reply whose move is
    // noughts' first in state 2 clears the tick, and START stops.
    Answer(Reply(Qref("21", 1)));
    EXPECT_EQ(view.box, (StartBox{false, false, true})) << "hidden, still ticked";
    time.Advance(3000);
    EXPECT_EQ(LastField("START"), "1");
    Answer(Reply(Qref("21", 2, 1, 'O'), {{"GT", "O1"}}));
    EXPECT_FALSE(view.box.ticked);
    time.Advance(3000);
    EXPECT_EQ(LastField("START"), "(none)");

    // A tick given in state 4 is dropped by state 0, which also turns the middle flag back on.
    Answer(Reply(Qref("21", 4), {{"GT", "O1"}}));
    game.SetStartTicked(true);
    Answer(Reply(Qref("21", 0), {{"GT", "O1"}}));
    EXPECT_EQ(view.box, (StartBox{false, true, false})) << "too few players: unticked and free again";
}

// The tick was sent as a player. Once the user becomes an onlooker, the box hides but stays
// ticked.
TEST_F(GameWindowTest, AnOnlookerInTheWaitingStatesHasNoStartBox) {
    Loaded(Qref("21", 4));
    game.SetStartTicked(true);
    time.Advance(5000);
    Answer(Reply(Qref("11", 4)));
    EXPECT_EQ(view.box, (StartBox{false, true, true}));
}

// Cells map row-major onto a 50-wide, 1-based board: (3,2) gives 2·50+3+1 = 104. The turn flag
// drops at the click, but the symbol waits for the reply.
TEST_F(GameWindowTest, APendingMoveKeepsTheBoardClosedUntilAReplyReportsAMove) {
    Loaded(Qref("21", 1), {{"GT", "X1"}});
    ASSERT_TRUE(game.NaTahu());
    game.MouseRelease({3, 2});
    EXPECT_EQ(game.PickSymbol(), 104);
    EXPECT_FALSE(game.NaTahu());
    EXPECT_EQ(game.Board().FieldStatus(3, 2), ' ') << "drawn only when a reply reports it";
    // A click switches the timer to kMoveInterval, and HRAJ carries the position.
    time.Advance(GameWindow::kMoveInterval);
    EXPECT_EQ(LastField("HRAJ"), "104");

    Answer(Reply(Qref("21", 1), {{"GT", "X1"}}));
    EXPECT_FALSE(game.NaTahu()) << "still the user's turn on the server, but the move is on its way";
    // With the move still unreported, HRAJ goes out again at the running interval.
    time.Advance(GameWindow::kRunningInterval);
    EXPECT_EQ(LastField("HRAJ"), "104") << "sent again while no reply reports a move";

    // Qref writes 104 as hex "068". The reported move clears PickSymbol() and draws the nought.
    Answer(Reply(Qref("21", 2, 104, 'O'), {{"GT", "O104"}}));
    EXPECT_EQ(game.PickSymbol(), 0);
    EXPECT_EQ(game.Board().FieldStatus(3, 2), 'O');
    // The reply is crosses' move in state 1, which gives the turn back to noughts.
    Answer(Reply(Qref("21", 1, 105, 'X'), {{"GT", "X105O104"}}));
    EXPECT_TRUE(game.NaTahu());
}

// A sound plays only when a turn starts. Noughts' states 1,1,1,2,2,1,1 start two turns; crosses'
// 1,2,2,1,2,0,3,2 start turns at the first, fourth and last 2, giving three; an onlooker never
// hears one.
TEST_F(GameWindowTest, TheTurnSoundPlaysOncePerTurnAndNeverWithSoundsOff) {
    struct Case {
        std::string seats;
        std::vector<int> states;
        bool sounds;
        std::size_t played;
    };
    const Case cases[] = {
        {"21", {1, 1, 1, 2, 2, 1, 1}, true, 2},
        {"21", {1, 1, 1, 2, 2, 1, 1}, false, 0},
        {"12", {1, 2, 2, 1, 2, 0, 3, 2}, true, 3},
        {"11", {1, 2, 1, 2}, true, 0},
    };
    for (const auto& c : cases) {
        ScreenView screen;
        RecordingHost client;
        client.sounds = c.sounds;
        GameWindow window{kSlot, screen, client, time};
        window.Open("17");
        for (const int state : c.states) window.ApplyAnswer(Reply(Qref(c.seats, state)));
        EXPECT_EQ(client.played.size(), c.played) << c.seats << c.sounds;
        for (const auto& path : client.played) EXPECT_EQ(path, "sounds/na_tahu.wav");
    }
}

// The button reads the game name, "(X)" or "(O)" for a seated user, then the state text. The
// fixture's window never got a reply, so its name and text are empty.
TEST_F(GameWindowTest, TheGameButtonNamesTheGameTheUsersSeatAndTheState) {
    struct Case {
        std::string seats;
        int state;
        QString caption;
        std::optional<Colour> flash;
    };
    const Case cases[] = {
        {"12", 2, QStringLiteral("Večerní (X)\r\n:: jste na tahu ::"), kBrightGreen},
        {"21", 2, QStringLiteral("Večerní (O)\r\n:: na tahu je soupeř ::"), std::nullopt},
        {"11", 2, QStringLiteral("Večerní\r\n:: hra běží ::"), std::nullopt},
        {"21", 3, QStringLiteral("Večerní (O)\r\n:: čeká se na váš souhlas ::"), kOrange},
    };
    for (const auto& c : cases) {
        ScreenView screen;
        RecordingHost client;
        GameWindow window{kSlot, screen, client, time};
        window.ApplyAnswer(Reply(Qref(c.seats, c.state), {{"GAMENAME", Utf8ToCp1250("Večerní")}}));
        EXPECT_EQ(client.button, c.caption);
        EXPECT_EQ(client.flash, c.flash) << c.caption.toStdString();
    }
    game.SetButton();
    EXPECT_EQ(host.button, QStringLiteral("\r\n::  ::"));
    EXPECT_EQ(host.flash, std::nullopt);
}

// Crosses in state 1 is the opponent's turn, so no hover and no click counts. In state 2 the hover
// frames the cell and previews a cross.
TEST_F(GameWindowTest, TheMouseFramesAndPreviewsOnlyEmptyCellsDuringTheUsersTurn) {
    Loaded(Qref("12", 1), {{"GAMESTRING", BoardWith({{1, 'X'}})}, {"GT", "X1"}});
    game.MouseMove({5, 5});
    EXPECT_EQ(view.hover, std::nullopt) << "the opponent's turn";
    game.MouseRelease({5, 5});
    EXPECT_EQ(game.PickSymbol(), 0);

    Answer(Reply(Qref("12", 2), {{"GT", "X1"}}));
    game.MouseMove({5, 5});
    EXPECT_EQ(view.hover, (Cell{5, 5}));
    EXPECT_EQ(view.preview, Preview::kCross);
    // Cell (0,0) already holds the X at position 1. The others fall off the 50×30 board, whose
    // columns are 0–49 and rows 0–29.
    for (const Cell cell : {Cell{0, 0}, Cell{50, 0}, Cell{0, 30}, Cell{-1, 3}}) {
        game.MouseMove(cell);
        EXPECT_EQ(view.hover, std::nullopt) << cell.x << "," << cell.y;
        game.MouseRelease(cell);
        EXPECT_EQ(game.PickSymbol(), 0) << cell.x << "," << cell.y;
    }
    const int interval = game.tmrRefreshGame().Interval();
    EXPECT_NE(interval, GameWindow::kMoveInterval) << "no click counted";

    // The last cell, (49,29), is 29·50+49+1 = 1500. The click switches the timer to the move
    // interval, and no further hover is offered in that turn.
    game.MouseRelease({49, 29});
    EXPECT_EQ(game.PickSymbol(), 1500);
    EXPECT_EQ(game.tmrRefreshGame().Interval(), GameWindow::kMoveInterval);
    game.MouseMove({20, 20});
    EXPECT_EQ(view.hover, std::nullopt) << "one move per turn";
}

TEST_F(GameWindowTest, TheNoughtsPlayerPreviewsANought) {
    Loaded(Qref("21", 1));
    game.MouseMove({7, 8});
    EXPECT_EQ(view.hover, (Cell{7, 8}));
    EXPECT_EQ(view.preview, Preview::kNought);
}

// "11" in a running state takes the seat away, so the turn flag drops and the mouse is ignored.
TEST_F(GameWindowTest, AUserWhoLosesTheSeatInARunningGameCannotMove) {
    Loaded(Qref("21", 1));
    ASSERT_TRUE(game.NaTahu());
    Answer(Reply(Qref("11", 1)));
    EXPECT_FALSE(game.NaTahu());
    game.MouseMove({4, 4});
    EXPECT_EQ(view.hover, std::nullopt);
}

// With an empty user name, "  " still offers both seats and the button carries no seat mark.
TEST_F(GameWindowTest, NobodySignedInHoldsNoFreeSeat) {
    host.user.clear();
    Loaded(Qref("  ", 0), {{"GAMENAME", "Hra"}});
    EXPECT_EQ(host.button, QStringLiteral("Hra\r\n:: málo hráčů pro hru ::"));
    EXPECT_TRUE(view.select[Seat::kNoughts] && view.select[Seat::kCrosses]);
}

}  // namespace
}  // namespace dorva::test
