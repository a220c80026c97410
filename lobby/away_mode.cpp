#include "lobby/away_mode.h"

namespace dorva {

AwayMode::AwayMode(WindowGeometryPort& window, BarsPort& bars, WindowSlotsPort& windows, TrayPort& tray,
                   LobbyRefresh& refresh, UpdatePort& update)
    : window_(window), bars_(bars), windows_(windows), tray_(tray), refresh_(refresh), update_(update) {}

void AwayMode::WindowStateChanged(bool minimised) {
    if (minimised) {
        // Game windows live inside the main window: nobody could play them.
        if (windows_.GameCount() > 0) {
            bars_.ShowError(QStringLiteral("Pokud chcete přejít do AWAY módu, opusťte nejdříve všechny hry"));
            window_.SetWindowState(WindowState::Normal);
            return;
        }
        // Without a tray icon the task bar is the only way back.
        if (tray_.Available()) window_.HideWindow();
        tray_.SetIcon(TrayPicture::kAway);
        window_.SetAway(true);
        refresh_.UpdateTT();
        if (!wasMinimised_) refresh_.AwayChanged();
        update_.SetRsP(true);
    } else {
        tray_.SetIcon(TrayPicture::kNormal);
        window_.SetAway(false);
        refresh_.UpdateTT();
        if (wasMinimised_) {
            if (sortMsgButtons) sortMsgButtons();
            refresh_.AwayChanged();
        }
        update_.SetRsP(false);
    }
    wasMinimised_ = minimised;
}

void AwayMode::InvisibleClicked() {
    refresh_.InvisibleClicked();
}

}  // namespace dorva
