/*
 * Makes the secrets of sessions and passwords with libsodium. Random tokens and BLAKE2b digests
 * are turned into lower-case hex, and Argon2id hash strings are created and checked.
 */
#include "tracker/protocol/secrets.h"

#include <sodium.h>

#include <array>

namespace dorva::tracker {

namespace {

// Each byte becomes two digits, high nibble first, so 0xA7 gives "a7" and the output is twice the
// input's length.
std::string Hex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(2 * size);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
    return out;
}

}  // namespace

std::string RandomToken() {
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    // 16 bytes give a token of 32 characters.
    return Hex(bytes.data(), bytes.size());
}

std::string HashSecret(std::string_view secret) {
    std::array<unsigned char, 32> digest{};
    // An unkeyed BLAKE2b with a 32-byte digest gives 64 hex digits, so equal secrets always hash
    // alike and can be looked up by hash.
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), nullptr, 0);
    return Hex(digest.data(), digest.size());
}

std::string HashPassword(std::string_view password, unsigned long long opsLimit, std::size_t memLimit) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(), opsLimit, memLimit) != 0) return {};
    // crypto_pwhash_str writes a NUL-terminated string into the buffer, and the copy stops at that
    // NUL.
    return std::string(out.data());
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
    // A stored hash that is empty, or too long for a libsodium hash string, is refused without
    // calling libsodium.
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace dorva::tracker
