#include "updater/updater_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "foundations/db_file.h"
#include "foundations/files.h"
#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "updater/package_check.h"

namespace dorva {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Step by step, every file operation of the hand-over may fail; the next
// step is taken regardless, as each one leaves the folder usable.
std::error_code Remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
}

// A deletion that cannot succeed however long one waits: the folder or file
// system does not allow it. Anything else may be a program still ending.
bool Permanent(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

class Run {
public:
    explicit Run(const UpdaterRun& run) : run_(run), store_(File(handover::kUpdaterProgram) + ".ddb") {}

    UpdaterOutcome Main() {
        const bool install = run_.arguments.size() == 1 && run_.arguments[0] == handover::kModeArgument;
        if (!install) {
            StartClient({std::string(handover::kModeArgument)});
            return UpdaterOutcome::kRestartedInUpdateMode;
        }
        TakeFreshDownload();
        if (!PackageVerified()) {
            // One that cannot be deleted now is deleted at the client's next start.
            (void)Remove(File(handover::kPackage));
            StartClient({});
            return UpdaterOutcome::kPackageRefused;
        }
        return Install();
    }

private:
    std::string File(std::string_view name) const { return PathJoin(run_.folder, name); }

    void StartClient(const std::vector<std::string>& arguments) {
        if (const std::error_code error = run_.start(File(handover::kClientProgram), arguments))
            run_.log("cannot start dorva: " + error.message());
    }

    // The client in update mode starts the updater right after its download,
    // under the download's name.
    void TakeFreshDownload() {
        if (!FileExists(File(handover::kDownload))) return;
        (void)Remove(File(handover::kServedName));
        (void)Remove(File(handover::kPackage));
        if (const std::error_code error = Rename(File(handover::kDownload), File(handover::kPackage)))
            run_.log("cannot rename update.tmp: " + error.message());
    }

    bool PackageVerified() {
        const PackageCheck check =
            VerifyPackage(File(handover::kPackage), File(handover::kRecord), store_, run_.publicKeyHex);
        if (check.verdict == PackageVerdict::kVerified) return true;
        run_.log("package refused: " + check.reason);
        return false;
    }

    UpdaterOutcome Install() {
        const std::string client = File(handover::kClientProgram);
        const std::string backup = File(handover::kBackup);
        const std::string package = File(handover::kPackage);
        (void)Remove(backup);
        // Without a backup the installation still goes on: the package
        // brings a whole client of its own.
        if (const std::error_code error = CopyFile(client, backup))
            run_.log("cannot back dorva up: " + error.message());

        if (!DeleteClient(client)) {
            // Handed over again at the client's next start. Starting it now
            // is harmless: a copy still running keeps the only instance.
            (void)Rename(package, File(handover::kDownload));
            StartClient({});
            return UpdaterOutcome::kClientHeld;
        }

        struct stat st {};
        if (::stat(package.c_str(), &st) == 0) ::chmod(package.c_str(), (st.st_mode & 07777) | S_IXUSR);
        if (const std::error_code error = run_.start(package, {})) {
            run_.log("cannot start the package: " + error.message());
            (void)Rename(backup, client);
            StartClient({});
            return UpdaterOutcome::kPackageFailed;
        }
        return UpdaterOutcome::kPackageStarted;
    }

    // The client may still be ending and holding its file.
    bool DeleteClient(const std::string& client) {
        const double start = run_.clockSeconds();
        for (;;) {
            if (run_.clockSeconds() - start > run_.deletionLimitSeconds) {
                run_.log("dorva still held after the time limit");
                return false;
            }
            const std::error_code error = Remove(client);
            if (!error || error == std::errc::no_such_file_or_directory) return true;
            if (Permanent(error)) {
                run_.log("cannot delete dorva: " + error.message());
                return false;
            }
            run_.pauseBetweenAttempts();
        }
    }

    const UpdaterRun& run_;
    DbStore store_;
};

}  // namespace

UpdaterOutcome RunUpdater(const UpdaterRun& run) {
    return Run(run).Main();
}

}  // namespace dorva
