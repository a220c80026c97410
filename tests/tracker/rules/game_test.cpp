/*
 * Drives the Game state machine through seating, agreement, play, wins, draws, time limits,
 * leaving, and rebuilding a game from stored data. Most tests begin from Started, a running board
 * where noughts ("eva") moves first. Play, Leave and ExpireLimit return a GameStep. Its changed
 * field says whether anything happened, and its end field, when set, carries an outcome and a
 * reason. After an end the game goes back to both-seated with the board kept, and the next pair of
 * agreements clears the board and raises its number.
 */
#include "tracker/rules/game.h"

#include <gtest/gtest.h>

namespace dorva::tracker {
namespace {

int Pos(int x, int y) {
    return 1 + x + kBoardColumns * y;
}

// "eva" on noughts and "jan" on crosses, both agreed: a running board.
Game Started() {
    Game game;
    game.TakeSeat('O', "eva");
    game.TakeSeat('X', "jan");
    game.Agree("eva");
    game.Agree("jan");
    return game;
}

// The states go SeatFree, then BothSeated, then CrossesAgreed, then NoughtsToMove. The board
// number grows only at the second agreement, the one that starts play.
TEST(Game, SeatsAndAgreementWalkTheStates) {
    Game game;
    EXPECT_EQ(game.State(), kStateSeatFree);
    EXPECT_FALSE(game.TakeSeat('Q', "eva"));
    EXPECT_TRUE(game.TakeSeat('O', "eva"));
    EXPECT_FALSE(game.TakeSeat('X', "eva")) << "one seat per user";
    EXPECT_FALSE(game.TakeSeat('O', "jan")) << "seat taken";
    EXPECT_FALSE(game.Agree("eva")) << "no agreement while a seat is free";
    EXPECT_TRUE(game.TakeSeat('X', "jan"));
    EXPECT_EQ(game.State(), kStateBothSeated);
    EXPECT_FALSE(game.Agree("petr")) << "onlookers do not agree";

    EXPECT_TRUE(game.Agree("jan"));
    EXPECT_EQ(game.State(), kStateCrossesAgreed);
    EXPECT_FALSE(game.Agree("jan")) << "a repeated agreement changes nothing";
    // The number is read between the two agreements, so the check below shows that the second
    // agreement is the one that raises it.
    const long long board = game.BoardNumber();
    EXPECT_TRUE(game.Agree("eva"));
    EXPECT_EQ(game.State(), kStateNoughtsToMove);
    EXPECT_EQ(game.BoardNumber(), board + 1);
    EXPECT_FALSE(game.LeaveSeat("eva")) << "no standing up while the game runs";

    // Here the agreements come in the other order, which gives NoughtsAgreed. Before play starts,
    // a seated player may still leave, and the game drops back to SeatFree.
    Game other;
    other.TakeSeat('X', "jan");
    other.TakeSeat('O', "eva");
    EXPECT_TRUE(other.Agree("eva"));
    EXPECT_EQ(other.State(), kStateNoughtsAgreed);
    EXPECT_TRUE(other.LeaveSeat("jan"));
    EXPECT_EQ(other.State(), kStateSeatFree);
}

TEST(Game, OnlyThePlayerToMovePlaysOnAnEmptyCell) {
    Game game = Started();
    EXPECT_FALSE(game.Play("jan", 100).changed) << "crosses wait for noughts";
    EXPECT_FALSE(game.Play("petr", 100).changed);
    EXPECT_FALSE(game.Play("eva", 0).changed);
    EXPECT_FALSE(game.Play("eva", 1501).changed);
    EXPECT_TRUE(game.Play("eva", 100).changed);
    EXPECT_EQ(game.State(), kStateCrossesToMove);
    // After eva's move it is crosses' turn, so a second move by eva is refused, even on an empty
    // cell.
    EXPECT_FALSE(game.Play("eva", 101).changed) << "a repeated move is ignored";
    EXPECT_FALSE(game.Play("jan", 100).changed) << "occupied";
    EXPECT_TRUE(game.Play("jan", 101).changed);
    EXPECT_EQ(game.State(), kStateNoughtsToMove);
    EXPECT_EQ(game.GetBoard().At(100), 'O');
    EXPECT_EQ(game.GetBoard().At(101), 'X');
    EXPECT_EQ(game.Moves(), (std::vector<int>{100, 101}));
}

TEST(Game, FiveInARowEndsTheGameAndKeepsTheBoard) {
    Game game = Started();
    // Eva takes row 0 and jan takes row 5, so jan never blocks eva and never makes five himself.
    // Eva's fifth stone ends the game with 5 + 4 = 9 moves.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(game.Play("eva", Pos(i, 0)).changed);
        ASSERT_TRUE(game.Play("jan", Pos(i, 5)).changed);
    }
    const GameStep step = game.Play("eva", Pos(4, 0));
    ASSERT_TRUE(step.end);
    EXPECT_EQ(step.end->outcome, 'O');
    EXPECT_EQ(step.end->reason, "FIVE");
    EXPECT_EQ(game.State(), kStateBothSeated);
    EXPECT_EQ(game.Moves().size(), 9u);
    EXPECT_EQ(game.GetBoard().At(Pos(4, 0)), 'O');
    EXPECT_FALSE(game.Play("jan", Pos(4, 5)).changed) << "no moves after the end";

