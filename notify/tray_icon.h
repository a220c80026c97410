#pragma once
// The tray icon (frmTrays) without its widget: which picture the icon shows,
// the envelope that blinks while a private message waits, and what a double
// click does. The icon remembers the picture to come back to (online or
// away), so blinking that stops while the user is away shows the away
// picture again.

#include <functional>
#include <memory>

#include "platform/timer.h"
#include "serverlink/ports/tray_port.h"

namespace dorva {

struct TrayIconHooks {
    // Puts the picture on the icon.
    std::function<void(TrayPicture)> show;
    // Whether the server has given the client a user name.
    std::function<bool()> userKnown;
    // The main window in its normal state, shown.
    std::function<void()> restoreWindow;
};

class TrayIcon {
public:
    static constexpr int kFlashInterval = 500;  // tmrFlash

    // Every hook must be set.
    TrayIcon(TimerFactory& timers, TrayIconHooks hooks);

    // Shows `picture`; unless `noDef`, it also becomes the picture that
    // blinking returns to.
    void SetIcon(TrayPicture picture, bool noDef);
    // On: the envelope blinks, every tick between envelope and blank. Off:
    // blinking stops and the icon shows its picture again.
    void Flash(bool on);
    bool Flashing() const { return tmrFlash_->Enabled(); }
    // A left double click: brings the main window back, but only once the
    // client is somebody on the server.
    void DoubleClicked();

    TrayPicture Current() const { return current_; }
    Timer& tmrFlash() { return *tmrFlash_; }

private:
    void FlashTick();

    TrayIconHooks hooks_;
    std::unique_ptr<Timer> tmrFlash_;
    TrayPicture current_ = TrayPicture::kNormal;
    TrayPicture normal_ = TrayPicture::kNormal;
};

}  // namespace dorva
