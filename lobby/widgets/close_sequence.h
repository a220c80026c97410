#pragma once
// What closing the main window does, in order. Every step runs even when the
// one before it failed: a broken user directory must not keep the server
// from hearing "ODCHOD", nor a failed geometry write keep "TWND" pointing at
// a window that is gone.

#include <functional>
#include <string>
#include <vector>

namespace dorva {

struct CloseSteps {
    std::function<void()> saveUserDirectory;
    std::function<void()> closeUpdateWindow;
    std::function<bool()> windowIsNormal;
    std::function<void()> saveGeometry;
    std::function<bool()> updateMode;
    std::function<void()> endProgram;
    std::function<void()> resetTaskQueue;
    std::function<void()> clearWindowHandle;  // "TWND" = 0
    // With "TWND": a copy started from now on runs, also while this one
    // still waits for the answer to "ODCHOD".
    std::function<void()> releaseInstance;
    std::function<bool()> restartUnderWay;
    // Sets ShuttingDown and queues "ODCHOD" as the only task.
    std::function<void()> departure;
    std::function<void()> hideWindow;
    std::function<void()> clearTray;
};

// Runs the steps; a step that is empty or throws is passed over. A question
// that throws counts as "no". Returns the names of the steps that failed, for
// the tests.
std::vector<std::string> RunCloseSequence(const CloseSteps& steps);

}  // namespace dorva
