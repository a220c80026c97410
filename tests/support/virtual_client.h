#pragma once
// The options of a Client that runs on virtual time with a scripted HTTP
// transfer, in a program folder of its own: nothing it does leaves the
// process, and its server address is never reached.

#include <functional>
#include <utility>

#include "app/client.h"
#include "tests/support/manual_scheduler.h"
#include "tests/support/scripted_transfer.h"
#include "tests/support/temp_dir.h"

namespace dorva::test {

inline ClientOptions VirtualClientOptions(
    const TempDir& folder, ManualScheduler& time, ScriptedTransfer& transfer,
    std::function<void()> endProgram = [] {}) {
    ClientOptions options;
    options.programFolder = folder.Path();
    options.serverUrl = "http://127.0.0.1:9/tracker.php";
    options.endProgram = std::move(endProgram);
    options.timers = &time;
    options.transfer = &transfer;
    return options;
}

}  // namespace dorva::test
