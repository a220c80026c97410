#include "app/process_control.h"

#include <QProcess>
#include <QStringList>

#include "foundations/helpers.h"

namespace dorva {

ProcessControl::ProcessControl(const std::string& programFolder, std::function<void()> endProgram,
                               std::function<void()> showRequested)
    : folder_(QString::fromStdString(programFolder)), instance_(folder_), endProgram_(std::move(endProgram)) {
    QObject::connect(&instance_, &SingleInstance::showRequested, &instance_,
                     [show = std::move(showRequested)] {
                         if (show) show();
                     });
}

void ProcessControl::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                  StartWindow) {
    // Only programs of our own folder, by their bare name: the folder is where
    // the client and the updater live together.
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    const QString path = QString::fromStdString(PathJoin(folder_.toStdString(), program));
    QProcess::startDetached(path, list, folder_);
}

void ProcessControl::EndProgram() {
    if (ended_) return;
    ended_ = true;
    if (endProgram_) endProgram_();
}

bool ProcessControl::AnotherCopyRunning() {
    if (instance_.AskRunningCopy()) return true;
    instance_.Listen();
    return false;
}

}  // namespace dorva
