#pragma once
// The three forms that change who the client is on the server: the sign-in
// bar ("LOGIN"), the registration bar ("REGISTRACE") and the sign-out button
// ("LOGIN" with "UNLOG"). Each starts from an empty task queue and only
// queues; the replies come back through the dispatcher.

#include <functional>
#include <string>
#include <string_view>

#include "foundations/db_file.h"
#include "lobby/registration_form_port.h"
#include "serverlink/ports/bars_port.h"
#include "serverlink/ports/session_panel_port.h"
#include "serverlink/ports/window_slots_port.h"
#include "serverlink/task_queue.h"

namespace dorva {

// Spaces removed at both ends (only spaces: a tab stays).
std::string TrimSpaces(std::string_view text);

// Every character of a registration name is a letter of the Czech alphabet
// and its neighbours (both cases), a digit, ".", "_" or "@". Exact, so "ö"
// and "ł", though Windows-1250 has them, are refused. Windows-1250 text.
bool NameCharactersAllowed(std::string_view name);

// The registration checks, in the order the bar runs them; the first one
// that fails ends the click.
enum class RegistrationCheck { kPassed, kBadCharacters, kEmptyName, kEmptyPassword, kPasswordsDiffer };
RegistrationCheck CheckRegistration(const RegistrationInput& input);

class SignIn {
public:
    // Every reference must outlive the forms. `setPasswordCipher` keeps the
    // session's enciphered password (the restart record's).
    SignIn(TaskQueue& queue, BarsPort& bars, SessionPanelPort& panel, RegistrationFormPort& registration,
           WindowSlotsPort& windows, DbStore& settings, std::function<void(std::string)> setPasswordCipher);

    void LoginClicked();
    void RegisterClicked();
    void SignOutClicked();

private:
    TaskQueue& queue_;
    BarsPort& bars_;
    SessionPanelPort& panel_;
    RegistrationFormPort& registration_;
    WindowSlotsPort& windows_;
    DbStore& settings_;
    std::function<void(std::string)> setPasswordCipher_;
};

}  // namespace dorva
