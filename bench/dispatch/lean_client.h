#pragma once
// The dispatcher of a lobby refresh with the real session data, task queue
// and refresh loop behind it and windows that do nothing, but for the two
// lists, which each benchmark wires to what it measures: the counting ones,
// or a real widget that needs the session first.

#include <memory>
#include <string>

#include "bench/dispatch/lean_ports.h"
#include "lobby/lobby_refresh.h"
#include "lobby/user_data.h"
#include "serverlink/dispatcher.h"

namespace dorva::bench {

class LeanClient {
public:
    // `settingsFile`: a refresh reply never writes it.
    explicit LeanClient(const std::string& settingsFile) : settings(settingsFile) {}

    // The refresh loop and the dispatcher, with these lists.
    void Wire(PlayersListPort& players, GamesListPort& games) {
        lobby = std::make_unique<LobbyRefresh>(queue, session, clock, timers, ports.window, ports.window,
                                               ports.windows, players, ports.tray);
        dispatcher =
            std::make_unique<Dispatcher>(queue, measures, session, *lobby, ports.Ports(players, games),
                                         settings, timers, QStringLiteral("http://dorva.example/"));
    }
    // With the counting lists of `ports`.
    void Wire() { Wire(ports.players, ports.games); }

    void HandleRefresh(const std::string& reply) { dispatcher->HandleReply("REFRESH", reply); }

    LeanPorts ports;
    LeanTimers timers;
    SecondsClock clock{timers.ClockSource()};
    UserData session{ports.window};
    TaskQueue queue{"http://127.0.0.1:8080/tracker.php", session, clock};
    ServerMeasures measures;
    DbStore settings;
    std::unique_ptr<LobbyRefresh> lobby;
    std::unique_ptr<Dispatcher> dispatcher;
};

}  // namespace dorva::bench
