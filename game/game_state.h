#pragma once
// The game state as the status box shows it: for each state the server
// reports and each role of the user, the state line, the face of the game
// button in the main window, whether the user may move, the time-limit
// picture and the start check box. States 6 to 9 (and anything else) leave
// everything as it was.

#include <QString>
#include <optional>

#include "game/game_window_view.h"
#include "serverlink/connection_view.h"

namespace dorva {

enum class Role { kOnlooker, kNoughts, kCrosses };

inline constexpr bool Running(int state) {
    return state == 1 || state == 2;
}

struct StateLine {
    QString text;
    Colour colour;
    bool bold = false;
};

struct ButtonFace {
    QString text;
    std::optional<Colour> flash;  // nullopt: the usual face
};

struct StateEffects {
    std::optional<StateLine> line;     // nullopt: unchanged
    std::optional<ButtonFace> button;  // nullopt: the button keeps its face
    std::optional<bool> naTahu;        // nullopt: unchanged
    std::optional<bool> picture;       // the time-limit picture shown; nullopt: unchanged
    StartBox box;                      // the start check box afterwards
    bool hideGetUp = false;            // "Uvolnit" hidden
};

// `remainingSeconds`: the turn time limit's count, below 0 when none runs;
// `movePending`: the user has clicked a move that no reply has reported yet.
StateEffects EffectsOfState(int state, Role role, const StartBox& box, int remainingSeconds,
                            bool movePending);

// The button of the user who must move while a time limit runs.
ButtonFace CountdownButton(int seconds);

}  // namespace dorva
