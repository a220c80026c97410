#pragma once
// Away mode: minimising the main window is how the user goes away, restoring
// it how the user comes back. Away, the window waits in the tray (or stays
// minimised where there is no tray), the lobby polls slowly with "AWAY" and
// a finished update may restart the client without asking.

#include <functional>

#include "lobby/lobby_refresh.h"
#include "serverlink/ports/bars_port.h"
#include "serverlink/ports/tray_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/ports/window_geometry_port.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

class AwayMode {
public:
    // Every reference must outlive the object.
    AwayMode(WindowGeometryPort& window, BarsPort& bars, WindowSlotsPort& windows, TrayPort& tray,
             LobbyRefresh& refresh, UpdatePort& update);

    // Every change of the main window's state.
    void WindowStateChanged(bool minimised);
    // A click on the administrator's invisibility box ckInvisible.
    void InvisibleClicked();

    // Lays out the private-chat bar again on coming back (its buttons stop
    // flashing while the user is away).
    std::function<void()> sortMsgButtons;

private:
    WindowGeometryPort& window_;
    BarsPort& bars_;
    WindowSlotsPort& windows_;
    TrayPort& tray_;
    LobbyRefresh& refresh_;
    UpdatePort& update_;
    bool wasMinimised_ = false;
};

}  // namespace dorva
