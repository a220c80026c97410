/*
 * Parses the tracker's command line into one of its commands: help, keygen, sign, add-user or
 * export. For anything else it parses the serve options. The first argument picks the command, and
 * each parser checks its own arguments, throwing UsageError with a message that names the option
 * and the rejected text. Numbers pass through AllDigits before std::stoll, so the conversion only
 * ever sees one to twelve plain digits. User names, administrator names and the bot name are
 * converted from UTF-8 to Windows-1250 as they are read.
 */
#include "tracker/main/tracker_options.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>

#include "foundations/windows1250.h"
#include "tracker/protocol/game_archive.h"

namespace dorva::tracker {

// main prints this text for --help and after every usage error.
const char* const kTrackerUsage =
    "usage: tracker [--listen HOST:PORT] [--db PATH] [--package PATH] [--newest-version N]\n"
    "               [--min-version N] [--admins NAME,...] [--programs FILE] [--max-connections N]\n"
    "               [--max-connections-per-address N] [--trusted-proxy ADDRESS,...]\n"
    "               [--password-queue N] [--guest-rate BURST/PER_MINUTE] [--game-rate B/M]\n"
    "               [--game-rate-session B/M] [--message-rate B/M] [--message-rate-session B/M]\n"
    "               [--chat-rate B/M] [--chat-rate-session B/M]\n"
    "               [--guest-session-minutes N] [--guest-retention-days N]\n"
    "               [--bots N] [--bot-name NAME] [--bot-games N]\n"
    "       tracker keygen KEYFILE\n"
    "       tracker sign KEYFILE PACKAGE\n"
    "       tracker add-user NAME [--db PATH]   (the password from the terminal or standard input)\n"
    "       tracker export --game GAME-BOARD [--db PATH]\n"
    "       tracker export --since YYYY-MM-DD --out FOLDER [--db PATH]\n";

namespace {

// The twelve-digit cap keeps std::stoll far inside long long. Requiring digits only rejects signs,
// spaces and empty text.
bool AllDigits(const std::string& text) {
    return !text.empty() && text.size() <= 12 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

long long ParseCount(const std::string& option, const std::string& text, long long low, long long high) {
    // Both bounds are inclusive.
    if (!AllDigits(text) || std::stoll(text) < low || std::stoll(text) > high) {
        throw UsageError(option + " wants a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return std::stoll(text);
}

// "BURST/PER_MINUTE", or "0" for no limit.
Rate ParseRate(const std::string& option, const std::string& text) {
    // "0" gives a default-constructed Rate, which the format comment calls no limit.
    if (text == "0") return {};
    const auto slash = text.find('/');
    if (slash == std::string::npos)
        throw UsageError(option + " wants BURST/PER_MINUTE or 0, not \"" + text + "\"");
    // Burst and per-minute values each range from 1 to 1000000: "5/20" gives Rate{5, 20}, while
    // "0/20" and "5/" are rejected.
    return Rate{static_cast<double>(ParseCount(option, text.substr(0, slash), 1, 1000000)),
                static_cast<double>(ParseCount(option, text.substr(slash + 1), 1, 1000000))};
}

void ParseListen(const std::string& text, ServeOptions& options) {
    // Splitting at the last colon lets "[::1]:8080" keep its IPv6 host. A colon at the start would
    // leave an empty host, so it is rejected.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen wants HOST:PORT, not \"" + text + "\"");
    std::string host = text.substr(0, colon);
    // Brackets are stripped, so "[::1]" becomes "::1". The size test leaves "[]" as it is.
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    options.host = host;
    // Port 0 is accepted.
    options.port = static_cast<unsigned short>(ParseCount("--listen", text.substr(colon + 1), 0, 65535));
}

// "127.0.0.1,::1" → each address in the text a connection's peer shows.
std::vector<std::string> ParseAddresses(const std::string& text) {
    std::vector<std::string> addresses;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        const std::string piece = text.substr(start, comma - start);
        unsigned char bytes[16];
        char canonical[INET6_ADDRSTRLEN];
        // A colon anywhere in the piece makes it parse as IPv6.
        const int family = piece.find(':') == std::string::npos ? AF_INET : AF_INET6;
        // The round trip through inet_ntop stores the canonical form: "0:0:0:0:0:0:0:1" is kept as
        // "::1".
        if (::inet_pton(family, piece.c_str(), bytes) != 1 ||
            ::inet_ntop(family, bytes, canonical, sizeof canonical) == nullptr)
            throw UsageError("--trusted-proxy wants IP addresses, not \"" + piece + "\"");
        addresses.emplace_back(canonical);
        start = comma + 1;
    }
    return addresses;
}

std::vector<std::string> ParseNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        // Empty pieces are skipped, so "a,,b" gives two names and an empty text gives none. That
        // is why --admins alone may take an empty value.
        if (comma > start) names.push_back(Utf8ToCp1250(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return names;
}

// Numbered when there are several ("Počítač 12"), the name still fits the
// longest game name; the brackets of tags cannot be in any name.
std::string ParseBotName(const std::string& text) {
    const std::string name = Utf8ToCp1250(text);
    // The length is counted in Windows-1250 bytes after conversion. Empty or all-space names fail
    // find_first_not_of.
    if (name.size() > 17 || name.find_first_of("<>") != std::string::npos ||
        name.find_first_not_of(' ') == std::string::npos)
        throw UsageError("--bot-name wants 1 to 17 characters without < and >, not \"" + text + "\"");
    return name;
}

ServeOptions ParseServe(const std::vector<std::string>& args) {
    ServeOptions options;
    // Each option maps to a setter that writes into options by reference. Setters run in
    // command-line order, so a repeated option keeps its last value.
    const std::map<std::string, std::function<void(const std::string&)>> setters = {
        {"--listen", [&](const std::string& v) { ParseListen(v, options); }},
        {"--db", [&](const std::string& v) { options.database = v; }},
        {"--package", [&](const std::string& v) { options.package = v; }},
        {"--programs", [&](const std::string& v) { options.programs = v; }},
        {"--newest-version", [&](const std::string& v) { options.newestVersion = ParseVersionNumber(v); }},
        {"--min-version", [&](const std::string& v) { options.minVersion = ParseVersionNumber(v); }},
        {"--admins", [&](const std::string& v) { options.admins = ParseNames(v); }},
        {"--max-connections",
         [&](const std::string& v) {
             options.maxConnections = ParseCount("--max-connections", v, 1, 1000000);
         }},
        {"--max-connections-per-address",
         [&](const std::string& v) {
             options.maxConnectionsPerAddress = ParseCount("--max-connections-per-address", v, 1, 1000000);
         }},
        {"--trusted-proxy", [&](const std::string& v) { options.trustedProxies = ParseAddresses(v); }},
        {"--password-queue",
         [&](const std::string& v) { options.passwordQueue = ParseCount("--password-queue", v, 1, 100000); }},
        {"--guest-rate", [&](const std::string& v) { options.guestRate = ParseRate("--guest-rate", v); }},
        {"--game-rate", [&](const std::string& v) { options.gameRate = ParseRate("--game-rate", v); }},
        {"--game-rate-session",
         [&](const std::string& v) { options.gameRateSession = ParseRate("--game-rate-session", v); }},
        {"--message-rate",
         [&](const std::string& v) { options.messageRate = ParseRate("--message-rate", v); }},
        {"--message-rate-session",
         [&](const std::string& v) { options.messageRateSession = ParseRate("--message-rate-session", v); }},
        {"--chat-rate", [&](const std::string& v) { options.chatRate = ParseRate("--chat-rate", v); }},
        {"--chat-rate-session",
         [&](const std::string& v) { options.chatRateSession = ParseRate("--chat-rate-session", v); }},
        {"--guest-session-minutes",
         [&](const std::string& v) {
             options.guestSessionMinutes =
                 static_cast<int>(ParseCount("--guest-session-minutes", v, 1, 1440));
         }},
        {"--guest-retention-days",
         [&](const std::string& v) {
             options.guestRetentionDays = static_cast<int>(ParseCount("--guest-retention-days", v, 0, 36500));
         }},
        {"--bots",
         [&](const std::string& v) {
             // At most 20 bots.
             options.bots.count = static_cast<int>(ParseCount("--bots", v, 0, 20));
         }},
        {"--bot-name", [&](const std::string& v) { options.bots.name = ParseBotName(v); }},
        {"--bot-games",
         [&](const std::string& v) {
             options.bots.games = static_cast<int>(ParseCount("--bot-games", v, 1, 10));
         }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // "--db=x" splits at the first "=", so a value may itself contain "=".
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const auto setter = setters.find(name);
        // The message quotes the argument as typed, including any "=value".
        if (setter == setters.end()) throw UsageError("unknown argument \"" + args[i] + "\"");
        if (!value) {
            if (i + 1 == args.size()) throw UsageError(name + " wants a value");
            // Without "=", the next argument is taken as the value even if it starts with "--".
            value = args[++i];
        }
        // An empty value is allowed only for --admins, where it clears the list.
        if (value->empty() && name != "--admins") throw UsageError(name + " wants a value");
        setter->second(*value);
    }
    return options;
}

AddUserCommand ParseAddUser(const std::vector<std::string>& args) {
    AddUserCommand command;
    std::vector<std::string> names;
    // Scanning starts at 1 to skip the "add-user" word itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // "--db" with no following value, or an empty one, falls through to the "-" branch and is
        // reported as an unknown argument.
        if (args[i] == "--db" && i + 1 < args.size() && !args[i + 1].empty()) {
            command.database = args[++i];
        } else if (args[i].starts_with("--db=") && args[i].size() > 5) {
            command.database = args[i].substr(5);
        } else if (args[i].starts_with("-")) {
            throw UsageError("add-user: unknown argument \"" + args[i] + "\"");
        } else {
            names.push_back(args[i]);
        }
    }
    // Exactly one non-option argument is required.
    if (names.size() != 1) throw UsageError("add-user wants one NAME");
    command.name = Utf8ToCp1250(names[0]);
    return command;
}

long long ParseDay(const std::string& text) {
    // The text must be ten characters in the form NNNN-NN-NN, all digits apart from the two
    // dashes.
    const bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        AllDigits(text.substr(0, 4)) && AllDigits(text.substr(5, 2)) &&
                        AllDigits(text.substr(8, 2));
    const long long month = shaped ? std::stoll(text.substr(5, 2)) : 0;
    const long long day = shaped ? std::stoll(text.substr(8, 2)) : 0;
    // Only the month range 1 to 12 and the day range 1 to 31 are checked.
    if (!shaped || month < 1 || month > 12 || day < 1 || day > 31)
        throw UsageError("--since wants a day like 2026-12-01, not \"" + text + "\"");
    // "2026-12-01" gives 20261201, so days compare in order as plain numbers.
    return std::stoll(text.substr(0, 4)) * 10000 + month * 100 + day;
}

ExportCommand ParseExport(const std::vector<std::string>& args) {
    ExportCommand command;
    bool since = false;
    // Every export option takes the next argument as its value, so the index moves on by two per
    // option.
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A missing or empty value stops parsing at once.
        if (i + 1 == args.size() || args[i + 1].empty())
            throw UsageError("export: " + args[i] + " wants a value");
        const std::string& value = args[i + 1];
        if (args[i] == "--db") {
            command.database = value;
        } else if (args[i] == "--game") {
            // ParseArchiveId gives an empty optional for text it cannot read.
            command.game = ParseArchiveId(value);
            if (!command.game) throw UsageError("--game wants GAME-BOARD like 12-3, not \"" + value + "\"");
        } else if (args[i] == "--since") {
            command.sinceDay = ParseDay(value);
            since = true;
        } else if (args[i] == "--out") {
            command.folder = value;
        } else {
            throw UsageError("export: unknown argument \"" + args[i] + "\"");
        }
        ++i;
    }
    // Exactly one of --game and --since is allowed; the has_value() == since test catches both
    // given and neither given. --since needs --out, and --game refuses it.
    if (command.game.has_value() == since || (since && command.folder.empty()) ||
        (command.game && !command.folder.empty()))
        throw UsageError("export wants either --game GAME-BOARD or --since DAY --out FOLDER");
    return command;
}

}  // namespace

long long ParseVersionNumber(const std::string& text) {
    // A plain number is taken as it stands, such as "200040003".
    if (AllDigits(text)) return std::stoll(text);
    long long number = 0;
    std::size_t start = 0;
    // Three dot-separated parts of up to four digits each are packed in base 10000: "2.4.3" gives
    // (2 × 10000 + 4) × 10000 + 3 = 200040003.
    for (int part = 0; part < 3; ++part) {
        const auto dot = part < 2 ? text.find('.', start) : text.size();
        // A missing dot gives an empty piece, which fails the check below.
        const std::string piece = dot == std::string::npos ? std::string() : text.substr(start, dot - start);
        if (!AllDigits(piece) || piece.size() > 4) {
            throw UsageError("a version is a number like 200040003 or 2.4.3, not \"" + text + "\"");
        }
        number = number * 10000 + std::stoll(piece);
        start = dot + 1;
    }
    return number;
}

TrackerCommand ParseTrackerCommand(const std::vector<std::string>& args) {
    // Help is recognised only as the first argument.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return HelpCommand{};
    if (!args.empty() && args[0] == "keygen") {
        if (args.size() != 2 || args[1].empty()) throw UsageError("keygen wants one KEYFILE");
        return KeygenCommand{args[1]};
    }
    if (!args.empty() && args[0] == "sign") {
        if (args.size() != 3 || args[1].empty() || args[2].empty())
            throw UsageError("sign wants KEYFILE PACKAGE");
        return SignCommand{args[1], args[2]};
    }
    if (!args.empty() && args[0] == "add-user") return ParseAddUser(args);
    if (!args.empty() && args[0] == "export") return ParseExport(args);
    // Anything else, including no arguments at all, parses as serve options, so an unknown first
    // word is reported as an unknown argument.
    return ParseServe(args);
}

}  // namespace dorva::tracker
