#pragma once
// Folder creation, block file copy, reply header lookup and percent codes.

#include <string>
#include <string_view>
#include <system_error>

namespace dorva {

// Creates the folder and any missing folders above it. Never fails loudly:
// an existing folder, or one that cannot be made, is simply left as it is.
void MakeFolder(std::string_view path) noexcept;

// Replaces `destination` with a byte-for-byte copy of `source`, in blocks of
// 20000 bytes. A missing source or an unwritable destination is reported.
std::error_code CopyFile(const std::string& source, const std::string& destination);

// The value of the first header line "Name: value" of `name` (without regard
// to case; exactly one space after the colon) in lines joined by CR LF.
std::string HeaderValue(std::string_view headers, std::string_view name,
                        std::string_view fallback = {});

// Replaces each character of a fixed list ("%", "&", "<", ">", "?", quotes,
// "=", "+", "-", ":", ";", ".", the Czech accented letters, "´", "ˇ", "/",
// "\", "#", CR, LF) by "%" and its two upper-case hex digits; every other
// character, the space included, stays. Text is Windows-1250.
std::string UrlEncode(std::string_view text);

// Every byte but the unreserved ones (A-Z a-z 0-9 "-" "." "_" "~") as "%XX":
// a record percent-encoded this way reaches a server intact.
std::string PercentEncode(std::string_view bytes);

// The inverse of PercentEncode and of UrlEncode, with "+" left as it is.
// Nothing when a "%" is not followed by two hex digits.
bool PercentDecode(std::string_view text, std::string& out);

}  // namespace dorva
