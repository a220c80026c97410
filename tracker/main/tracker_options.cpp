#include "tracker/main/tracker_options.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>

#include "foundations/windows1250.h"

namespace dorva::tracker {

const char* const kTrackerUsage =
    "usage: tracker [--listen HOST:PORT] [--db PATH] [--package PATH] [--newest-version N]\n"
    "               [--min-version N] [--admins NAME,...] [--programs FILE] [--max-connections N]\n"
    "               [--bots N] [--bot-name NAME] [--bot-games N]\n"
    "       tracker keygen KEYFILE\n"
    "       tracker sign KEYFILE PACKAGE\n"
    "       tracker add-user NAME [--db PATH]   (the password from the terminal or standard input)\n";

namespace {

bool AllDigits(const std::string& text) {
    return !text.empty() && text.size() <= 12 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

long long ParseCount(const std::string& option, const std::string& text, long long low, long long high) {
    if (!AllDigits(text) || std::stoll(text) < low || std::stoll(text) > high) {
        throw UsageError(option + " wants a number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not \"" + text + "\"");
    }
    return std::stoll(text);
}

void ParseListen(const std::string& text, ServeOptions& options) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        throw UsageError("--listen wants HOST:PORT, not \"" + text + "\"");
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    options.host = host;
    options.port = static_cast<unsigned short>(ParseCount("--listen", text.substr(colon + 1), 0, 65535));
}

std::vector<std::string> ParseNames(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        if (comma > start) names.push_back(Utf8ToCp1250(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return names;
}

// Numbered when there are several ("Počítač 12"), the name still fits the
// longest game name; the brackets of tags cannot be in any name.
std::string ParseBotName(const std::string& text) {
    const std::string name = Utf8ToCp1250(text);
    if (name.size() > 17 || name.find_first_of("<>") != std::string::npos ||
        name.find_first_not_of(' ') == std::string::npos)
        throw UsageError("--bot-name wants 1 to 17 characters without < and >, not \"" + text + "\"");
    return name;
}

ServeOptions ParseServe(const std::vector<std::string>& args) {
    ServeOptions options;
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
        {"--bots",
         [&](const std::string& v) {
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
        if (const auto equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        const auto setter = setters.find(name);
        if (setter == setters.end()) throw UsageError("unknown argument \"" + args[i] + "\"");
        if (!value) {
            if (i + 1 == args.size()) throw UsageError(name + " wants a value");
            value = args[++i];
        }
        if (value->empty() && name != "--admins") throw UsageError(name + " wants a value");
        setter->second(*value);
    }
    return options;
}

AddUserCommand ParseAddUser(const std::vector<std::string>& args) {
    AddUserCommand command;
    std::vector<std::string> names;
    for (std::size_t i = 1; i < args.size(); ++i) {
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
    if (names.size() != 1) throw UsageError("add-user wants one NAME");
    command.name = Utf8ToCp1250(names[0]);
    return command;
}

}  // namespace

long long ParseVersionNumber(const std::string& text) {
    if (AllDigits(text)) return std::stoll(text);
    long long number = 0;
    std::size_t start = 0;
    for (int part = 0; part < 3; ++part) {
        const auto dot = part < 2 ? text.find('.', start) : text.size();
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
    return ParseServe(args);
}

}  // namespace dorva::tracker
