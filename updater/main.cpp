// updater: installs a downloaded, verified update of dorva, or restarts dorva
// in update mode. It works in its own folder, the program folder, wherever it
// is started from.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "foundations/clock.h"
#include "updater/program_start.h"
#include "updater/updater_run.h"

namespace {

// The key built in, replaced by the environment for tests and local runs.
std::string UpdatePublicKey() {
    const char* value = std::getenv("DORVA_UPDATE_PUBKEY");
    return value != nullptr && *value != '\0' ? value : DORVA_UPDATE_PUBKEY_DEFAULT;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dorva;
    std::string folder = ExecutableFolder();
    if (folder.empty()) folder = ".";
    if (::chdir(folder.c_str()) != 0) {
        // The programs it starts are given their folder anyway.
    }

    SecondsClock clock;
    UpdaterRun run;
    run.folder = folder;
    run.arguments.assign(argv + 1, argv + argc);
    run.publicKeyHex = UpdatePublicKey();
    run.clockSeconds = [&clock] { return clock.ClockSeconds(); };
    // Short enough that a client which has just ended is replaced at once,
    // long enough not to spin a core for three minutes.
    run.pauseBetweenAttempts = [] { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
    run.deletionLimitSeconds = 180;
    run.start = [&folder](const std::string& program, const std::vector<std::string>& arguments) {
        return StartDetached(program, arguments, folder);
    };
    run.log = [](const std::string& line) { std::cerr << "updater: " << line << std::endl; };
    RunUpdater(run);
    return 0;
}
