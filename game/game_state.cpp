#include "game/game_state.h"

namespace dorva {

namespace {

constexpr Colour kRed{255, 0, 0};
constexpr Colour kDarkGreen{0, 128, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kBrightGreen{0, 255, 0};
constexpr Colour kOrange{248, 177, 31};

// The user's own turn in a running game. While a time limit runs, the
// button keeps counting down (as the countdown's ticks show it, which is
// while the user may still move) rather than falling back to the plain text
// until the next tick.
void OwnTurn(StateEffects& effects, int remainingSeconds, bool movePending) {
    effects.line = StateLine{QStringLiteral("Jste na tahu"), kDarkGreen, true};
    effects.button = remainingSeconds >= 0 && !movePending
                         ? CountdownButton(remainingSeconds)
                         : ButtonFace{QStringLiteral("jste na tahu"), kBrightGreen};
    effects.picture = false;
    // A clicked move still on its way keeps the board closed.
    if (!movePending) effects.naTahu = true;
}

// The opponent's turn: the waiting player may give a time limit, but only one.
void OpponentsTurn(StateEffects& effects, bool limitRuns) {
    effects.line = StateLine{QStringLiteral("Na tahu je soupeř"), kDarkGreen, true};
    effects.button = ButtonFace{QStringLiteral("na tahu je soupeř"), std::nullopt};
    effects.picture = !limitRuns;
    effects.naTahu = false;
}

void Watching(StateEffects& effects) {
    effects.line = StateLine{QStringLiteral("Hraje se"), kDarkGreen, false};
    effects.button = ButtonFace{QStringLiteral("hra běží"), std::nullopt};
    effects.picture = false;
    // An onlooker has no turn, even one who lost the seat in the middle of a game.
    effects.naTahu = false;
}

void Playing(StateEffects& effects, int state, Role role, int remainingSeconds, bool movePending) {
    const Role mover = state == 1 ? Role::kNoughts : Role::kCrosses;
    if (role == Role::kOnlooker) {
        Watching(effects);
    } else if (role == mover) {
        OwnTurn(effects, remainingSeconds, movePending);
    } else {
        OpponentsTurn(effects, remainingSeconds >= 0);
    }
    // The crosses' turn ends the agreement of the game before; in the
    // noughts' turn the tick stays and START keeps going out.
    if (state == 2 && role != Role::kOnlooker) effects.box.ticked = false;
    effects.box.shown = false;
    effects.hideGetUp = true;
}

void Waiting(StateEffects& effects, Role role) {
    effects.naTahu = false;
    if (role == Role::kOnlooker) {
        effects.line = StateLine{QStringLiteral("Čeká se na spuštění hry..."), kBlue, false};
        effects.button = ButtonFace{QStringLiteral("čeká se na souhlas obou hráčů"), std::nullopt};
        effects.box.shown = false;
        effects.box.enabled = true;
        return;
    }
    effects.line = StateLine{QStringLiteral("Čeká se na souhlas obou hráčů"), kBlue, false};
    effects.button = effects.box.ticked
                         ? ButtonFace{QStringLiteral("čeká se na soupeřův souhlas"), std::nullopt}
                         : ButtonFace{QStringLiteral("čeká se na váš souhlas"), kOrange};
    effects.box.shown = true;
    effects.box.enabled = !effects.box.ticked;
}

void TooFewPlayers(StateEffects& effects) {
    effects.line = StateLine{QStringLiteral("Nedostatek hráčů pro hru"), kRed, false};
    effects.button = ButtonFace{QStringLiteral("málo hráčů pro hru"), std::nullopt};
    effects.naTahu = false;
    effects.picture = false;
    if (effects.box.ticked) effects.box.enabled = true;
    effects.box.ticked = false;
    effects.box.shown = false;
}

}  // namespace

ButtonFace CountdownButton(int seconds) {
    return {QStringLiteral("jste na tahu, zbývající čas: %1s").arg(seconds), kBrightGreen};
}

StateEffects EffectsOfState(int state, Role role, const StartBox& box, int remainingSeconds,
                            bool movePending) {
    StateEffects effects;
    effects.box = box;
    switch (state) {
        case 0:
            TooFewPlayers(effects);
            break;
        case 1:
        case 2:
            Playing(effects, state, role, remainingSeconds, movePending);
            break;
        case 3:
        case 4:
        case 5:
            Waiting(effects, role);
            break;
        default:
            break;
    }
    return effects;
}

}  // namespace dorva
