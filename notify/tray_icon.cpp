/*
 * Shows the tray picture through hooks and flashes it with a timer that alternates envelope and
 * empty. When flashing stops, it restores the remembered normal picture.
 */
#include "notify/tray_icon.h"

namespace dorva {

TrayIcon::TrayIcon(TimerFactory& timers, TrayIconHooks hooks)
    : hooks_(std::move(hooks)), tmrFlash_(timers.CreateTimer()) {
    tmrFlash_->SetInterval(kFlashInterval);
    tmrFlash_->onTick = [this] { FlashTick(); };
}

void TrayIcon::SetIcon(TrayPicture picture, bool noDef) {
    current_ = picture;
    // Flash ticks pass noDef, so normal_ keeps the picture to return to.
    if (!noDef) normal_ = picture;
    hooks_.show(picture);
}

void TrayIcon::Flash(bool on) {
    if (on) {
        tmrFlash_->SetEnabled(true);
        return;
    }
    tmrFlash_->SetEnabled(false);
    SetIcon(normal_, false);
}

void TrayIcon::DoubleClicked() {
    if (hooks_.userKnown()) hooks_.restoreWindow();
}

void TrayIcon::FlashTick() {
    SetIcon(current_ == TrayPicture::kEnvelope ? TrayPicture::kEmpty : TrayPicture::kEnvelope, true);
}

}  // namespace dorva
