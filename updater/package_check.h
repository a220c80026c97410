#pragma once
// Whether an update package is the one the maker released: an Ed25519
// signature (libsodium's detached form over the package's whole bytes, as
// `tracker sign` makes it) checked against the public key the program was
// built with. Signature and key travel as hex text (upper or lower case).
// Standard C++ and libsodium only, so both the updater and the client's
// download can use it.

#include <string>
#include <string_view>

namespace dorva {

class DbStore;

enum class SignatureCheck {
    kValid,
    kNoKey,               // no public key: nothing can be verified
    kMalformedKey,        // not 64 hex digits
    kMalformedSignature,  // not 128 hex digits
    kUnreadable,          // the package cannot be read
    kForged,              // well-formed, but not made by that key over these bytes
    kNoCrypto,            // the crypto library cannot start
};

// Checks the signature of `bytes`.
SignatureCheck CheckSignature(std::string_view bytes, std::string_view signatureHex,
                              std::string_view publicKeyHex);

// Checks the signature of the whole file at `path`.
SignatureCheck CheckFileSignature(const std::string& path, std::string_view signatureHex,
                                  std::string_view publicKeyHex);

// A few words for a log line ("valid", "no public key", ...).
std::string_view Describe(SignatureCheck check);

// A downloaded package against the record its download wrote: its size must
// be "LENGTH" (never 0) and its signature "SIG" must check against the key.
enum class PackageVerdict {
    kVerified,
    kIncomplete,  // no length, or another size: a download that did not finish
    kUnsigned,    // the signature does not check (or nothing can be verified)
};
struct PackageCheck {
    PackageVerdict verdict;
    std::string reason;  // for a log line: why it is not verified
};
// `record` is read through `store` (a missing record reads as the store's
// own file, where no length is kept).
PackageCheck VerifyPackage(const std::string& package, const std::string& record, DbStore& store,
                           std::string_view publicKeyHex);

}  // namespace dorva
