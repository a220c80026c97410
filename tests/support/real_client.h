#pragma once
// A real client (Qt's timers and HTTP transfer) for integration tests: its
// options in a program folder of its own, talking to a tracker of the test.

#include <functional>
#include <memory>

#include "app/client.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tracker_process.h"

namespace dorva::test {

inline ClientOptions RealClientOptions(
    const TrackerProcess& tracker, const TempDir& folder, std::function<void()> endProgram = [] {}) {
    ClientOptions options;
    options.programFolder = folder.Path();
    options.serverUrl = tracker.BaseUrl() + "/tracker.php";
    options.endProgram = std::move(endProgram);
    return options;
}

// The server has accepted the client: it has a user name.
inline bool Entered(Client& client) {
    return !client.Session().GetUserName().empty();
}

}  // namespace dorva::test
