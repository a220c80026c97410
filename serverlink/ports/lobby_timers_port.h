#pragma once
// The lobby refresh loop's timers and flags as the dispatcher moves them.
// Implemented by the lobby's LobbyRefresh.

namespace dorva {

class LobbyTimersPort {
public:
    virtual ~LobbyTimersPort() = default;
    // tmrRf enabled (its interval unchanged).
    virtual void EnableRefresh() = 0;
    // tmrRf stopped, given 500 ms and started: the lobby refreshes at once.
    virtual void RefreshSoon() = 0;
    // tmrRf, tmrRLD and tmrCatchError off for the rest of the run (update
    // mode, an outdated version).
    virtual void StopLobbyTimers() = 0;
    // OlP := 1 and GlP := 1: a list of that kind has arrived.
    virtual void PlayersListArrived() = 0;
    virtual void GamesListArrived() = 0;
    // Rebuilds the pop-up note's text from the players list and the mode.
    virtual void UpdateTT() = 0;
};

}  // namespace dorva
