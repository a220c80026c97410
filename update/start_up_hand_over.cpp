#include "update/start_up_hand_over.h"

#include <filesystem>
#include <system_error>

#include "foundations/helpers.h"
#include "foundations/protocol.h"
#include "updater/package_check.h"

namespace dorva {

namespace {

namespace fs = std::filesystem;

// Every step of the clean-up may fail on its own (a file in use, a folder
// the user cannot write); the next one is taken regardless.
void RemoveQuietly(const std::string& path) {
    std::error_code ignored;
    fs::remove(path, ignored);
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

}  // namespace

bool RunStartUpHandOver(const HandOverSetup& setup) {
    const auto file = [&](std::string_view name) { return PathJoin(setup.programFolder, name); };
    RemoveQuietly(file(handover::kPackage));
    RemoveQuietly(file(handover::kServedName));
    RemoveQuietly(file(handover::kBackup));
    if (FileExists(file(handover::kNewUpdater))) {
        RemoveQuietly(file(handover::kUpdaterProgram));
        (void)Rename(file(handover::kNewUpdater), file(handover::kUpdaterProgram));
    }

    const std::string download = file(handover::kDownload);
    if (!FileExists(download)) return false;
    const PackageCheck check =
        VerifyPackage(download, file(handover::kRecord), setup.store, setup.publicKeyHex);
    if (check.verdict == PackageVerdict::kIncomplete) return false;
    if (check.verdict == PackageVerdict::kUnsigned) {
        // Never to be run: the next announced version downloads afresh.
        RemoveQuietly(download);
        if (setup.showError)
            setup.showError(QStringLiteral("Stažená aktualizace neprošla kontrolou podpisu, byla smazána."));
        return false;
    }
    // A folder the user cannot write keeps the download where it is: handing
    // it over would only bring the updater back here at every start.
    const std::string package = file(handover::kPackage);
    if (!Rename(download, package)) {
        if (setup.showError)
            setup.showError(
                QStringLiteral("Aktualizaci nelze nainstalovat, do složky programu nelze zapisovat."));
        return false;
    }
    if (!setup.process.StartProgram(std::string(handover::kUpdaterProgram),
                                    {std::string(handover::kModeArgument)}, StartWindow::Hidden)) {
        // Without the updater this copy goes on; the next start tries again.
        (void)Rename(package, download);
        if (setup.showError)
            setup.showError(
                QStringLiteral("Aktualizaci nelze nainstalovat, instalační program se nespustil."));
        return false;
    }
    return true;
}

}  // namespace dorva
