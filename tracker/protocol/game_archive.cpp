/*
 * Turns stored results into ArchivedGame values and renders them as the position file and as JSON.
 * It also parses the "game-board" names and the dated strings used by the archive and the
 * exporter. Every number is read through one strict parser. Moves are board positions counted from
 * 1, split into column and row by the board width. Move times are cumulative from the board's
 * start, so how long one move took is the difference between neighbours.
 */
#include "tracker/protocol/game_archive.h"

#include <charconv>
#include <cstdio>

#include "foundations/windows1250.h"
#include "tracker/rules/board.h"

namespace dorva::tracker {
namespace {

std::optional<long long> Number(std::string_view text) {
    long long value = 0;
    // Eighteen digits always fit in long long, so from_chars cannot overflow. A leading minus is
    // refused here because from_chars would accept it.
    if (text.empty() || text.size() > 18 || text.front() == '-' || text.front() == '+') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are refused, so "12x" or "2-3" yields nothing.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The milliseconds move `i` took: from the move before, or from the start.
long long MoveTook(const ArchivedGame& game, std::size_t i) {
    // Moves without a kept time, which is every move when moveMillis is empty, count as taking 0.
    if (i >= game.moveMillis.size()) return 0;
    const long long before = i == 0 ? 0 : game.moveMillis[i - 1];
    // Clamped at 0. For example, cumulative times 1200 then 3500 mean the second move took 2300.
    return std::max(0LL, game.moveMillis[i] - before);
}

// A JSON string of Windows-1250 text. "<" is escaped too, so the text can
// never close a script element of a page it lands in.
std::string JsonString(std::string_view cp1250) {
    const std::string utf8 = Cp1250ToUtf8(cp1250);
    std::string out = "\"";
    // Escaping works on UTF-8 bytes; bytes of 0x80 and above pass through untouched, so multibyte
    // characters stay whole.
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

ArchivedGame ArchivedOf(const ResultRecord& result) {
    ArchivedGame game;
    game.gameId = result.gameId;
    game.board = result.board;
    game.name = result.gameName;
    game.noughts = result.noughts;
    game.crosses = result.crosses;
    game.outcome = result.outcome;
    game.reason = result.reason;
    game.startedAt = result.startedAt;
    game.finishedAt = result.finishedAt;
    game.moves = result.moves;
    // Times are taken only when there is exactly one per move; otherwise they stay empty, and
    // GameLength and the per-move times report nothing.
    if (result.moveMillis.size() == result.moves.size()) game.moveMillis = result.moveMillis;
    return game;
}

std::optional<std::pair<long long, long long>> ParseArchiveId(std::string_view text) {
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto game = Number(text.substr(0, dash));
    const auto board = Number(text.substr(dash + 1));
    // Zero and negative numbers are refused, and so is an empty side, so "12-" yields nothing
    // while "12-3" gives {12, 3}.
    if (!game || !board || *game < 1 || *board < 1) return std::nullopt;
    return std::make_pair(*game, *board);
}

std::string ArchiveId(const ArchivedGame& game) {
    return std::to_string(game.gameId) + "-" + std::to_string(game.board);
}

std::optional<long long> GameLength(const ArchivedGame& game) {
    if (game.moveMillis.empty()) return std::nullopt;
    // The times are cumulative, so the last one is the length of the whole game.
    return game.moveMillis.back();
}

std::string GamePsq(const ArchivedGame& game) {
    std::string out =
        "Piskvorky " + std::to_string(kBoardColumns) + "x" + std::to_string(kBoardRows) + ", 11:11, 0\n";
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const int index = game.moves[i] - 1;
        // For example, on a board 50 columns wide, position 52 is index 51: column 2, row 2 here,
        // counted from 1, but x 1, y 1 in the JSON.
        out += std::to_string(index % kBoardColumns + 1) + "," + std::to_string(index / kBoardColumns + 1) +
               "," + std::to_string(MoveTook(game, i)) + "\n";
    }
    // "-1" ends the move list.
    return out + "-1\n";
}

std::string GameJson(const ArchivedGame& game) {
    std::string out =
        "{\"id\":\"" + ArchiveId(game) + "\",\"game\":" + std::to_string(game.gameId) +
        ",\"board\":" + std::to_string(game.board) + ",\"columns\":" + std::to_string(kBoardColumns) +
        ",\"rows\":" + std::to_string(kBoardRows) + ",\"name\":" + JsonString(game.name) +
        ",\"noughts\":" + JsonString(game.noughts) + ",\"crosses\":" + JsonString(game.crosses) +
        ",\"running\":" + (game.running ? "true" : "false") + ",\"outcome\":" + JsonString(game.outcome) +
        ",\"reason\":" + JsonString(game.reason) + ",\"started\":" + JsonString(game.startedAt) +
        ",\"finished\":" + JsonString(game.finishedAt);
    if (const auto length = GameLength(game)) out += ",\"lengthMs\":" + std::to_string(*length);
    out += ",\"moves\":[";
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const int index = game.moves[i] - 1;
        if (i > 0) out += ",";
        out += "{\"x\":" + std::to_string(index % kBoardColumns) +
               ",\"y\":" + std::to_string(index / kBoardColumns) + ",\"symbol\":\"" +
               (i % 2 == 0 ? "O" : "X") + "\"";
        // Unlike the position file, "ms" is the cumulative time since the board started, not the
        // time the move took.
        if (i < game.moveMillis.size()) out += ",\"ms\":" + std::to_string(game.moveMillis[i]);
        out += "}";
    }
    return out + "]}\n";
}

std::optional<long long> DayOf(std::string_view dated) {
    const auto firstDot = dated.find('.');
    const auto secondDot = firstDot == std::string_view::npos ? firstDot : dated.find('.', firstDot + 1);
    // Two dots are required before anything is parsed.
    if (secondDot == std::string_view::npos) return std::nullopt;
    const auto space = dated.find(' ', secondDot);
    const auto day = Number(dated.substr(0, firstDot));
    const auto month = Number(dated.substr(firstDot + 1, secondDot - firstDot - 1));
    const auto year =
        Number(dated.substr(secondDot + 1, space == std::string_view::npos ? space : space - secondDot - 1));
    if (!day || !month || !year || *day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
    // For example, "13.12.2026 9:05:03" gives 2026*10000 + 12*100 + 13 = 20261213. Only the day
    // and month ranges are checked.
    return *year * 10000 + *month * 100 + *day;
}

}  // namespace dorva::tracker
