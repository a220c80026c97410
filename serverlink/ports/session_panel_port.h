#pragma once
// What the main window shows of the session and what the user typed to
// start one: the sign-in and registration boxes, the administrator's
// invisibility box, the user label, the sign-out button and the rankings.
// Text that is data (names, records, box contents) is Windows-1250.

#include <string>

namespace dorva {

class SessionPanelPort {
public:
    virtual ~SessionPanelPort() = default;

    // --- Sign-in and registration boxes --------------------------------------
    virtual std::string SignInName() const = 0;  // txtUnm as typed
    virtual void SetSignInName(const std::string& name) = 0;
    virtual std::string Password() const = 0;  // txtPW as typed
    virtual void ClearPassword() = 0;
    virtual bool AutoSignIn() const = 0;  // ckSP "Přihlašovat automaticky"
    virtual void SetAutoSignIn(bool checked) = 0;
    virtual std::string RegistrationName() const = 0;  // txtRegName as typed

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
};

}  // namespace dorva
