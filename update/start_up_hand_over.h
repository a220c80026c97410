#pragma once
// What every normal start does with the files an update leaves in the
// program folder: it clears away a finished update, puts a new updater in
// place, and hands a complete, verified download to the updater.

#include <QString>
#include <functional>
#include <string>

#include "foundations/db_file.h"
#include "serverlink/ports/process_port.h"

namespace dorva {

struct HandOverSetup {
    std::string programFolder;
    std::string publicKeyHex;  // verifies the package; empty: nothing is handed over
    // Reads the download's record ("update.dat") the way the settings are read.
    DbStore& store;
    ProcessPort& process;
    // Where the user reads why a download was thrown away.
    std::function<void(const QString&)> showError;
};

// True when the updater now has the package and this copy must end; false
// for a normal start. A download of the wrong size stays for the next
// download to replace; one whose signature does not check is deleted.
bool RunStartUpHandOver(const HandOverSetup& setup);

}  // namespace dorva
