#pragma once
// A fresh Ed25519 key pair for one test, and hex signatures made with it, as
// `tracker keygen` and `tracker sign` make them. No key is ever stored.

#include <sodium.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dorva::test {

inline std::string ToHex(const unsigned char* bytes, std::size_t size) {
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

class SigningKey {
public:
    SigningKey() {
        if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
        crypto_sign_keypair(public_.data(), secret_.data());
    }
    ~SigningKey() { sodium_memzero(secret_.data(), secret_.size()); }
    SigningKey(const SigningKey&) = delete;
    SigningKey& operator=(const SigningKey&) = delete;

    std::string PublicHex() const { return ToHex(public_.data(), public_.size()); }

    std::string SignHex(std::string_view bytes) const {
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size(), secret_.data());
        return ToHex(signature.data(), signature.size());
    }

private:
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_{};
};

}  // namespace dorva::test
