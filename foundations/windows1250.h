#pragma once
// Windows-1250 is the one text encoding of everything the system stores or
// sends: one byte per character. These functions convert at the border to the
// UTF-8 of the source code and the platform, and give the case mapping that
// record keys are compared with.

#include <string>
#include <string_view>

namespace dorva {

// UTF-8 text → Windows-1250 bytes. Characters that Windows-1250 lacks, and
// bytes that are not valid UTF-8, become "?".
std::string Utf8ToCp1250(std::string_view utf8);

// Windows-1250 bytes → UTF-8. The five codes that Windows-1250 leaves
// unassigned (0x81, 0x83, 0x88, 0x90, 0x98) become "?".
std::string Cp1250ToUtf8(std::string_view cp1250);

// The Unicode code point of one Windows-1250 byte; 0xFFFD for the unassigned.
char32_t Cp1250CodePoint(unsigned char byte);

// `text` as it can be shown: control bytes (below 32, and 127) and the five
// unassigned codes become "?", so a damaged record draws as what it is.
std::string PrintableCp1250(std::string_view text);

// Length-preserving upper case of one Windows-1250 character: a-z and every
// accented lower-case letter of the code page (č → Č, ř → Ř, ů → Ů, ł → Ł,
// ...); everything else, ß included, maps to itself.
inline unsigned char UpperCp1250(unsigned char c);
std::string UpperCp1250(std::string_view text);

namespace detail {
extern const unsigned char kUpperCp1250[256];
}

inline unsigned char UpperCp1250(unsigned char c) {
    return detail::kUpperCp1250[c];
}

}  // namespace dorva
