#pragma once
// The main window's sliding bars, its forms and its message boxes, as the
// dispatcher, the failure handler and the executor use them to report and to
// unlock what a request locked. Texts the client composes are QString.

#include <QString>
#include <functional>

namespace dorva {

class BarsPort {
public:
    virtual ~BarsPort() = default;

    // The sliding error bar with the time of day; takes any text, never fails.
    virtual void ShowError(const QString& text) = 0;
    // The error label lblError made visible (the outdated-version refusal).
    virtual void ShowErrorLabel() = 0;
    virtual void ShowInfo() = 0;        // the status bar slides in
    virtual void ShowLogin() = 0;       // the sign-in bar slides in, its form enabled
    virtual void HideLogin() = 0;       // the sign-in bar (pctLogin) hidden at once
    virtual void ShowRightPanel() = 0;  // the lobby panel slides in

    virtual void LoginFormEnabled(bool enabled) = 0;
    virtual void RegFormEnabled(bool enabled) = 0;
    virtual void RCFormEnabled(bool enabled) = 0;  // the new-game box
    // The new-game name box txtNewGame emptied, once the game exists.
    virtual void ClearNewGameName() = 0;

    // A question with the information icon and the buttons Yes and No. The
    // call returns at once; `answer` runs later, once, with true for Yes.
    virtual void AskYesNo(const QString& title, const QString& text,
                          std::function<void(bool yes)> answer) = 0;
    // A message box with the error icon and an OK button; returns at once.
    virtual void ShowErrorBox(const QString& title, const QString& text) = 0;
};

}  // namespace dorva
