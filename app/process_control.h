#pragma once
// Starting programs of the program folder, ending this one, and the
// single-instance knock on the local socket.

#include <QString>
#include <functional>

#include "platform/single_instance.h"
#include "serverlink/ports/process_port.h"

namespace dorva {

class ProcessControl final : public ProcessPort {
public:
    // `endProgram` ends the program once the current handler has returned;
    // `showRequested` runs when a later copy knocks.
    ProcessControl(const std::string& programFolder, std::function<void()> endProgram,
                   std::function<void()> showRequested);

    // A minimised start is named to the started program in DORVA_START_STATE
    // (platform/start_window.h); the others name none.
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      StartWindow window) override;
    void EndProgram() override;
    // Knocks at a running copy; when none answers, this copy starts
    // answering later ones.
    bool AnotherCopyRunning() override;
    void HoldInstance() override;
    void ReleaseInstance() override;

    bool Ended() const { return ended_; }

private:
    QString folder_;
    SingleInstance instance_;
    std::function<void()> endProgram_;
    bool ended_ = false;
};

}  // namespace dorva
