/*
 * Runs the close steps in a fixed order through a Runner that shields each call and records the
 * name of any step or question that throws. A yes from updateMode ends the sequence right after
 * endProgram. A yes from restartUnderWay ends it before departure, hiding and tray clean-up.
 */
#include "lobby/widgets/close_sequence.h"

#include <exception>

namespace dorva {

namespace {

class Runner {
public:
    void Do(const char* name, const std::function<void()>& step) {
        if (!step) return;
        // Only std::exception and its subclasses are caught; any other thrown type leaves
        // RunCloseSequence.
        try {
            step();
        } catch (const std::exception&) {
            failed.emplace_back(name);
        }
    }
    bool Ask(const char* name, const std::function<bool()>& question) {
        if (!question) return false;
        try {
            return question();
        } catch (const std::exception&) {
            failed.emplace_back(name);
            return false;
        }
    }

    std::vector<std::string> failed;
};

}  // namespace

std::vector<std::string> RunCloseSequence(const CloseSteps& steps) {
    Runner run;
    run.Do("saveUserDirectory", steps.saveUserDirectory);
    run.Do("closeUpdateWindow", steps.closeUpdateWindow);
    // Geometry is saved only when windowIsNormal answers yes.
    if (run.Ask("windowIsNormal", steps.windowIsNormal)) run.Do("saveGeometry", steps.saveGeometry);
    if (run.Ask("updateMode", steps.updateMode)) {
        run.Do("endProgram", steps.endProgram);
        return run.failed;
    }
    run.Do("resetTaskQueue", steps.resetTaskQueue);
    run.Do("clearWindowHandle", steps.clearWindowHandle);
    run.Do("releaseInstance", steps.releaseInstance);
    if (run.Ask("restartUnderWay", steps.restartUnderWay)) return run.failed;
    run.Do("departure", steps.departure);
    run.Do("hideWindow", steps.hideWindow);
    run.Do("clearTray", steps.clearTray);
    return run.failed;
}

}  // namespace dorva
