/*
 * Scrambles a password into six-hex-digit groups and back. Encipher keeps a running sum of the
 * byte codes and puts each new sum's group in front, so the last character's group comes first.
 * Decipher walks the groups from the end of the string and subtracts the previous sum to recover
 * each code. For example, "AB" sums to 0x41 and then 0x83, giving "000083000041".
 */
#include "foundations/cipher.h"

#include <cstdio>

#include "foundations/helpers.h"

namespace dorva {

DecipherError::DecipherError() : std::runtime_error("Zašifrovaný řetězec by zřejmě poškozen.") {}

const char* DecipherError::Source() const {
    return "Neplatná šifra!";
}

const char* DecipherError::Description() const {
    return what();
}

std::string Encipher(std::string_view plain) {
    std::string result;
    // Six output characters per input character.
    result.reserve(plain.size() * 6);
    unsigned sum = 0;
    char group[16];
    for (const char c : plain) {
        sum += static_cast<unsigned char>(c);
        std::snprintf(group, sizeof group, "%X", sum);
        // Inserting at the front reverses the order of the groups.
        result.insert(0, PadLeft(group, 6));
    }
    return result;
}

namespace {

// A group read as hex: reading stops at the first non-hex character.
long long HexPrefix(std::string_view group) {
    long long v = 0;
    for (const char c : group) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        v = v * 16 + d;
    }
    return v;
}

}  // namespace

std::string Decipher(std::string_view enciphered) {
    const std::size_t groups = enciphered.size() / 6;
    std::string result;
    result.reserve(groups);
    long long prev = 0;
    for (std::size_t i = 0; i < groups; ++i) {
        // Group i is counted from the end, so group 0 holds the first character.
        const std::size_t end = enciphered.size() - i * 6;
        // Each group holds a running total, so the previous total is subtracted. With
        // "000083000041" the totals read are 0x41 and then 0x83, giving 65 and 66.
        const long long code = HexPrefix(enciphered.substr(end - 6, 6)) - prev;
        // A difference outside one byte means the text was not made by Encipher.
        if (code < 0 || code > 255) throw DecipherError();
        result += static_cast<char>(code);
        prev += code;
    }
    return result;
}

}  // namespace dorva
