#include "tests/updater/updater_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "foundations/files.h"

extern char** environ;

namespace dorva::test {

std::string UpdaterProgramPath() {
    // DORVA_UPDATER_PATH is a macro that the build defines with the path of the built updater.
    return DORVA_UPDATER_PATH;
}

std::string StandInClient(const std::string& markerFolder) {
    return "#!/bin/sh\necho \"dorva $* in $(pwd)\" >> \"" + markerFolder + "/started\"\n";
}

std::string StandInPackage() {
    // The line records whether "dorva" exists in the working folder at the moment the package
    // starts, which shows whether the client was removed before the package ran.
    return "#!/bin/sh\nif [ -e dorva ]; then c=present; else c=gone; fi\n"
           "echo \"package $* dorva $c in $(pwd)\" >> \"$(dirname \"$0\")/started\"\n";
}

void PutUpdater(const ProgramFolder& folder) {
    // A true result from CopyFile means failure, and it is turned into an exception that stops the
    // test.
    if (CopyFile(UpdaterProgramPath(), folder.File("updater")))
        throw std::runtime_error("cannot copy the updater");
}

int RunToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             std::string* errors) {
    // The child runs in this separate folder, and its error file lives here too, so the updater
    // cannot count on its working folder being the program folder.
    TempDir elsewhere;
    const std::string errorFile = elsewhere.File("errors");
    // Entries from environment come first, and each inherited variable with a matching name is
    // skipped; for example, PATH=/x replaces the test's PATH instead of appearing twice.
    std::vector<std::string> variables = environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view name(*entry, std::strcspn(*entry, "="));
        const bool replaced =
            std::any_of(environment.begin(), environment.end(), [name](const std::string& v) {
                // '=' must follow the name directly, so an entry HOMEDIR=... does not replace
                // HOME.
                return v.size() > name.size() && v.compare(0, name.size(), name) == 0 &&
                       v[name.size()] == '=';
            });
        if (!replaced) variables.emplace_back(*entry);
    }
    // envp and argv point into variables and args, so those vectors must stay alive and unchanged
    // until posix_spawn has run.
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = command;
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, elsewhere.Path().c_str());
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t child = 0;
    // posix_spawn returns its error number rather than setting errno, hence strerror(error).
    const int error = posix_spawn(&child, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
    int status = 0;
    // The call repeats when a signal interrupts waitpid, so status always describes the child's
    // real end.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (errors != nullptr) *errors = TempDir::Read(errorFile);
    // A child ended by a signal reports 128 plus the signal number, as shells do; SIGKILL (9)
    // gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int RunUpdaterIn(const ProgramFolder& folder, const std::vector<std::string>& arguments,
                 const std::string& publicKeyHex, std::string* errors,
                 const std::vector<std::string>& launcher) {
    if (!folder.Exists("updater")) PutUpdater(folder);
    std::vector<std::string> command = launcher;
    command.push_back(folder.File("updater"));
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Only DORVA_UPDATE_PUBKEY is laid over the inherited environment; an empty publicKeyHex still
    // sets it, to an empty value.
    return RunToEnd(command, {"DORVA_UPDATE_PUBKEY=" + publicKeyHex}, errors);
}

std::vector<std::string> WaitForStarts(const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string text;
    // The started program runs on its own after the updater has ended.
    while ((text = TempDir::Read(folder + "/started")).empty() || text.back() != '\n') {
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace dorva::test
