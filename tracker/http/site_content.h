#pragma once
// The files the server hands out besides the game records: the update
// package with its detached signature, and the maker's program list. They are
// read once at start, so a reply never waits for the disk and the package and
// its signature always belong together.

#include <memory>
#include <optional>
#include <string>

namespace dorva::tracker {

class GameArchive;

struct UpdatePackage {
    std::shared_ptr<const std::string> bytes;
    std::string signatureHex;  // Ed25519, 128 hex digits
};

struct SiteContent {
    std::optional<UpdatePackage> package;
    std::optional<std::string> programs;  // the program list record, Windows-1250
    GameArchive* archive = nullptr;       // the finished games under "/games/"; none: 404
};

// Reads the package at `path` and its signature at `path` + ".sig". Throws
// std::runtime_error naming the file when either cannot be read or the
// signature is not 128 hex digits (surrounding white space is ignored).
UpdatePackage LoadPackage(const std::string& path);

// Reads the program list file; throws std::runtime_error when it cannot.
std::string LoadPrograms(const std::string& path);

}  // namespace dorva::tracker
