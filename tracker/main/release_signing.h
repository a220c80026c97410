#pragma once
// Release signing, done on the maker's machine and never on the server: an
// Ed25519 key pair, and detached signatures of update packages that the
// client checks against the public key it was built with.

#include <string>

namespace dorva::tracker {

// Writes a new key pair: `keyFile` holds the secret key in hex (mode 0600),
// `keyFile` + ".pub" the public key in hex. An existing key file is never
// overwritten: losing a release key would strand every installed client.
// Throws std::runtime_error.
void WriteKeyPair(const std::string& keyFile);

// Writes `package` + ".sig": the hex Ed25519 signature of the package's
// bytes by the secret key in `keyFile`. Throws std::runtime_error.
void SignPackage(const std::string& keyFile, const std::string& package);

}  // namespace dorva::tracker
