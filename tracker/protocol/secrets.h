#pragma once
// Session tokens, guest keys and passwords. Tokens and keys are random and
// kept on disk only as hashes; passwords only as Argon2id strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace dorva::tracker {

// 32 hex digits from 16 random bytes.
std::string RandomToken();

// Hex BLAKE2b-256 of a token or key: fast, since the secrets are random.
std::string HashSecret(std::string_view secret);

// crypto_pwhash_str (Argon2id); empty when hashing failed (out of memory).
std::string HashPassword(std::string_view password, unsigned long long opsLimit, std::size_t memLimit);

// True when the password matches a hash made by HashPassword.
bool VerifyPassword(std::string_view password, const std::string& hash);

}  // namespace dorva::tracker
