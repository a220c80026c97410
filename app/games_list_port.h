#pragma once
// The dispatcher's view of the open games: the rows go to GameList, the
// count to the main window's lblGCnt above it.

#include "game/widgets/game_list.h"
#include "lobby/widgets/frm_h.h"
#include "serverlink/ports/lobby_lists_port.h"

namespace dorva {

class GamesListWindows final : public GamesListPort {
public:
    GamesListWindows(GameList& list, frmH& window) : list_(list), window_(window) {}
    void Clear() override { list_.Clear(); }
    void AddGame(const std::string& gameData, bool done) override { list_.AddGame(gameData, done); }
    void SetCountLabel(const QString& text) override { window_.SetGameCountLabel(text); }
    GameList& List() { return list_; }

private:
    GameList& list_;
    frmH& window_;
};

}  // namespace dorva
