#pragma once
// The tracker's command line: serve (the default), "keygen", "sign" and
// "add-user".

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tracker/bot/bot_players.h"
#include "tracker/protocol/service_config.h"

namespace dorva::tracker {

struct ServeOptions {
    std::string host = "127.0.0.1";
    unsigned short port = 8080;
    std::string database = "tracker.db";
    std::string package;          // empty: no update package
    std::string programs;         // empty: no program list
    long long newestVersion = 0;  // in the form of the client's VersionNumber
    long long minVersion = 0;
    std::vector<std::string> admins;  // Windows-1250
    std::size_t maxConnections = 10000;
    std::size_t maxConnectionsPerAddress = 64;  // see HttpServerOptions
    std::vector<std::string> trustedProxies;    // addresses in their canonical text
    // What keeps one host from wearing the service down; see ServiceConfig
    // for the defaults and why.
    std::size_t passwordQueue = ServiceConfig{}.passwordQueue;
    Rate guestRate = ServiceConfig{}.newGuestsPerAddress;
    Rate gameRate = ServiceConfig{}.gamesPerAddress;
    Rate gameRateSession = ServiceConfig{}.gamesPerSession;
    Rate messageRate = ServiceConfig{}.messagesPerAddress;
    Rate messageRateSession = ServiceConfig{}.messagesPerSession;
    Rate chatRate = ServiceConfig{}.chatPerAddress;
    Rate chatRateSession = ServiceConfig{}.chatPerSession;
    int guestSessionMinutes = static_cast<int>(ServiceConfig{}.guestSessionSeconds / 60);
    int guestRetentionDays = ServiceConfig{}.guestRetentionDays;
    bot::BotOptions bots;  // the computer players
};

struct KeygenCommand {
    std::string keyFile;
};

struct SignCommand {
    std::string keyFile;
    std::string package;
};

// Registers a user from the command line: the only way to register a name
// that "--admins" lists.
struct AddUserCommand {
    std::string name;  // Windows-1250
    std::string database = ServeOptions{}.database;
};

// Finished games as position files: one game ("--game 12-3") to standard
// output, or every game finished on or after a day ("--since 2026-12-01")
// into a folder ("--out FOLDER").
struct ExportCommand {
    std::string database = ServeOptions{}.database;
    std::optional<std::pair<long long, long long>> game;  // game and board
    long long sinceDay = 0;                               // 20261201
    std::string folder;
};

struct HelpCommand {};

using TrackerCommand =
    std::variant<ServeOptions, KeygenCommand, SignCommand, AddUserCommand, ExportCommand, HelpCommand>;

// Thrown for a command line that cannot be obeyed; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

extern const char* const kTrackerUsage;

// `args` without the program name. Throws UsageError.
TrackerCommand ParseTrackerCommand(const std::vector<std::string>& args);

// "200040003" or "2.4.3" → 200040003; throws UsageError for anything else.
long long ParseVersionNumber(const std::string& text);

}  // namespace dorva::tracker