    // The next start clears the board and grows its number.
    const long long board = game.BoardNumber();
    game.Agree("jan");
    game.Agree("eva");
    EXPECT_EQ(game.BoardNumber(), board + 1);
    EXPECT_TRUE(game.Moves().empty());
    EXPECT_TRUE(game.GetBoard().IsEmpty(Pos(4, 0)));
}

TEST(Game, FullBoardWithoutFiveIsADraw) {
    // Pairs of columns alternate along a row and rows alternate: no line of
    // any direction holds more than two of a kind, and each symbol has 750.
    std::vector<int> noughts, crosses;
    // The pattern is cut by x / 2 + y. Row 0 reads OOXXOO… and row 1 reads XXOOXX…, so each cell
    // differs from the cell above and below it.
    for (int y = 0; y < kBoardRows; ++y) {
        for (int x = 0; x < kBoardColumns; ++x)
            ((x / 2 + y) % 2 == 0 ? noughts : crosses).push_back(Pos(x, y));
    }
    // Equal counts let each loop pass play one nought and then one cross, both in row-major order.
    ASSERT_EQ(noughts.size(), crosses.size());
    Game game = Started();
    GameStep last;
    for (std::size_t i = 0; i < noughts.size(); ++i) {
        ASSERT_TRUE(game.Play("eva", noughts[i]).changed);
        last = game.Play("jan", crosses[i]);
        ASSERT_TRUE(last.changed);
        // Only the last cross fills the board, so every earlier move must leave the game running.
        if (i + 1 < noughts.size()) {
            ASSERT_FALSE(last.end) << "at move " << i;
        }
    }
    ASSERT_TRUE(last.end);
    EXPECT_EQ(last.end->outcome, 'D');
    EXPECT_EQ(last.end->reason, "FULL");
    EXPECT_EQ(game.State(), kStateBothSeated);
}

// A limit started at time 100 ends at 160. With 59.8 s left LimitLeft reads 60, and with 0.5 s
// left it reads 1, so a part of a second still counts. At 159.9 the limit has not run out.
TEST(Game, TimeLimitOncePerMoveLosesForThePlayerToMove) {
    Game game = Started();
    EXPECT_FALSE(game.StartLimit("eva", 0)) << "the player to move cannot limit itself";
    EXPECT_FALSE(game.StartLimit("petr", 0)) << "onlookers cannot";
    EXPECT_TRUE(game.StartLimit("jan", 100));
    EXPECT_FALSE(game.StartLimit("jan", 101)) << "once per move";
    EXPECT_EQ(game.LimitLeft(100.2), 60);
    EXPECT_EQ(game.LimitLeft(159.5), 1);
    EXPECT_FALSE(game.ExpireLimit(159.9).changed);

    // A move in time ends the limit; the next move may get one of its own.
    ASSERT_TRUE(game.Play("eva", 5).changed);
    // Eva's move in time cancels jan's limit, so none is running and no expiry can happen, even at
    // 500.
    EXPECT_FALSE(game.LimitLeft(161));
    EXPECT_FALSE(game.ExpireLimit(500).changed);
    // Now jan is to move, so eva may limit him. The limit runs from 200 to 260, and at 260 exactly
    // the player to move loses, so O wins.
    EXPECT_TRUE(game.StartLimit("eva", 200));
    const GameStep step = game.ExpireLimit(260);
    ASSERT_TRUE(step.end);
    EXPECT_EQ(step.end->outcome, 'O');
    EXPECT_EQ(step.end->reason, "TIME");
    EXPECT_EQ(game.State(), kStateBothSeated);
    EXPECT_FALSE(game.LimitLeft(260));
}

TEST(Game, LeavingARunningGameLosesIt) {
    Game game = Started();
    game.Play("eva", 5);
    // Jan leaves while the game runs, so he loses to O, and his seat is emptied, not just marked.
    const GameStep step = game.Leave("jan");
    ASSERT_TRUE(step.end);
    EXPECT_EQ(step.end->outcome, 'O');
    EXPECT_EQ(step.end->reason, "LEFT");
    EXPECT_EQ(game.State(), kStateSeatFree);
    EXPECT_TRUE(game.Crosses().empty());

    // Before any game runs, leaving only frees the seat with no end. A second Leave by the same
    // user finds no seat and changes nothing.
    Game waiting;
    waiting.TakeSeat('O', "eva");
    const GameStep quiet = waiting.Leave("eva");
    EXPECT_TRUE(quiet.changed);
    EXPECT_FALSE(quiet.end);
    EXPECT_FALSE(waiting.Leave("eva").changed);
}

TEST(Game, RestoreContinuesFromTheStoredMoves) {
    // The stored state says noughts is to move, but three stored moves mean crosses is to move, so
    // the turn is worked out from the moves. Cell 102, the third move, belongs to noughts.
    Game game("eva", "jan", kStateNoughtsToMove, 7, {100, 101, 102}, 3, 1000);
    EXPECT_EQ(game.State(), kStateCrossesToMove) << "the turn follows from the moves";
    EXPECT_EQ(game.BoardNumber(), 7);
    EXPECT_EQ(game.GetBoard().At(102), 'O');
    EXPECT_EQ(game.LimitLeft(1000), 60) << "a running limit starts again in full";
    EXPECT_TRUE(game.Play("jan", 103).changed);

    // With no one on crosses, a stored NoughtsAgreed cannot stand and becomes SeatFree.
    Game waiting("eva", "", kStateNoughtsAgreed, 2, {}, -1, 0);
    EXPECT_EQ(waiting.State(), kStateSeatFree);
}

}  // namespace
}  // namespace dorva::tracker
