/*
 * Picks the identity for the entry request from what start-up read from the settings file, using
 * the first rule that applies. Stored passwords are deciphered without a decipher error escaping.
 */
#include "serverlink/entry_identity.h"

#include "foundations/cipher.h"
#include "foundations/protocol.h"
#include "foundations/tag_record.h"
#include "serverlink/whole_number.h"

namespace dorva {

std::string DecipherOrEmpty(const std::string& enciphered) {
    try {
        return Decipher(enciphered);
    } catch (const DecipherError&) {
        return {};
    }
}

namespace {

WindowState StateFromRecord(const std::string& ws) {
    // Anything other than 1 or 2, including the default "0", gives a normal window.
    switch (WholeNumber(ws)) {
        case 1:
            return WindowState::Minimised;
        case 2:
            return WindowState::Maximised;
        default:
            return WindowState::Normal;
    }
}

}  // namespace

EntryIdentity ChooseEntryIdentity(const StoredIdentity& stored) {
    EntryIdentity identity;
    const std::string& restart = stored.restartRecord;
    // A restart record of any other user type is passed over, and the rules below decide.
    if (!restart.empty() && GetTag(restart, setting::kRestartUserType) == value::kRegisteredUser) {
        const std::string password = DecipherOrEmpty(GetTag(restart, setting::kRestartPassword));
        identity.elements = MakeTag(key::kUserName, GetTag(restart, setting::kRestartLogin)) +
                            MakeTag(key::kPassword, password);
        // The deciphered password is enciphered again. A record that failed to decipher therefore
        // yields the cipher of an empty password.
        identity.passwordCipher = Encipher(password);
        identity.windowState = StateFromRecord(GetTag(restart, setting::kRestartWindowState, "0"));
        identity.restartRecordUsed = true;
        return identity;
    }
    const std::string password = DecipherOrEmpty(stored.password);
    // Automatic sign-in needs both a password that deciphers to something non-empty and an AutoLog
    // of exactly 1.
    if (!password.empty() && stored.autoLog == 1) {
        identity.elements =
            MakeTag(key::kUserName, stored.storedUserName) + MakeTag(key::kPassword, password);
        identity.passwordCipher = Encipher(password);
        identity.signInName = stored.storedUserName;
        return identity;
    }
    // A returning guest sends its name and stored key as the session token, with no password
    // cipher.
    if (!stored.guestData.empty()) {
        identity.elements = MakeTag(key::kUserName, GetTag(stored.guestData, setting::kGuestName)) +
                            MakeTag(key::kSessionToken, GetTag(stored.guestData, setting::kGuestKey));
    }
    return identity;
}

}  // namespace dorva
