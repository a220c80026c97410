#include "app/process_control.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include "foundations/helpers.h"
#include "platform/start_window.h"

namespace dorva {

ProcessControl::ProcessControl(const std::string& programFolder, std::function<void()> endProgram,
                               std::function<void()> showRequested)
    : folder_(QString::fromStdString(programFolder)), instance_(folder_), endProgram_(std::move(endProgram)) {
    QObject::connect(&instance_, &SingleInstance::ShowRequested, &instance_,
                     [show = std::move(showRequested)] {
                         if (show) show();
                     });
}

bool ProcessControl::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                  StartWindow window) {
    // Only programs of our own folder, by their bare name: the folder is where
    // the client and the updater live together.
    QStringList list;
    for (const std::string& argument : arguments) list << QString::fromStdString(argument);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString variable = QString::fromLatin1(kStartStateVariable);
    environment.remove(variable);
    // The updater has no window; only the client applies its start state.
    if (window == StartWindow::Minimised) environment.insert(variable, QString::fromLatin1(kStartMinimised));

    QProcess process;
    process.setProgram(QString::fromStdString(PathJoin(folder_.toStdString(), program)));
    process.setArguments(list);
    process.setWorkingDirectory(folder_);
    process.setProcessEnvironment(environment);
    return process.startDetached();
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

void ProcessControl::HoldInstance() {
    // A copy that answers keeps its socket; only one left behind is taken over.
    if (!instance_.AskRunningCopy()) instance_.Listen();
}

void ProcessControl::ReleaseInstance() {
    instance_.Release();
}

}  // namespace dorva
