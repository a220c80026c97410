#pragma once
// Starting programs and ending this one.

#include <string>
#include <vector>

namespace dorva {

enum class StartWindow { Normal, Minimised, Hidden };

class ProcessPort {
public:
    virtual ~ProcessPort() = default;
    // Starts an executable of the program folder ("dorva", "updater")
    // detached, with the folder as its current folder. False when it could
    // not be started; callers with nothing better to do ignore that.
    virtual bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              StartWindow window) = 0;
    // Ends the program once the current handler has returned. The caller
    // does nothing more after it.
    virtual void EndProgram() = 0;
    // A copy of the client already runs in this folder: it has now been asked
    // to show its window, and this copy must end.
    virtual bool AnotherCopyRunning() = 0;
    // The update-mode copy holds the instance without giving way: its
    // download must go on even beside a running copy (which has then been
    // asked to show itself), and a normal start during the download finds
    // this copy.
    virtual void HoldInstance() = 0;
    // Lets go of the instance, so that a copy started from now on runs. The
    // closing copy does so before it says goodbye to the server, a restarting
    // copy before it starts its successor.
    virtual void ReleaseInstance() = 0;
};

}  // namespace dorva
