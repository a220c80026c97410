#include "updater/package_check.h"

#include <sodium.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <iterator>
#include <optional>

#include "foundations/db_file.h"
#include "foundations/helpers.h"
#include "foundations/protocol.h"

namespace dorva {

namespace {

// Exactly N bytes written as 2N hex digits, nothing else around them; any
// other text, a half byte or a stray character, is no value at all.
template <std::size_t N>
std::optional<std::array<unsigned char, N>> FromHex(std::string_view hex) {
    if (hex.size() != 2 * N) return std::nullopt;
    std::array<unsigned char, N> bytes{};
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_hex2bin(bytes.data(), bytes.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        length != N || end != hex.data() + hex.size())
        return std::nullopt;
    return bytes;
}

// The size of a regular file; 0 when there is none.
long long FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return static_cast<long long>(st.st_size);
}

}  // namespace

SignatureCheck CheckSignature(std::string_view bytes, std::string_view signatureHex,
                              std::string_view publicKeyHex) {
    if (publicKeyHex.empty()) return SignatureCheck::kNoKey;
    if (sodium_init() < 0) return SignatureCheck::kNoCrypto;
    const auto key = FromHex<crypto_sign_PUBLICKEYBYTES>(publicKeyHex);
    if (!key) return SignatureCheck::kMalformedKey;
    const auto signature = FromHex<crypto_sign_BYTES>(signatureHex);
    if (!signature) return SignatureCheck::kMalformedSignature;
    const int verified = crypto_sign_verify_detached(
        signature->data(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), key->data());
    return verified == 0 ? SignatureCheck::kValid : SignatureCheck::kForged;
}

SignatureCheck CheckFileSignature(const std::string& path, std::string_view signatureHex,
                                  std::string_view publicKeyHex) {
    // The key and the signature are judged first, so a package that could
    // never pass is not read at all.
    const SignatureCheck form = CheckSignature({}, signatureHex, publicKeyHex);
    if (form != SignatureCheck::kValid && form != SignatureCheck::kForged) return form;
    // Ed25519 hashes the message twice, so the whole package is read into
    // memory; packages are a few megabytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) return SignatureCheck::kUnreadable;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return SignatureCheck::kUnreadable;
    return CheckSignature(bytes, signatureHex, publicKeyHex);
}

std::string_view Describe(SignatureCheck check) {
    switch (check) {
        case SignatureCheck::kValid:
            return "valid";
        case SignatureCheck::kNoKey:
            return "no public key to verify with";
        case SignatureCheck::kMalformedKey:
            return "the public key is not 64 hex digits";
        case SignatureCheck::kMalformedSignature:
            return "the signature is not 128 hex digits";
        case SignatureCheck::kUnreadable:
            return "the package cannot be read";
        case SignatureCheck::kForged:
            return "the signature does not match";
        case SignatureCheck::kNoCrypto:
            return "libsodium cannot start";
    }
    return "unknown";
}

PackageCheck VerifyPackage(const std::string& package, const std::string& record, DbStore& store,
                           std::string_view publicKeyHex) {
    const std::string lengthText = store.DbRead(handover::kLength, "0", record);
    const std::string signature = store.DbRead(handover::kSignature, "", record);
    const double length = ToNumber(lengthText);
    const long long size = FileSize(package);
    if (length == 0 || length != static_cast<double>(size))
        return {PackageVerdict::kIncomplete, std::to_string(size) + " bytes where LENGTH says " + lengthText};
    const SignatureCheck check = CheckFileSignature(package, signature, publicKeyHex);
    if (check != SignatureCheck::kValid) return {PackageVerdict::kUnsigned, std::string(Describe(check))};
    return {PackageVerdict::kVerified, {}};
}

}  // namespace dorva
