/*
 * Keeps the tracker's users, guests, sessions, messages, games, moves and finished results in one
 * SQLite file. The constructor opens the connection, prepares the schema and then prepares every
 * statement once. Each public method hands a lambda to InTransaction, which holds the mutex,
 * begins, runs the lambda and commits, or rolls back and rethrows as StoreError. Load reads every
 * table into a StoreSnapshot. The write methods each change the rows one operation touches. Names
 * are keyed by their UpperCp1250 form, and every id or number written also raises its counter in
 * last_ids.
 */
#include "tracker/sqlite/sqlite_store.h"

#include "foundations/windows1250.h"
#include "tracker/sqlite/move_list_blob.h"
#include "tracker/sqlite/sqlite_connection.h"
#include "tracker/sqlite/sqlite_schema.h"

namespace dorva::tracker {

namespace {

// The column order here must match the positions that ResultOf reads. The trailing space lets a
// WHERE or ORDER BY clause be appended directly.
const std::string kResultColumns =
    "SELECT id, game_id, game_name, board, noughts, crosses, outcome, reason, moves, finished_at, "
    "started_at, "
    "move_millis FROM results ";

// Reads the columns by position. The moves and move_millis blobs are unpacked, so a damaged blob
// throws StoreError, and InTransaction then rolls the read back.
ResultRecord ResultOf(SqliteCursor& row) {
    return {row.Int(0),   row.Int(1),    row.Bytes(2),
            row.Int(3),   row.Bytes(4),  row.Bytes(5),
            row.Bytes(6), row.Bytes(7),  UnpackMoves(row.Bytes(8)),
            row.Bytes(9), row.Bytes(10), UnpackMoves(row.Bytes(11))};
}

}  // namespace

// Every statement the store runs, prepared once when the file opens. Values
// only ever reach SQLite as bound parameters.
struct SqliteStore::Statements {
    // A statement that fails to prepare throws StoreError from here, so the store is never built
    // half-prepared. appendMove numbers each move one past the game's highest idx: with rows 0 to
    // 4 the next gets 5, and a game with no moves starts at 0 through COALESCE. The raise
    // statements keep the larger value, so with game_id 7 stored, raising with 5 leaves 7.
    explicit Statements(SqliteConnection& c)
        : beginRead(c, "BEGIN"),
          beginWrite(c, "BEGIN IMMEDIATE"),
          commit(c, "COMMIT"),
          addUser(c,
                  "INSERT INTO users (name_key, name, password_hash, sex, email, rating, won, played, "
                  "registered) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
          rateUser(c, "UPDATE users SET rating = ?2, won = ?3, played = ?4 WHERE name_key = ?1"),
          users(c,
                "SELECT name, password_hash, sex, email, rating, won, played, registered FROM users "
                "ORDER BY registered, name_key"),
          putGuest(c,
                   "INSERT OR REPLACE INTO guests (name_key, name, number, key_hash, last_used_day) "
                   "VALUES (?1, ?2, ?3, ?4, ?5)"),
          markGuestUsed(c, "UPDATE guests SET last_used_day = ?2 WHERE name_key = ?1"),
          deleteGuest(c, "DELETE FROM guests WHERE name_key = ?1"),
          deleteGuestSessions(c, "DELETE FROM sessions WHERE user_name = ?1 OR guest_name = ?1"),
          deleteGuestMessages(c, "DELETE FROM messages WHERE recipient = ?1"),
          guests(c, "SELECT name, number, key_hash, last_used_day FROM guests ORDER BY name_key"),
          putSession(
              c, "INSERT OR REPLACE INTO sessions (token_hash, user_name, guest_name) VALUES (?1, ?2, ?3)"),
          deleteSession(c, "DELETE FROM sessions WHERE token_hash = ?1"),
          sessions(c, "SELECT token_hash, user_name, guest_name FROM sessions ORDER BY token_hash"),
          putMessage(c,
                     "INSERT OR REPLACE INTO messages (id, sender, recipient, text, sent_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5)"),
          deleteMessage(c, "DELETE FROM messages WHERE id = ?1"),
          messages(c, "SELECT id, sender, recipient, text, sent_at FROM messages ORDER BY id"),
          // An upsert, not INSERT OR REPLACE: replacing would delete the row
          // first, and the moves with it.
          putGame(
              c,
              "INSERT INTO games (id, name, noughts, crosses, state, board, chat, chat_id, limit_move, "
              "started_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT (id) DO UPDATE SET "
              "name = excluded.name, noughts = excluded.noughts, crosses = excluded.crosses, "
              "state = excluded.state, board = excluded.board, chat = excluded.chat, "
              "chat_id = excluded.chat_id, limit_move = excluded.limit_move, "
              "started_at = excluded.started_at"),
          deleteGame(c, "DELETE FROM games WHERE id = ?1"),
          games(c,
                "SELECT id, name, noughts, crosses, state, board, chat, chat_id, limit_move, started_at "
                "FROM games ORDER BY id"),
          appendMove(c,
                     "INSERT INTO moves (game_id, idx, position, at_ms) VALUES "
                     "(?1, (SELECT COALESCE(MAX(idx) + 1, 0) FROM moves WHERE game_id = ?1), ?2, ?3)"),
          clearMoves(c, "DELETE FROM moves WHERE game_id = ?1"),
          moves(c, "SELECT game_id, position, at_ms FROM moves ORDER BY game_id, idx"),
          addResult(
              c,
              "INSERT INTO results (game_id, game_name, board, noughts, crosses, outcome, reason, moves, "
              "finished_at, started_at, move_millis) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
          results(c, (kResultColumns + "WHERE game_id = ?1 ORDER BY id").c_str()),
          result(c, (kResultColumns + "WHERE game_id = ?1 AND board = ?2 ORDER BY id DESC LIMIT 1").c_str()),
          recentResults(c, (kResultColumns + "ORDER BY id DESC LIMIT ?1").c_str()),
          resultsAfter(c, (kResultColumns + "WHERE id > ?1 ORDER BY id LIMIT ?2").c_str()),
          raiseGuestNumber(c, "UPDATE last_ids SET guest_number = MAX(guest_number, ?1)"),
          raiseGameId(c, "UPDATE last_ids SET game_id = MAX(game_id, ?1)"),
          raiseMessageId(c, "UPDATE last_ids SET message_id = MAX(message_id, ?1)"),
          lastIds(c, "SELECT guest_number, game_id, message_id FROM last_ids") {}

    // beginRead is a deferred BEGIN, which takes no write lock. beginWrite takes the write lock at
    // once. Both end through the shared commit.
    SqliteStatement beginRead, beginWrite, commit;
    SqliteStatement addUser, rateUser, users;
    SqliteStatement putGuest, markGuestUsed, deleteGuest, deleteGuestSessions, deleteGuestMessages, guests;
    SqliteStatement putSession, deleteSession, sessions;
    SqliteStatement putMessage, deleteMessage, messages;
    SqliteStatement putGame, deleteGame, games;
    SqliteStatement appendMove, clearMoves, moves;
    // result picks only the newest row for a game and board (ORDER BY id DESC LIMIT 1).
    SqliteStatement addResult, results, result, recentResults, resultsAfter;
    SqliteStatement raiseGuestNumber, raiseGameId, raiseMessageId, lastIds;
};

// The statements are prepared only after the schema step, because preparing one that names a
// missing table fails. Schema errors are rethrown with the path in front so the message says which
// file.
SqliteStore::SqliteStore(const std::string& path) : connection_(std::make_unique<SqliteConnection>(path)) {
    try {
        PrepareSqliteSchema(*connection_);
    } catch (const StoreError& error) {
        throw StoreError(path + ": " + error.what());
    }
    sql_ = std::make_unique<Statements>(*connection_);
}

// Defined here, where Statements is a complete type, so the unique_ptr holding it can delete it.
SqliteStore::~SqliteStore() = default;

// Runs `work` as one transaction under the store's mutex. Writes take the
// write lock at BEGIN, so a busy file fails before anything is changed; any
// failure rolls everything back and leaves as a StoreError.
template <typename Work>
void SqliteStore::InTransaction(bool write, Work&& work) {
    // The lock is held from BEGIN to COMMIT or ROLLBACK. Only one transaction uses the connection
    // at a time, and the connection itself is opened without SQLite's mutex.
    std::lock_guard lock(mutex_);
    (write ? sql_->beginWrite : sql_->beginRead).Run();
    try {
        work();
        sql_->commit.Run();
    } catch (const StoreError&) {
        // RollBack issues ROLLBACK only while a transaction is still open, which also covers a
        // COMMIT that failed.
        connection_->RollBack();
        throw;
    } catch (const std::exception& e) {
        connection_->RollBack();
        // Any other exception, such as one thrown while building records, still rolls back and
        // reaches callers only as a StoreError.
        throw StoreError(e.what());
    }
}

StoreSnapshot SqliteStore::Load() {
    StoreSnapshot snapshot;
    // One read transaction makes all the tables come from the same snapshot of the file.
    InTransaction(false, [&] {
        // Each cursor resets its statement when its loop ends, so the next Query starts clean.
        for (SqliteCursor row = sql_->users.Query(); row.Next();) {
            snapshot.users.push_back({row.Bytes(0), row.Bytes(1), row.Bytes(2), row.Bytes(3),
                                      static_cast<int>(row.Int(4)), static_cast<int>(row.Int(5)),
                                      static_cast<int>(row.Int(6)), row.Int(7)});
        }
        for (SqliteCursor row = sql_->guests.Query(); row.Next();) {
            snapshot.guests.push_back({row.Bytes(0), row.Int(1), row.Bytes(2), row.Int(3)});
        }
        for (SqliteCursor row = sql_->sessions.Query(); row.Next();) {
            snapshot.sessions.push_back({row.Bytes(0), row.Bytes(1), row.Bytes(2)});
        }
        for (SqliteCursor row = sql_->messages.Query(); row.Next();) {
            snapshot.messages.push_back({row.Int(0), row.Bytes(1), row.Bytes(2), row.Bytes(3), row.Bytes(4)});
        }
        for (SqliteCursor row = sql_->games.Query(); row.Next();) {
            GameRecord game;
            game.id = row.Int(0);
            game.name = row.Bytes(1);
            game.noughts = row.Bytes(2);
            game.crosses = row.Bytes(3);
            game.state = static_cast<int>(row.Int(4));
            game.board = row.Int(5);
            game.chat = row.Bytes(6);
            game.chatId = row.Int(7);
            game.limitMove = static_cast<int>(row.Int(8));
            game.startedAt = row.Bytes(9);
            snapshot.games.push_back(std::move(game));
        }
        // Both lists are in id order, so one walk hands every move to its game.
        std::size_t at = 0;
        for (SqliteCursor row = sql_->moves.Query(); row.Next();) {
            const long long gameId = row.Int(0);
            while (at < snapshot.games.size() && snapshot.games[at].id < gameId) ++at;
            if (at < snapshot.games.size() && snapshot.games[at].id == gameId) {
                snapshot.games[at].moves.push_back(static_cast<int>(row.Int(1)));
                snapshot.games[at].moveMillis.push_back(static_cast<int>(row.Int(2)));
            }
        }
        SqliteCursor last = sql_->lastIds.Query();
        // The schema inserts this single row, so finding none means the file was changed by
        // something other than this store.
        if (!last.Next()) throw StoreError("the database has lost its last_ids row");
        snapshot.lastGuestNumber = last.Int(0);
        snapshot.lastGameId = last.Int(1);
        snapshot.lastMessageId = last.Int(2);
    });
    return snapshot;
}

void SqliteStore::AddUser(const UserRecord& user) {
    InTransaction(true, [&] {
        // The UNIQUE name_key rejects a name that differs only in case; the insert then throws and
        // the transaction rolls back. user.order is stored as registered, which orders the users
        // when they are loaded.
        sql_->addUser.Run(UpperCp1250(user.name), user.name, user.passwordHash, user.sex, user.email,
                          user.rating, user.won, user.played, user.order);
    });
}

void SqliteStore::PutSession(const SessionRecord& session, const std::optional<GuestRecord>& newGuest) {
    InTransaction(true, [&] {
        if (newGuest) {
            // INSERT OR REPLACE overwrites any guest with the same key. The guest, its number
            // counter and the session commit together, or none of them does.
            sql_->putGuest.Run(UpperCp1250(newGuest->name), newGuest->name, newGuest->number,
                               newGuest->keyHash, newGuest->lastUsedDay);
            sql_->raiseGuestNumber.Run(newGuest->number);
        }
        sql_->putSession.Run(session.tokenHash, session.userName, session.guestName);
    });
}

void SqliteStore::DeleteSessions(const std::vector<std::string>& tokenHashes) {
    InTransaction(true, [&] {
        // All the listed sessions go in one transaction, so either every one is deleted or none
        // is.
        for (const auto& hash : tokenHashes) sql_->deleteSession.Run(hash);
    });
}

void SqliteStore::MarkGuestUsed(const std::string& name, long long day) {
    // A name with no guest row updates nothing and raises no error.
    InTransaction(true, [&] { sql_->markGuestUsed.Run(UpperCp1250(name), day); });
}

// Guest names are "guest_" and digits, the same bytes in every row that
// holds them, so the sessions and messages are found by the name as given.
void SqliteStore::DeleteGuests(const std::vector<std::string>& names) {
    InTransaction(true, [&] {
        for (const auto& name : names) {
            // Deletes the guest row by its key, the sessions that name the guest in either column,
            // and the messages sent to it.
            sql_->deleteGuest.Run(UpperCp1250(name));
            sql_->deleteGuestSessions.Run(name);
            sql_->deleteGuestMessages.Run(name);
        }
    });
}

void SqliteStore::AddMessage(const MessageRecord& message) {
    InTransaction(true, [&] {
        // The caller supplies the id, and a message with the same id is replaced. raiseMessageId
        // keeps the highest id handed out so it is not reused.
        sql_->putMessage.Run(message.id, message.from, message.to, message.text, message.date);
        sql_->raiseMessageId.Run(message.id);
    });
}

void SqliteStore::DeleteMessage(long long id) {
    InTransaction(true, [&] { sql_->deleteMessage.Run(id); });
}

// Opens no transaction of its own, so it is called only inside the lambdas of PutGame, StartBoard,
// AddMove and FinishGame.
void SqliteStore::PutGameRow(const GameRecord& game) {
    sql_->putGame.Run(game.id, game.name, game.noughts, game.crosses, game.state, game.board, game.chat,
                      game.chatId, game.limitMove, game.startedAt);
    sql_->raiseGameId.Run(game.id);
}

// Writes only the newest move, with time 0 when no move times are kept. An empty move list writes
// nothing.
void SqliteStore::AppendLastMove(const GameRecord& game) {
    if (!game.moves.empty())
        sql_->appendMove.Run(game.id, game.moves.back(),
                             game.moveMillis.empty() ? 0 : game.moveMillis.back());
}

void SqliteStore::PutGame(const GameRecord& game) {
    InTransaction(true, [&] { PutGameRow(game); });
}

// Deleting the move rows makes the new board's first appended move get idx 0.
void SqliteStore::StartBoard(const GameRecord& game) {
    InTransaction(true, [&] {
        PutGameRow(game);
        sql_->clearMoves.Run(game.id);
    });
}

// Each call appends one row for game.moves.back(), so it must follow exactly one new move.
void SqliteStore::AddMove(const GameRecord& game) {
    InTransaction(true, [&] {
        PutGameRow(game);
        AppendLastMove(game);
    });
}

// The game row, the last move, the result with its packed moves and times, and every rating commit
// together. A result is therefore never stored without its rating changes.
void SqliteStore::FinishGame(const GameRecord& game, bool withLastMove, const ResultRecord& result,
                             const std::vector<UserRecord>& rated) {
    InTransaction(true, [&] {
        PutGameRow(game);
        if (withLastMove) AppendLastMove(game);
        sql_->addResult.Run(result.gameId, result.gameName, result.board, result.noughts, result.crosses,
                            result.outcome, result.reason, PackMoves(result.moves), result.finishedAt,
                            result.startedAt, PackMoves(result.moveMillis));
        for (const auto& user : rated) {
            sql_->rateUser.Run(UpperCp1250(user.name), user.rating, user.won, user.played);
        }
    });
}

void SqliteStore::DeleteGame(long long id) {
    InTransaction(true, [&] {
        // The moves go before the game row, in the same transaction. Results are not touched, so a
        // deleted game's finished boards stay readable through Results.
        sql_->clearMoves.Run(id);
        sql_->deleteGame.Run(id);
    });
}

std::vector<ResultRecord> SqliteStore::Results(long long gameId) {
    std::vector<ResultRecord> out;
    InTransaction(false, [&] {
        // Every result of the game, oldest first by id.
        for (SqliteCursor row = sql_->results.Query(gameId); row.Next();) out.push_back(ResultOf(row));
    });
    return out;
}

std::optional<ResultRecord> SqliteStore::Result(long long gameId, long long board) {
    std::optional<ResultRecord> out;
    InTransaction(false, [&] {
        // Only the newest result for this game and board, or nothing.
        SqliteCursor row = sql_->result.Query(gameId, board);
        if (row.Next()) out = ResultOf(row);
    });
    return out;
}

std::vector<ResultRecord> SqliteStore::RecentResults(std::size_t limit) {
    std::vector<ResultRecord> out;
    InTransaction(false, [&] {
        // Newest first, at most limit rows.
        for (SqliteCursor row = sql_->recentResults.Query(static_cast<long long>(limit)); row.Next();)
            out.push_back(ResultOf(row));
    });
    return out;
}

std::vector<ResultRecord> SqliteStore::ResultsAfter(long long afterId, std::size_t limit) {
    std::vector<ResultRecord> out;
    InTransaction(false, [&] {
        // Pages forward in id order: afterId 40 and limit 10 give up to ten results with ids above
        // 40. The caller passes the last id it saw to get the next page.
        for (SqliteCursor row = sql_->resultsAfter.Query(afterId, static_cast<long long>(limit)); row.Next();)
            out.push_back(ResultOf(row));
    });
    return out;
}

}  // namespace dorva::tracker
