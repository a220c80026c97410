#pragma once
// Every port the server link's logic talks through, handed down as one
// bundle. Each reference must outlive the objects that hold the bundle.

#include "serverlink/connection_view.h"
#include "serverlink/ports/bars_port.h"
#include "serverlink/ports/lobby_lists_port.h"
#include "serverlink/ports/lobby_timers_port.h"
#include "serverlink/ports/menus_port.h"
#include "serverlink/ports/process_port.h"
#include "serverlink/ports/session_panel_port.h"
#include "serverlink/ports/tray_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/ports/user_directory_port.h"
#include "serverlink/ports/window_geometry_port.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

// The main window appears as four ports (its bars, its session panel, the
// window itself, its menus); each caller uses the ones it needs.
struct ClientPorts {
    BarsPort& bars;
    SessionPanelPort& sessionPanel;
    WindowGeometryPort& window;
    MenusPort& menus;
    ConnectionView& connection;
    WindowSlotsPort& windows;  // not "slots": Qt defines that word
    PlayersListPort& players;
    GamesListPort& games;
    UserDirectoryPort& directory;
    UpdatePort& update;
    TrayPort& tray;
    ProcessPort& process;
};

}  // namespace dorva
