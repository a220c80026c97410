#include "serverlink/entry_identity.h"

#include "foundations/cipher.h"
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
    if (!restart.empty() && GetTag(restart, "UTP") == "REG") {
        const std::string password = DecipherOrEmpty(GetTag(restart, "PS"));
        identity.elements = MakeTag("UNM", GetTag(restart, "LOGIN")) + MakeTag("UPW", password);
        identity.passwordCipher = Encipher(password);
        identity.windowState = StateFromRecord(GetTag(restart, "WS", "0"));
        identity.restartRecordUsed = true;
        return identity;
    }
    const std::string password = DecipherOrEmpty(stored.password);
    if (!password.empty() && stored.autoLog == 1) {
        identity.elements = MakeTag("UNM", stored.storedUserName) + MakeTag("UPW", password);
        identity.passwordCipher = Encipher(password);
        identity.signInName = stored.storedUserName;
        return identity;
    }
    if (!stored.guestData.empty()) {
        identity.elements =
            MakeTag("UNM", GetTag(stored.guestData, "GNM")) + MakeTag("CST", GetTag(stored.guestData, "GHS"));
    }
    return identity;
}

}  // namespace dorva
