#pragma once
// The real `updater` program run in a program folder of a test: copied into
// the folder (it works in its own folder), started from another folder with
// the public key in its environment, and waited for. Stand-in programs
// record their start in the folder's file "started".

#include <string>
#include <vector>

#include "tests/updater/program_folder.h"

namespace dorva::test {

// The path of the `updater` program of this build.
std::string UpdaterProgramPath();

// A stand-in "dorva": one line "dorva ARGUMENTS in FOLDER" in the file
// "started" of `markerFolder` (default: its own folder).
std::string StandInClient(const std::string& markerFolder = "$(dirname \"$0\")");
// A stand-in package: one line "package ARGUMENTS dorva present|gone in FOLDER".
std::string StandInPackage();

// Runs `command` (a path and its arguments) from a folder of its own with
// `environment` ("NAME=value") over the test's, and returns its exit status
// once it has ended. Its standard error goes to `errors`.
int RunToEnd(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
             std::string* errors = nullptr);

// Copies the updater into the folder.
void PutUpdater(const ProgramFolder& folder);

// Copies the updater into the folder unless it is there, runs it with `arguments` and
// DORVA_UPDATE_PUBKEY = `publicKeyHex`, and returns its exit status once it
// has ended. Its standard error goes to `errors`. `launcher` goes in front
// of the command (such as a program that drops privileges).
int RunUpdaterIn(const ProgramFolder& folder, const std::vector<std::string>& arguments,
                 const std::string& publicKeyHex, std::string* errors = nullptr,
                 const std::vector<std::string>& launcher = {});

// The lines of the file "started" in `folder` once the first has come (up
// to 10 s); the lines so far when none comes.
std::vector<std::string> WaitForStarts(const std::string& folder);

inline std::vector<std::string> WaitForStarts(const ProgramFolder& folder) {
    return WaitForStarts(folder.Path());
}

}  // namespace dorva::test
