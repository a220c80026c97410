#pragma once
// frmGamePattern: the window of one open game in a slot of the main window.

#include "lobby/widgets/slot_windows.h"

namespace dorva {

class frmGamePattern final : public GameSlotWindow {
    Q_OBJECT
public:
    frmGamePattern(int slot, std::string gameId, QWidget* parent = nullptr);

    void Opened() override {}
    void EnableRefresh() override {}
    void ApplyAnswer(const std::string&) override {}
};

}  // namespace dorva
