/*
 * Builds the request records for signing in, registering and signing out, and queues each one
 * after resetting the task queue. Every action first checks whether games are open, and stops with
 * an error while any are. Registration runs its input checks in a fixed order and turns the
 * matching hint red. The name is trimmed of spaces before it is sent, while passwords go as typed.
 * Sign-out is a "LOGIN" request that carries the stored guest name and guest key together with the
 * sign-out tag.
 */
#include "lobby/sign_in.h"

#include "foundations/cipher.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "serverlink/ports/window_text.h"

namespace dorva {

namespace {

// The name's hint, the password's, the repeated password's, the e-mail's.
constexpr int kNameTip = 0, kPasswordTip = 1, kRepeatTip = 2, kEmailTip = 4;

// The set is built once, on first use, and converted to Windows-1250 so that find_first_not_of
// compares single bytes against the typed name.
const std::string& AllowedNameCharacters() {
    static const std::string allowed = Utf8ToCp1250(
        "abcdefghijklmnopqrstuvwxyzěščřžýáíéóťňďůúűüç"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZĚŠČŘŽÝÁÍÉÓŤŇĎŮÚŰÜÇ"
        "0123456789._@");
    return allowed;
}

}  // namespace

// Example: "  ab " gives first 2 and last 3, so the length is 3 - 2 + 1 = 2 and the result is
// "ab". A text of spaces only, or an empty text, gives an empty string.
std::string TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool NameCharactersAllowed(std::string_view name) {
    return name.find_first_not_of(AllowedNameCharacters()) == std::string_view::npos;
}

// An empty name passes the character test, because find_first_not_of finds nothing, and so reaches
// kEmptyName. A name with a bad character is reported as kBadCharacters even when the passwords
// are also wrong.
RegistrationCheck CheckRegistration(const RegistrationInput& input) {
    if (!NameCharactersAllowed(input.name)) return RegistrationCheck::kBadCharacters;
    if (input.name.empty()) return RegistrationCheck::kEmptyName;
    if (input.password1.empty()) return RegistrationCheck::kEmptyPassword;
    if (input.password2 != input.password1) return RegistrationCheck::kPasswordsDiffer;
    return RegistrationCheck::kPassed;
}

SignIn::SignIn(TaskQueue& queue, BarsPort& bars, SessionPanelPort& panel, RegistrationFormPort& registration,
               WindowSlotsPort& windows, DbStore& settings,
               std::function<void(std::string)> setPasswordCipher)
    : queue_(queue),
      bars_(bars),
      panel_(panel),
      registration_(registration),
      windows_(windows),
      settings_(settings),
      setPasswordCipher_(std::move(setPasswordCipher)) {}

void SignIn::LoginClicked() {
    // The open games are checked before the queue is reset, so a refused sign-in leaves any
    // pending requests in place.
    if (windows_.GameCount() > 0) {
        bars_.ShowError(QStringLiteral("Nemůžete se přihlásit, pokud máte otevřené nějaké hry."));
        return;
    }
    queue_.ResetTaskQueue();
    bars_.LoginFormEnabled(false);
    // The password travels as typed; only the copy kept for a restart is
    // enciphered.
    const std::string password = panel_.Password();
    std::string record = MakeTag(key::kCommand, cmd::kLogin);
    record += MakeTag(key::kSignInName, TrimSpaces(panel_.SignInName()));
    record += MakeTag(key::kSignInPassword, password);
    // Only the enciphered copy reaches the callback. The record itself carries the plain password.
    if (setPasswordCipher_) setPasswordCipher_(Encipher(password));
    queue_.QueueRequest(std::move(record), true, cmd::kLogin);
}

void SignIn::RegisterClicked() {
    const RegistrationInput input = registration_.Registration();
    switch (CheckRegistration(input)) {
        case RegistrationCheck::kBadCharacters:
            bars_.ShowErrorBox(QStringLiteral("Jméno"), QStringLiteral("Jméno obsahuje nepovolené znaky!"));
            registration_.SetTipRed(kNameTip, true);
            return;
        case RegistrationCheck::kEmptyName:
            bars_.ShowError(QStringLiteral("Jméno není vyplňeno!"));
            registration_.SetTipRed(kNameTip, true);
            return;
        case RegistrationCheck::kEmptyPassword:
            bars_.ShowError(QStringLiteral("Heslo není vyplňeno!"));
            registration_.SetTipRed(kPasswordTip, true);
            return;
        case RegistrationCheck::kPasswordsDiffer:
            bars_.ShowError(QStringLiteral("Hesla nesouhlasí!"));
            registration_.SetTipRed(kRepeatTip, true);
            return;
        case RegistrationCheck::kPassed:
            break;
    }
    // The trimmed address is written back into the box, so the user sees exactly what is sent.
    const std::string email = TrimSpaces(input.email);
    registration_.SetEmail(email);
    // Only a warning: an address may still be useful to the user as typed.
    if (!email.empty() && email.find('@') == std::string::npos) {
        bars_.ShowError(QStringLiteral("V emailu by měl být zavináč."));
        registration_.SetTipRed(kEmailTip, true);
    }
    // The form is disabled before the open-games check, so that branch has to enable it again
    // before it returns.
    bars_.RegFormEnabled(false);
    if (windows_.GameCount() > 0) {
        bars_.ShowError(QStringLiteral("Než dokončíte registraci, ukončete rozehrané hry a zavřete je."));
        bars_.RegFormEnabled(true);
        return;
    }
    // Earlier queued requests are dropped, so the registration reply is not handled after requests
    // meant for the previous identity.
    queue_.ResetTaskQueue();
    std::string record = MakeTag(key::kCommand, cmd::kRegister);
    record += MakeTag(key::kSignInName, TrimSpaces(input.name));
    record += MakeTag(key::kSignInPassword, input.password1);
    record += MakeTag(key::kSex, input.female ? value::kFemale : value::kMale);
    record += MakeTag(key::kEmail, email);
    queue_.QueueRequest(std::move(record), true, cmd::kRegister);
}

void SignIn::SignOutClicked() {
    if (windows_.GameCount() > 0) {
        bars_.ShowError(QStringLiteral("Nemůžete se odhlásit, pokud máte otevřené nějaké hry."));
        return;
    }
    queue_.ResetTaskQueue();
    // Both the guest name and the guest key come from the single stored guest record, read fresh
    // on each click.
    const std::string guest = settings_.DbRead(setting::kGuestData);
    std::string record = MakeTag(key::kCommand, cmd::kLogin);
    record += MakeTag(key::kSignInName, GetTag(guest, setting::kGuestName));
    record += MakeTag(key::kGuestKey, GetTag(guest, setting::kGuestKey));
    record += MakeTag(key::kSignOut, value::kSignOut);
    queue_.QueueRequest(std::move(record), true, cmd::kLogin);
}

}  // namespace dorva
