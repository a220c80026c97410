#pragma once
// The scramble that keeps a remembered password from being readable at a
// glance in the settings file. It has no key: it is not encryption.

#include <stdexcept>
#include <string>
#include <string_view>

namespace dorva {

// Error 65000: a text that Decipher cannot turn back into characters.
class DecipherError : public std::runtime_error {
public:
    DecipherError();
    static constexpr int kNumber = 65000;
    int Number() const { return kNumber; }
    const char* Source() const;       // "Neplatná šifra!" (UTF-8)
    const char* Description() const;  // "Zašifrovaný řetězec by zřejmě poškozen."
};

// One group of 6 upper-case hex digits per character: the running sum of the
// Windows-1250 codes up to that character; the last character's group first.
std::string Encipher(std::string_view plain);

// The inverse of Encipher. Characters left over in front (length not a
// multiple of 6) are ignored. Throws DecipherError when a code falls outside
// 0..255.
std::string Decipher(std::string_view enciphered);

}  // namespace dorva
