#pragma once
// Real clients at a game against the real tracker: their game windows, the
// controls in them, and a game brought to its first move.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

#include "app/client.h"
#include "game/widgets/frm_game_pattern.h"
#include "tests/support/frm_h_probe.h"
#include "tests/support/qt_wait.h"

namespace dorva::test {

inline constexpr int kEntryWait = 15000;
// A running game refreshes every 3 s; a move shows on the other side within
// one refresh and one answer.
inline constexpr int kTurnWait = 10000;

// The game window in slot 1, or nullptr.
inline frmGamePattern* GameOf(Client& client) {
    return dynamic_cast<frmGamePattern*>(client.WindowSlots().GameForm(1));
}

template <typename Widget>
Widget* FindInGame(Client& client, const char* name) {
    return GameOf(client)->findChild<Widget*>(QString::fromLatin1(name));
}

inline QString StateLine(Client& client) {
    return FindInGame<QLabel>(client, "lblGSt")->text();
}

// A move clicked on the board, as the left button would.
inline void Play(Client& client, Cell cell) {
    GameOf(client)->Logic().MouseRelease(cell);
}

// `noughts` creates a game named `name`, `crosses` opens it, both sit down
// and agree; true once noughts are to move. Each window polls every
// `refreshSetting` ms until the game runs.
inline bool StartGame(Client& noughts, Client& crosses, const QString& name,
                      const std::string& refreshSetting = "300") {
    const frmHProbe::Controls& c = frmHProbe(noughts.Window()).Widgets();
    c.txtNewGame->setText(name);
    c.cmdCreate->click();
    if (!WaitFor([&] { return GameOf(noughts) != nullptr; }, kEntryWait)) return false;
    crosses.WindowSlots().ShowGame(GameOf(noughts)->GameID());
    for (Client* client : {&noughts, &crosses}) {
        if (GameOf(*client) == nullptr) return false;
        GameOf(*client)->Logic().SetRefreshSetting(refreshSetting);
        if (!WaitFor([&] { return GameOf(*client)->Logic().GameLoaded(); }, kEntryWait)) return false;
    }
    if (!WaitFor([&] { return FindInGame<QPushButton>(noughts, "cmdSelKol")->isVisible(); })) return false;
    FindInGame<QPushButton>(noughts, "cmdSelKol")->click();
    if (!WaitFor([&] { return FindInGame<QPushButton>(crosses, "cmdSelKri")->isVisible(); }, kTurnWait))
        return false;
    FindInGame<QPushButton>(crosses, "cmdSelKri")->click();
    if (!WaitFor([&] { return StateLine(noughts) == QStringLiteral("Čeká se na souhlas obou hráčů"); },
                 kTurnWait))
        return false;
    FindInGame<QCheckBox>(noughts, "ckSG")->click();
    FindInGame<QCheckBox>(crosses, "ckSG")->click();
    return WaitFor([&] { return GameOf(noughts)->Logic().NaTahu(); }, kTurnWait);
}

}  // namespace dorva::test
