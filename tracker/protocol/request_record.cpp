/*
 * Holds the text rules of requests and of stored names. A request record is screened for control
 * bytes, and the client's own trailing elements are found by searching backwards. Names are
 * compared through an upper-case Windows-1250 key and checked against a table of allowed bytes,
 * built once. Count fields are read only as short runs of decimal digits.
 */
#include "tracker/protocol/request_record.h"

#include <array>

#include "foundations/tag_record.h"
#include "foundations/windows1250.h"

namespace dorva::tracker {

// Bytes are read as unsigned, so Windows-1250 letters at 128 and above pass, while tab, CR and LF
// count as binary.
bool HasBinaryBytes(std::string_view record) {
    for (unsigned char c : record) {
        if (c < 32 || c == 127) return true;
    }
    return false;
}

// Each '<' is visited from the end towards the start, and its opening tag is compared without
// regard to case. For "<UNM>a</UNM><UNM>b</UNM>", the second "<UNM>" is met before the first, and
// FindTag is given the record from there on.
std::optional<std::string_view> FindLastTag(std::string_view record, std::string_view key) {
    const std::string open = "<" + UpperCp1250(key) + ">";
    std::size_t pos = record.size();
    while (pos > 0) {
        const std::size_t hit = record.rfind('<', pos - 1);
        if (hit == std::string_view::npos) return std::nullopt;
        // The length test keeps a '<' near the end of the record from being compared against a
        // shortened piece.
        if (hit + open.size() <= record.size() && UpperCp1250(record.substr(hit, open.size())) == open) {
            return FindTag(record.substr(hit), key);
        }
        // Searching again before `hit` means a record with no match ends once the '<' at index 0
        // has been tried.
        pos = hit;
    }
    return std::nullopt;
}

std::string CleanUserText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '<') c = '\x8B';  // ‹
        if (c == '>') c = '\x9B';  // ›
    }
    return out;
}

std::string NameKey(std::string_view name) {
    return UpperCp1250(name);
}

namespace {

// Each letter is allowed in both its lower-case and upper-case Windows-1250 form, so "Š" passes as
// well as "š".
std::array<bool, 256> AllowedNameCharacters() {
    std::array<bool, 256> allowed{};
    const std::string letters = Utf8ToCp1250("abcdefghijklmnopqrstuvwxyzěščřžýáíéóťňďůúűüç");
    for (unsigned char c : letters) {
        allowed[c] = true;
        allowed[UpperCp1250(c)] = true;
    }
    for (unsigned char c : std::string_view("0123456789._@")) allowed[c] = true;
    return allowed;
}

}  // namespace

bool IsValidUserName(std::string_view name) {
    // The table is built once, on the first call.
    static const std::array<bool, 256> kAllowed = AllowedNameCharacters();
    if (name.empty() || name.size() > 20) return false;
    for (unsigned char c : name) {
        if (!kAllowed[c]) return false;
    }
    return true;
}

bool IsReservedName(std::string_view name) {
    // Only the first kGuestPrefix.size() bytes are keyed. "GUEST_7" and "Guest_" are reserved;
    // "gue" is not.
    return name.starts_with("$") || NameKey(name.substr(0, kGuestPrefix.size())) == NameKey(kGuestPrefix);
}

bool IsValidPassword(std::string_view password) {
    return !password.empty() && password.size() <= 32;
}

bool IsBlank(std::string_view text) {
    // An empty text has no byte that is not a blank, so it counts as blank.
    return text.find_first_not_of(" \xA0") == std::string_view::npos;
}

std::optional<long long> ParseCount(std::string_view text) {
    // The limit of 18 digits keeps the value below 10^18, well under the long long maximum of
    // about 9.2·10^18, so `value` never overflows. A sign or a space makes the result empty.
    if (text.empty() || text.size() > 18) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace dorva::tracker
