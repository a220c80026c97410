#pragma once
// The updater's whole run: with exactly "/n" it installs a downloaded
// package, with anything else it sends the client back in update mode.
//
// Installing: the package ("updated.tmp", or "update.tmp" as the client left
// it right after a download) runs only when its size equals "LENGTH" and its
// signature "SIG" checks against the public key, both from "update.dat". Then
// "dorva" is copied to "dorva.old", deleted (retried while something holds
// it, up to a time limit) and the package is started; it installs the new
// version and starts it. A package that fails a check is deleted and the old
// "dorva" starts; one that cannot start gets "dorva" back from its backup and
// the old "dorva" starts.

#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace dorva {

enum class UpdaterOutcome {
    kRestartedInUpdateMode,  // "dorva /n" started
    kPackageRefused,         // no package, wrong size or signature: package deleted, "dorva" started
    kPackageStarted,         // "dorva" deleted, the package runs
    kClientHeld,             // "dorva" could not be deleted in time: package kept as "update.tmp"
    kPackageFailed,          // the package would not start: "dorva" restored from its backup
};

struct UpdaterRun {
    std::string folder;  // the program folder
    std::vector<std::string> arguments;
    std::string publicKeyHex;  // verifies the package; empty: no package is ever run
    // Seconds of a steady clock; the pause between two deletion attempts;
    // how long the deletion is retried.
    std::function<double()> clockSeconds;
    std::function<void()> pauseBetweenAttempts;
    double deletionLimitSeconds = 180;
    // Starts a program of the folder detached (StartDetached in the program).
    std::function<std::error_code(const std::string& program, const std::vector<std::string>& arguments)>
        start;
    // One line about what happened, for whoever reads the updater's errors.
    std::function<void(const std::string& line)> log = [](const std::string&) {};
};

UpdaterOutcome RunUpdater(const UpdaterRun& run);

}  // namespace dorva
