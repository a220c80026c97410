/*
 * Implements the release tools on libsodium. keygen makes an Ed25519 pair and writes each key as
 * one hex line into a newly created file, the secret one readable only by its owner. sign decodes
 * that hex secret key, makes a detached signature of a package's bytes and writes it in hex beside
 * the package. Both functions initialise libsodium first, and the raw and hex copies of the secret
 * key are wiped with sodium_memzero after use.
 */
#include "tracker/main/release_signing.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace dorva::tracker {
namespace {

void RequireSodium() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Hex(const unsigned char* bytes, std::size_t size) {
    // One extra byte holds the terminating NUL that sodium_bin2hex writes, which is popped
    // afterwards. For example, 32 bytes give 65 chars, then 64.
    std::string hex(size * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), bytes, size);
    hex.pop_back();
    return hex;
}

// Creates `path` with `mode` from the start, so the secret key is never
// readable by others, not even for a moment.
void WriteNewFile(const std::string& path, const std::string& text, mode_t mode) {
    // O_EXCL makes creation fail if the file exists, and the mode applies from creation, minus the
    // process umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
    // A short write counts as a failure.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // A failed close is reported as well, since close can be where a write error shows up.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

void WriteKeyPair(const std::string& keyFile) {
    RequireSodium();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    std::string secretHex = Hex(secretKey, sizeof secretKey) + "\n";
    sodium_memzero(secretKey, sizeof secretKey);
    const std::string publicPath = keyFile + ".pub";
    // The public path is checked before the secret file is written, so a leftover .pub stops
    // keygen before it creates anything.
    if (::access(publicPath.c_str(), F_OK) == 0) throw std::runtime_error(publicPath + " already exists");
    try {
        WriteNewFile(keyFile, secretHex, S_IRUSR | S_IWUSR);
    } catch (...) {
        sodium_memzero(secretHex.data(), secretHex.size());
        throw;
    }
    sodium_memzero(secretHex.data(), secretHex.size());
    // The public key file is readable by everyone (0644 before the umask).
    WriteNewFile(publicPath, Hex(publicKey, sizeof publicKey) + "\n", S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
}

void SignPackage(const std::string& keyFile, const std::string& package) {
    RequireSodium();
    std::string secretHex = ReadFile(keyFile);
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    std::size_t length = 0;
    // Whitespace is ignored, so the trailing newline that keygen writes is accepted. The decoded
    // length must still equal the full secret key size.
    const int decoded = sodium_hex2bin(secretKey, sizeof secretKey, secretHex.data(), secretHex.size(),
                                       " \r\n\t", &length, nullptr);
    sodium_memzero(secretHex.data(), secretHex.size());
    // A nonzero result means bad hex or more bytes than the buffer holds.
    if (decoded != 0 || length != sizeof secretKey) {
        sodium_memzero(secretKey, sizeof secretKey);
        throw std::runtime_error(keyFile + " does not hold an Ed25519 secret key in hex");
    }
    const std::string bytes = ReadFile(package);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    const std::string signaturePath = package + ".sig";
    // Unlike the key files, an existing signature file is overwritten.
    std::ofstream out(signaturePath, std::ios::binary | std::ios::trunc);
    out << Hex(signature, sizeof signature) << "\n";
    out.close();
    // The stream is closed before its state is checked, so a failed final flush is caught.
    if (!out) throw std::runtime_error("cannot write " + signaturePath);
}

}  // namespace dorva::tracker
