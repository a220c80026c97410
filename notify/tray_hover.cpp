/*
 * Turns periodic pointer samples into hovers over the tray icon and opens the note after a rest.
 * WatchTick feeds each new position over the icon to PointerOverIcon, which restarts the show
 * timer or moves a visible note. ShowTick shows the note only if the pointer still sits where it
 * last hovered.
 */
#include "notify/tray_hover.h"

namespace dorva {

TrayHover::TrayHover(TimerFactory& timers, PopUpNote& note, std::function<QPoint()> pointer,
                     std::function<QRect()> iconArea)
    : note_(note),
      pointer_(std::move(pointer)),
      iconArea_(std::move(iconArea)),
      tmrShowTTP_(timers.CreateTimer()),
      tmrWatch_(timers.CreateTimer()) {
    tmrShowTTP_->SetInterval(kRestInterval);
    tmrShowTTP_->onTick = [this] { ShowTick(); };
    tmrWatch_->SetInterval(kWatchInterval);
    tmrWatch_->onTick = [this] { WatchTick(); };
}

void TrayHover::SetWatching(bool on) {
    tmrWatch_->SetEnabled(on);
    // Forgetting the last position makes the first sample after turning on count as a move.
    seenOverIcon_.reset();
    if (!on) tmrShowTTP_->SetEnabled(false);
}

void TrayHover::PointerOverIcon(QPoint at) {
    hoverPoint_ = at;
    note_.StopHideTimer();
    if (note_.Visible()) {
        note_.Position();
    } else {
        // Restarted by every move: it fires only after a rest.
        tmrShowTTP_->SetEnabled(false);
        tmrShowTTP_->SetEnabled(true);
    }
}

void TrayHover::WatchTick() {
    const QPoint at = pointer_();
    if (!iconArea_().contains(at)) {
        seenOverIcon_.reset();
        return;
    }
    if (seenOverIcon_ == at) return;
    seenOverIcon_ = at;
    PointerOverIcon(at);
}

void TrayHover::ShowTick() {
    tmrShowTTP_->SetEnabled(false);
    if (note_.Visible() || pointer_() != hoverPoint_) return;
    note_.Show();
}

}  // namespace dorva
