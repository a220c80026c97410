#pragma once
// A game window with nothing inside, for tests of the main window's slots.

#include "lobby/widgets/slot_windows.h"

namespace dorva::test {

class BlankGameWindow final : public GameSlotWindow {
public:
    BlankGameWindow(int slot, std::string gameId) : GameSlotWindow(slot, std::move(gameId), nullptr) {}
    void Opened() override {}
    void EnableRefresh() override {}
    void ApplyAnswer(const std::string&) override {}
};

inline GameWindowMaker BlankGames() {
    return [](int slot, const std::string& gameId) { return new BlankGameWindow(slot, gameId); };
}

}  // namespace dorva::test
