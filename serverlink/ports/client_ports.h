#pragma once
// Every port the server link's logic talks through, handed down as one
// bundle. Each reference must outlive the objects that hold the bundle.

#include "serverlink/connection_view.h"
#include "serverlink/ports/lobby_lists_port.h"
#include "serverlink/ports/lobby_timers_port.h"
#include "serverlink/ports/main_window_port.h"
#include "serverlink/ports/process_port.h"
#include "serverlink/ports/tray_port.h"
#include "serverlink/ports/update_port.h"
#include "serverlink/ports/user_directory_port.h"
#include "serverlink/ports/window_slots_port.h"

namespace dorva {

struct ClientPorts {
    MainWindowPort& window;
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
