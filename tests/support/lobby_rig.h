#pragma once
// The lobby's logic on virtual time with recording windows: the session
// data, the task queue and the refresh loop, as the lobby tests build them.

#include "lobby/lobby_refresh.h"
#include "lobby/user_data.h"
#include "tests/support/fake_ports.h"
#include "tests/support/manual_scheduler.h"

namespace dorva::test {

struct LobbyRig {
    ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    FakePorts ports;
    UserData data{ports.window};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", data, clock};
    LobbyRefresh lobby{queue,        data,          clock,         time,      ports.window,
                       ports.window, ports.windows, ports.players, ports.tray};
};

}  // namespace dorva::test
