#pragma once
// What the dispatcher, the failure handler, start-up and the lobby timers ask
// of the main window frmH. One method per operation; the window decides how
// it looks. Texts the client composes are QString; text that is data (names,
// records, box contents) is Windows-1250 in a std::string.

#include <QString>
#include <functional>
#include <string>

namespace dorva {

// The main window's state as the restart record stores it ("WS").
enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

// Position and size in twips (15 per pixel), and the state.
struct WindowGeometry {
    long long left = 0, top = 0, width = 0, height = 0;
    WindowState state = WindowState::Normal;
};

class MainWindowPort {
public:
    virtual ~MainWindowPort() = default;

    // --- Bars and forms ---------------------------------------------------
    // The sliding error bar with the time of day; takes any text, never fails.
    virtual void ShowError(const QString& text) = 0;
    virtual void ShowInfo() = 0;        // the status bar slides in
    virtual void ShowLogin() = 0;       // the sign-in bar slides in, its form enabled
    virtual void HideLogin() = 0;       // the sign-in bar (pctLogin) hidden at once
    virtual void ShowRightPanel() = 0;  // the lobby panel slides in
    virtual void LoginFormEnabled(bool enabled) = 0;
    virtual void RegFormEnabled(bool enabled) = 0;
    virtual void RCFormEnabled(bool enabled) = 0;  // the new-game box
    // The error label lblError made visible (the outdated-version refusal).
    virtual void ShowErrorLabel() = 0;

    // --- Menus --------------------------------------------------------------
    // After an accepted entry: "Hry" hidden; "Soukromé zprávy", "Hráči" and
    // "Nastavení" shown.
    virtual void ShowSessionMenus() = 0;
    // The check mark of "Povolit zvuky" (mnuSound).
    virtual void SetSoundChecked(bool checked) = 0;

    // --- Status bar ---------------------------------------------------------
    // The administrator's invisibility box "i" (ckInvisible): shown, or
    // hidden and unchecked.
    virtual void SetInvisibleBoxVisible(bool visible) = 0;
    virtual bool InvisibleChecked() const = 0;
    // The user label lblUNm, e.g. "Eva (5)".
    virtual void SetUserLabel(const std::string& text) = 0;
    // The sign-out button "Odhlásit se..." (cmdUnLog).
    virtual void SetSignOutVisible(bool visible) = 0;
    // The top-three labels and the top-100 list show these records.
    virtual void ShowTop3(const std::string& record) = 0;
    virtual void ShowTop100(const std::string& record) = 0;

    // --- Sign-in and registration boxes --------------------------------------
    virtual std::string SignInName() const = 0;  // txtUnm as typed
    virtual void SetSignInName(const std::string& name) = 0;
    virtual std::string Password() const = 0;  // txtPW as typed
    virtual void ClearPassword() = 0;
    virtual bool AutoSignIn() const = 0;  // ckSP "Přihlašovat automaticky"
    virtual void SetAutoSignIn(bool checked) = 0;
    virtual std::string RegistrationName() const = 0;  // txtRegName as typed

    // The new-game name box txtNewGame emptied.
    virtual void ClearNewGameName() = 0;

    // Away mode (SilentMode): the window is minimised into the tray.
    virtual bool Away() const = 0;

    // --- The window ---------------------------------------------------------
    virtual void SetCaption(const QString& caption) = 0;
    // The current position and size (twips) and state.
    virtual WindowGeometry Geometry() const = 0;
    virtual void MoveTo(long long leftTwips, long long topTwips) = 0;
    virtual void SetWindowState(WindowState state) = 0;
    virtual void ShowWindow() = 0;
    virtual void HideWindow() = 0;
    // Closes the window; its close sequence runs (during a restart it stops
    // before the departure).
    virtual void CloseWindow() = 0;

    // --- Modal boxes ----------------------------------------------------------
    // A question with the information icon and the buttons Yes and No. The
    // call returns at once; `answer` runs later, once, with true for Yes.
    virtual void AskYesNo(const QString& title, const QString& text,
                          std::function<void(bool yes)> answer) = 0;
    // A message box with the error icon and an OK button; returns at once.
    virtual void ShowErrorBox(const QString& title, const QString& text) = 0;
};

}  // namespace dorva
