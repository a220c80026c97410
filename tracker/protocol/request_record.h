#pragma once
// Reading request records safely, and the text rules of the server: which
// names are allowed, how names compare, and how user texts are kept from
// breaking a reply record.

#include <optional>
#include <string>
#include <string_view>

namespace dorva::tracker {

// No request may be longer: the HTTP layer already refuses longer addresses,
// and the limit keeps every walk over a record short.
inline constexpr std::size_t kMaxRecordSize = 16 * 1024;

// True when the record holds a control character (below 32, or 127).
bool HasBinaryBytes(std::string_view record);

// The value of the last element of `key`. The client appends "CHCK", "CST"
// and "UNM" after everything the user typed, so the last element is the
// one the client wrote even when a typed text contains the tag.
std::optional<std::string_view> FindLastTag(std::string_view record, std::string_view key);

// A user text as the server keeps and sends it: "<" and ">" become the
// Windows-1250 "‹" and "›", so no text can open or close an element.
std::string CleanUserText(std::string_view text);

// The key that names compare by: upper case, Windows-1250.
std::string NameKey(std::string_view name);

// A registered user's name: 1-20 characters, each a letter of the Czech
// alphabet (either case), a digit, ".", "_" or "@".
bool IsValidUserName(std::string_view name);

// Guests are named this followed by a number.
inline constexpr std::string_view kGuestPrefix = "guest_";

// Names beginning with "guest_" (any case) or "$" belong to the server.
bool IsReservedName(std::string_view name);

// A registered user's password: 1-32 characters.
bool IsValidPassword(std::string_view password);

// True when the text is empty or only blanks (spaces, no-break spaces): a
// name nobody could tell from another or pick in a list.
bool IsBlank(std::string_view text);

// A whole unsigned decimal number of at most 18 digits; nothing otherwise.
std::optional<long long> ParseCount(std::string_view text);

}  // namespace dorva::tracker
