#pragma once
// Where the client connects and which key verifies updates: fixed when the
// program is built, and each open to an environment variable of the same
// name for tests and local runs. Read once at start-up and handed down.

#include <string>

namespace dorva {

struct BuildSettings {
    std::string serverUrl;     // DORVA_SERVER_URL: the tracker script
    std::string makerUrl;      // DORVA_MAKER_URL: the maker's web host
    std::string updatePubKey;  // DORVA_UPDATE_PUBKEY: hex Ed25519 public key

    // The values built in, each replaced by its environment variable when
    // that is set and not empty.
    static BuildSettings Read();

    // The update package on the server's host: scheme, host and port of
    // serverUrl + "/update.exe".
    std::string UpdatePackageUrl() const;
};

}  // namespace dorva
