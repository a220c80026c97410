#pragma once
// Who the client is when it enters the server: the restart record of a
// registered user, the stored automatic sign-in, the returning guest, or
// nobody (the server then makes a new guest).

#include <optional>
#include <string>

#include "serverlink/ports/window_geometry_port.h"

namespace dorva {

// What start-up reads from the settings file.
struct StoredIdentity {
    long long autoLog = 1;       // "AutoLog"
    std::string guestData;       // "GuestData"
    std::string password;        // "PASSWORD", enciphered
    std::string restartRecord;   // "RSTR"
    std::string storedUserName;  // "USERNAME"
};

struct EntryIdentity {
    // The identity elements to append to the entry request.
    std::string elements;
    // PasswordCipher when a password is used.
    std::optional<std::string> passwordCipher;
    // The sign-in name box, for the automatic sign-in.
    std::optional<std::string> signInName;
    // The restart record's window state; the record is then used up.
    std::optional<WindowState> windowState;
    bool restartRecordUsed = false;
};

// A stored password that Decipher rejects counts as no password.
std::string DecipherOrEmpty(const std::string& enciphered);

// The first rule that applies: restart of a registered user, automatic
// sign-in, returning guest, new guest.
EntryIdentity ChooseEntryIdentity(const StoredIdentity& stored);

}  // namespace dorva
