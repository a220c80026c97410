/*
 * Tests CheckSignature and CheckFileSignature with fresh Ed25519 key pairs from SigningKey, where
 * a hex signature over exact bytes is checked against a hex public key and gives one
 * SignatureCheck result. The first test changes the key, the signature and the bytes one at a
 * time. The second feeds malformed hex for the key and the signature and expects the specific
 * missing or malformed result. The third writes a large package to a temporary file, so the file
 * variant must cover every byte of it.
 */
#include "updater/package_check.h"

#include <gtest/gtest.h>

#include <cctype>

#include "tests/support/temp_dir.h"
#include "tests/updater/signing_key.h"

namespace dorva {
namespace {

using test::SigningKey;
using test::TempDir;

// Each byte goes through unsigned char because std::toupper on a negative char is undefined; this
// shows that capital hex digits are accepted in both the signature and the key.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One bit of the hex text changed.
std::string FlipFirstDigit(std::string hex) {
    // The text stays hex of the same length, so the check gets past parsing and must answer
    // kForged rather than a malformed result.
    hex[0] = hex[0] == '0' ? '1' : '0';
    return hex;
}

TEST(CheckSignature, AcceptsOnlyTheSignerOverTheSameBytes) {
    const SigningKey key;
    const SigningKey stranger;
    // A script header followed by 1000 NUL bytes, so the signed bytes contain zeros and a check
    // that stopped at the first NUL would miss the change made below.
    const std::string package = "#!/bin/sh\nexec ./dorva\n" + std::string(1000, '\0');
    const std::string signature = key.SignHex(package);

    EXPECT_EQ(CheckSignature(package, signature, key.PublicHex()), SignatureCheck::kValid);
    EXPECT_EQ(CheckSignature(package, Upper(signature), Upper(key.PublicHex())), SignatureCheck::kValid);
    EXPECT_EQ(CheckSignature(package, signature, stranger.PublicHex()), SignatureCheck::kForged);
    EXPECT_EQ(CheckSignature(package, stranger.SignHex(package), key.PublicHex()), SignatureCheck::kForged);
    EXPECT_EQ(CheckSignature(package, FlipFirstDigit(signature), key.PublicHex()), SignatureCheck::kForged);
    std::string changed = package;
    // Only the very last byte changes, far behind the first zero byte.
    changed.back() = '\1';
    EXPECT_EQ(CheckSignature(changed, signature, key.PublicHex()), SignatureCheck::kForged);
    // One byte appended: a signature over a prefix must not pass for longer bytes.
    EXPECT_EQ(CheckSignature(package + "x", signature, key.PublicHex()), SignatureCheck::kForged);
    // Empty bytes have a valid signature too, so empty input is not treated as an error.
    EXPECT_EQ(CheckSignature("", key.SignHex(""), key.PublicHex()), SignatureCheck::kValid);
}

TEST(CheckSignature, MalformedHexIsNeverASignature) {
    const SigningKey key;
    const std::string package = "bytes";
    const std::string signature = key.SignHex(package);
    const std::string publicKey = key.PublicHex();
    struct Case {
        const char* what;
        std::string signature;
        std::string publicKey;
        SignatureCheck expected;
    };
    // Ed25519 keys and signatures are 32 and 64 bytes, so 64 and 128 hex digits; each case breaks
    // exactly one input by length, parity, a non-hex character or padding, and 126 digits is one
    // byte short.
    const Case cases[] = {
        {"no key", signature, "", SignatureCheck::kNoKey},
        {"short key", signature, publicKey.substr(2), SignatureCheck::kMalformedKey},
        {"long key", signature, publicKey + "00", SignatureCheck::kMalformedKey},
        {"odd key", signature, publicKey.substr(1), SignatureCheck::kMalformedKey},
        {"key with a letter", signature, "g" + publicKey.substr(1), SignatureCheck::kMalformedKey},
        {"key with spaces", signature, " " + publicKey.substr(1), SignatureCheck::kMalformedKey},
        {"no signature", "", publicKey, SignatureCheck::kMalformedSignature},
        {"short signature", signature.substr(0, 126), publicKey, SignatureCheck::kMalformedSignature},
        {"signature and a newline", signature + "\n", publicKey, SignatureCheck::kMalformedSignature},
        {"signature with a colon", signature.substr(0, 127) + ":", publicKey,
         SignatureCheck::kMalformedSignature},
        {"signature with a NUL", signature.substr(0, 127) + std::string(1, '\0'), publicKey,
         SignatureCheck::kMalformedSignature},
    };
    // The case name is printed with a failure so that the broken case can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(CheckSignature(package, c.signature, c.publicKey), c.expected) << c.what;
}

TEST(CheckFileSignature, ReadsTheWholeFile) {
    TempDir dir;
    const SigningKey key;
    std::string package(300000, '\0');
    // i * 7 alone would repeat every 256 bytes, and the i / 251 term shifts the pattern as i
    // grows, so bytes read from a wrong offset would not give the same signature.
    for (std::size_t i = 0; i < package.size(); ++i) package[i] = static_cast<char>(i * 7 + i / 251);
    TempDir::Write(dir.File("updated.tmp"), package);
    const std::string signature = key.SignHex(package);

    // The second call signs only the first 65536 bytes and must give kForged, so the check covers
    // bytes past that point too.
    EXPECT_EQ(CheckFileSignature(dir.File("updated.tmp"), signature, key.PublicHex()),
              SignatureCheck::kValid);
    // A signature of the package's first part does not pass for the whole.
    EXPECT_EQ(
        CheckFileSignature(dir.File("updated.tmp"), key.SignHex(package.substr(0, 65536)), key.PublicHex()),
        SignatureCheck::kForged);
    // A missing file gives kUnreadable when a key is given, but with an empty key kNoKey is
    // reported instead of the missing file.
    EXPECT_EQ(CheckFileSignature(dir.File("missing"), signature, key.PublicHex()),
              SignatureCheck::kUnreadable);
    EXPECT_EQ(CheckFileSignature(dir.File("missing"), signature, ""), SignatureCheck::kNoKey);
}

}  // namespace
}  // namespace dorva
