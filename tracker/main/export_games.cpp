/*
 * Implements export: one game written to a stream, or every result finished on or after a day
 * written as a .psq file into a folder. A single game is looked up among the stored results first,
 * and only then among the loaded games as a board still being played. Results are read in pages
 * keyed by id. Notes about running games and the count of files written go to a separate stream.
 */
#include "tracker/main/export_games.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tracker/protocol/game_archive.h"
#include "tracker/sqlite/sqlite_store.h"

namespace dorva::tracker {
namespace {

// This is the number of results fetched per query while exporting to a folder.
constexpr std::size_t kPage = 500;

// A finished board from the results, else the running board of a game.
ArchivedGame FindGame(SqliteStore& store, long long gameId, long long board) {
    // A stored result wins over a games row with the same id and board.
    if (const auto result = store.Result(gameId, board)) return ArchivedOf(*result);
    for (const GameRecord& row : store.Load().games) {
        // Only rows in state 1 or 2 are taken as a running board; rows in any other state are
        // skipped.
        if (row.id != gameId || row.board != board || (row.state != 1 && row.state != 2)) continue;
        ArchivedGame game;
        game.gameId = gameId;
        game.board = board;
        game.name = row.name;
        game.noughts = row.noughts;
        game.crosses = row.crosses;
        game.running = true;
        game.startedAt = row.startedAt;
        game.moves = row.moves;
        game.moveMillis = row.moveMillis;
        return game;
    }
    // Reached when neither a result nor a matching games row exists.
    throw std::runtime_error("no game " + std::to_string(gameId) + "-" + std::to_string(board));
}

}  // namespace

void ExportGames(const ExportCommand& command, std::ostream& out, std::ostream& notes) {
    SqliteStore store(command.database);
    if (command.game) {
        const ArchivedGame game = FindGame(store, command.game->first, command.game->second);
        if (game.running) notes << "game " << ArchiveId(game) << " is still running: its moves so far\n";
        out << GamePsq(game);
        return;
    }
    // This does nothing when the folder already exists, and throws if it cannot be made.
    std::filesystem::create_directories(command.folder);
    std::size_t written = 0;
    for (long long after = 0;;) {
        const auto page = store.ResultsAfter(after, kPage);
        if (page.empty()) break;
        // The next query asks for results after this page's last id; an empty page ends the loop.
        after = page.back().id;
        for (const ResultRecord& result : page) {
            const auto day = DayOf(result.finishedAt);
            // Results whose finish time yields no day are skipped. The day is compared as a number
            // in the YYYYMMDD form that ParseDay builds.
            if (!day || *day < command.sinceDay) continue;
            const ArchivedGame game = ArchivedOf(result);
            const auto path = std::filesystem::path(command.folder) / (ArchiveId(game) + ".psq");
            // An existing file for the same game and board is overwritten.
            std::ofstream file(path, std::ios::binary | std::ios::trunc);
            file << GamePsq(game);
            // Failing to open the file also leaves the stream failed, so this one check reports
            // both cases.
            if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
            ++written;
        }
    }
    notes << "exported " << written << " games to " << command.folder << "\n";
}

}  // namespace dorva::tracker
