#include "game/widgets/frm_game_pattern.h"

namespace dorva {

frmGamePattern::frmGamePattern(int slot, std::string gameId, QWidget* parent)
    : GameSlotWindow(slot, std::move(gameId), parent) {}

}  // namespace dorva
