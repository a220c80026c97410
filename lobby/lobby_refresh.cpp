/*
 * Runs three timers made by the injected factory. tmrRf queues "REFRESH" and then switches itself
 * off until the reply or another event enables it. tmrRLD asks for the players and games lists
 * until both arrival flags are set, then stops. The watchdog enables tmrRf again when it is off.
 * Every tick does nothing while the session has no user name, and ticks only queue requests; they
 * never wait for replies.
 */
#include "lobby/lobby_refresh.h"

#include <limits>

#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "serverlink/ports/window_text.h"
#include "serverlink/whole_number.h"

namespace dorva {

LobbyRefresh::LobbyRefresh(TaskQueue& queue, UserData& session, SecondsClock& clock, TimerFactory& timers,
                           SessionPanelPort& panel, WindowGeometryPort& window, WindowSlotsPort& windows,
                           PlayersListPort& players, TrayPort& tray)
    : queue_(queue),
      session_(session),
      clock_(clock),
      panel_(panel),
      window_(window),
      windows_(windows),
      players_(players),
      tray_(tray),
      tmrRf_(timers.CreateTimer()),
      tmrRLD_(timers.CreateTimer()),
      tmrCatchError_(timers.CreateTimer()) {
    // tmrRf is not enabled here; it starts only through EnableRefresh or a Refresh call. The list
    // loader and the watchdog start at once.
    tmrRf_->SetInterval(kLoadInterval);
    tmrRf_->onTick = [this] { RefreshTick(); };
    tmrRLD_->SetInterval(kListLoaderInterval);
    tmrRLD_->onTick = [this] { ListLoaderTick(); };
    tmrRLD_->SetEnabled(true);
    tmrCatchError_->SetInterval(kWatchdogInterval);
    tmrCatchError_->onTick = [this] { WatchdogTick(); };
    tmrCatchError_->SetEnabled(true);
}

void LobbyRefresh::EnableRefresh() {
    tmrRf_->SetEnabled(true);
}

void LobbyRefresh::RefreshSoon() {
    RefreshAfter(kSoonInterval);
}

void LobbyRefresh::RefreshAfter(int ms) {
    // Disabling before setting the interval makes the countdown start over with the new length,
    // counted from this call.
    tmrRf_->SetEnabled(false);
    tmrRf_->SetInterval(ms);
    tmrRf_->SetEnabled(true);
}

void LobbyRefresh::StopLobbyTimers() {
    tmrRf_->SetEnabled(false);
    tmrRLD_->SetEnabled(false);
    tmrCatchError_->SetEnabled(false);
}

bool LobbyRefresh::Invisible() const {
    return panel_.InvisibleChecked() && session_.AdminMode();
}

void LobbyRefresh::RefreshTick() {
    if (session_.GetUserName().empty()) return;
    // Any request of the last half interval brought the lobby's news too.
    if (clock_.ClockSeconds() < queue_.LastRequestTime() + tmrRf_->Interval() / 2.0 / 1000.0) return;
    const auto interval = [this] {
        return WholeNumber(session_.RefreshTag(), 0, std::numeric_limits<int>::max());
    };
    // A tag that WholeNumber reads as 0 is replaced by "6000", so the interval used below is never
    // zero.
    if (interval() == 0) session_.SetRefreshTag("6000");

    std::string record = MakeTag(key::kCommand, cmd::kRefresh);
    if (Invisible()) record += MakeTag(key::kInvisible, value::kFlagOn);
    auto next = static_cast<int>(interval());
    // Away mode overrides the interval: 30 s, or 8 s for an invisible administrator. The AWAY tag
    // goes with the request in both cases.
    if (window_.Away()) {
        record += MakeTag(key::kAway, value::kYes);
        next = Invisible() ? kInvisibleAwayInterval : kAwayInterval;
    }
    tmrRf_->SetInterval(next);
    // Off until the reply (or another event) enables it again.
    tmrRf_->SetEnabled(false);
    queue_.QueueRequest(std::move(record), true, cmd::kRefresh);
}

void LobbyRefresh::ListLoaderTick() {
    if (session_.GetUserName().empty()) return;
    if (!olP_) queue_.QueueRequest(MakeTag(key::kCommand, cmd::kPlayers), true, cmd::kPlayers);
    if (!glP_) queue_.QueueRequest(MakeTag(key::kCommand, cmd::kGames), true, cmd::kGames);
    if (olP_ && glP_) tmrRLD_->SetEnabled(false);
}

void LobbyRefresh::WatchdogTick() {
    const bool named = !session_.GetUserName().empty();
    // After 61 000 seconds without a request, tmrRf is enabled even with games open. Otherwise a
    // stopped tmrRf is restarted only when no game window is open.
    if (named && clock_.ClockSeconds() > queue_.LastRequestTime() + kIdleSeconds) tmrRf_->SetEnabled(true);
    if (named && !tmrRf_->Enabled() && windows_.GameCount() == 0) tmrRf_->SetEnabled(true);
}

void LobbyRefresh::UpdateTT() {
    const std::string names = players_.OlListText();
    // Nobody listed yet: the note keeps its text.
    if (names.size() < 2) return;
    const QString mode = window_.Away() ? QStringLiteral("AWAY mód") : QStringLiteral("ONLINE mód");
    tray_.SetTitle(QStringLiteral("  Uživatelé: ") +
                   ToQString(std::string_view(names).substr(0, names.size() - 2)) +
                   QStringLiteral("\r\n   ") + mode);
}

}  // namespace dorva
