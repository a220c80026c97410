#pragma once
// The lobby refresh loop: tmrRf sends "REFRESH" at an interval set by the
// number of players present and by away mode, tmrRLD fetches the two lobby
// lists once after the entry, and the watchdog tmrCatchError restarts tmrRf
// when it has stopped. Each tick only queues; replies come back through the
// dispatcher, which moves these timers through LobbyTimersPort.

#include <memory>

#include "foundations/clock.h"
#include "lobby/user_data.h"
#include "platform/timer.h"
#include "serverlink/ports/lobby_lists_port.h"
#include "serverlink/ports/lobby_timers_port.h"
#include "serverlink/ports/session_panel_port.h"
#include "serverlink/ports/tray_port.h"
#include "serverlink/ports/window_geometry_port.h"
#include "serverlink/ports/window_slots_port.h"
#include "serverlink/task_queue.h"

namespace dorva {

class LobbyRefresh : public LobbyTimersPort {
public:
    static constexpr int kLoadInterval = 4000;  // tmrRf before the first event
    static constexpr int kSoonInterval = 500;
    static constexpr int kChatInterval = 8000;
    static constexpr int kAwayInterval = 30000;
    static constexpr int kInvisibleAwayInterval = 8000;
    static constexpr int kListLoaderInterval = 20000;
    static constexpr int kWatchdogInterval = 30000;
    // 61 000 seconds (about 17 hours) without a request: the watchdog
    // enables tmrRf even while a game is open.
    static constexpr double kIdleSeconds = 61000;

    // Every reference must outlive the loop.
    LobbyRefresh(TaskQueue& queue, UserData& session, SecondsClock& clock, TimerFactory& timers,
                 SessionPanelPort& panel, WindowGeometryPort& window, WindowSlotsPort& windows,
                 PlayersListPort& players, TrayPort& tray);

    void EnableRefresh() override;
    void RefreshSoon() override;
    void StopLobbyTimers() override;
    void PlayersListArrived() override { olP_ = true; }
    void GamesListArrived() override { glP_ = true; }
    void UpdateTT() override;

    // tmrRf stopped, given `ms` and started (a new chat window: 8 000 ms).
    void RefreshAfter(int ms);
    // The events that bring the next "REFRESH" forward: going away or
    // coming back, a click on the invisibility box (each 500 ms), a new
    // private chat window (8 000 ms).
    void AwayChanged() { RefreshSoon(); }
    void InvisibleClicked() { RefreshSoon(); }
    void ChatWindowOpened() { RefreshAfter(kChatInterval); }

    bool OlP() const { return olP_; }
    bool GlP() const { return glP_; }
    Timer& tmrRf() { return *tmrRf_; }
    Timer& tmrRLD() { return *tmrRLD_; }
    Timer& tmrCatchError() { return *tmrCatchError_; }

private:
    void RefreshTick();
    void ListLoaderTick();
    void WatchdogTick();
    bool Invisible() const;

    TaskQueue& queue_;
    UserData& session_;
    SecondsClock& clock_;
    SessionPanelPort& panel_;
    WindowGeometryPort& window_;
    WindowSlotsPort& windows_;
    PlayersListPort& players_;
    TrayPort& tray_;
    std::unique_ptr<Timer> tmrRf_, tmrRLD_, tmrCatchError_;
    bool olP_ = false, glP_ = false;
};

}  // namespace dorva
