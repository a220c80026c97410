#pragma once
// The main window's menu bar as the session opens it.

namespace dorva {

class MenusPort {
public:
    virtual ~MenusPort() = default;

    // After an accepted entry: "Hry" hidden; "Soukromé zprávy", "Hráči" and
    // "Nastavení" shown.
    virtual void ShowSessionMenus() = 0;
    // The check mark of "Povolit zvuky" (mnuSound), set without writing "SND".
    virtual void SetSoundChecked(bool checked) = 0;
};

}  // namespace dorva
