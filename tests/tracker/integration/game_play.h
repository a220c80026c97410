#pragma once
// Two seated players through boards of a game, as their game windows play
// them: the start agreement and five in a row on a known line.

#include <gtest/gtest.h>

#include <string>

#include "foundations/tag_record.h"
#include "tests/tracker/integration/tracker_client.h"

namespace dorva::test {

struct Player {
    TrackerClient& client;
    GameWindow& window;

    // The window learns that it is its turn from a refresh, then sends the move.
    std::string Move(int position) {
        client.RefreshGame(window);
        return client.RefreshGame(window, GameActions::Move(position));
    }
    std::string Poll(const GameActions& actions = {}) { return client.RefreshGame(window, actions); }
};

// Both agree, a new board starts, noughts to move.
inline void StartBoard(Player noughts, Player crosses) {
    ASSERT_EQ(GetTag(noughts.Poll(GameActions::Start()), "QREF")[2], '4');
    const std::string started = crosses.Poll(GameActions::Start());
    ASSERT_EQ(GetTag(started, "QREF").substr(0, 3), "121") << started;
    ASSERT_EQ(GetTag(started, "GAMESTRING"), std::string(1500, ' ')) << "a new board comes whole";
    noughts.Poll();
}

// Plays the running board to five in a row for noughts (on row 0) or
// crosses (on row 1; noughts scatter on row 5 meanwhile). Every move must be
// accepted. The winner's last reply.
inline std::string PlayToFive(Player noughts, Player crosses, bool noughtsWin) {
    for (int i = 0; i < 5; ++i) {
        const int nought = noughtsWin ? Cell(i, 0) : Cell(2 * i, 5);
        const std::string afterNought = noughts.Move(nought);
        EXPECT_EQ(GetTag(afterNought, "QREF").substr(3), LastMove(nought, 'O')) << afterNought;
        if (noughtsWin && i == 4) return afterNought;
        const std::string afterCross = crosses.Move(Cell(i, 1));
        EXPECT_EQ(GetTag(afterCross, "QREF").substr(3), LastMove(Cell(i, 1), 'X')) << afterCross;
        if (!noughtsWin && i == 4) return afterCross;
    }
    return {};
}

}  // namespace dorva::test
