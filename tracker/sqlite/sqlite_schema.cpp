#include "tracker/sqlite/sqlite_schema.h"

#include <iterator>
#include <string>

namespace dorva::tracker {

namespace {

// Each step brings the file from the version before to `version`, and sets
// user_version itself, so that a step and its number commit together.
struct Migration {
    long long version;
    const char* script;
};

// Every text column is a BLOB of Windows-1250 bytes: compared byte by byte,
// never converted. Names that must be unique without regard to case carry a
// key column with their UpperCp1250 form, because SQLite's NOCASE folds only
// ASCII and would let "Řehoř" and "řEHOŘ" both in.
//
// Moves of a game's current board are rows, one per move: AddMove is the most
// frequent write of the server, and appending one small row costs the same at
// move 1 and at move 1500, where a list in one blob would be rewritten whole
// on every move. A finished board's moves are written once and only ever read
// whole (replay, export), so a result keeps them as one blob (see
// move_list_blob.h) instead of up to 1500 rows.
//
// last_ids has one row holding the highest numbers ever handed out, so that
// deleting the newest guest, game or message never lets its number come back.
constexpr Migration kMigrations[] = {
    {1, R"(
CREATE TABLE users (
    name_key BLOB NOT NULL UNIQUE,
    name BLOB NOT NULL,
    password_hash BLOB NOT NULL,
    sex BLOB NOT NULL,
    email BLOB NOT NULL,
    rating INTEGER NOT NULL,
    won INTEGER NOT NULL,
    played INTEGER NOT NULL,
    registered INTEGER NOT NULL
);
CREATE TABLE guests (
    name_key BLOB PRIMARY KEY,
    name BLOB NOT NULL,
    number INTEGER NOT NULL,
    key_hash BLOB NOT NULL
);
CREATE TABLE sessions (
    token_hash BLOB PRIMARY KEY,
    user_name BLOB NOT NULL,
    guest_name BLOB NOT NULL
);
CREATE TABLE messages (
    id INTEGER PRIMARY KEY,
    sender BLOB NOT NULL,
    recipient BLOB NOT NULL,
    text BLOB NOT NULL,
    sent_at BLOB NOT NULL
);
CREATE TABLE games (
    id INTEGER PRIMARY KEY,
    name BLOB NOT NULL,
    noughts BLOB NOT NULL,
    crosses BLOB NOT NULL,
    state INTEGER NOT NULL,
    board INTEGER NOT NULL,
    chat BLOB NOT NULL,
    chat_id INTEGER NOT NULL,
    limit_move INTEGER NOT NULL
);
CREATE TABLE moves (
    game_id INTEGER NOT NULL REFERENCES games (id) ON DELETE CASCADE,
    idx INTEGER NOT NULL,
    position INTEGER NOT NULL,
    PRIMARY KEY (game_id, idx)
) WITHOUT ROWID;
CREATE TABLE results (
    id INTEGER PRIMARY KEY,
    game_id INTEGER NOT NULL,
    game_name BLOB NOT NULL,
    board INTEGER NOT NULL,
    noughts BLOB NOT NULL,
    crosses BLOB NOT NULL,
    outcome BLOB NOT NULL,
    reason BLOB NOT NULL,
    moves BLOB NOT NULL,
    finished_at BLOB NOT NULL
);
CREATE INDEX results_by_game ON results (game_id, id);
CREATE TABLE last_ids (
    only_row INTEGER PRIMARY KEY CHECK (only_row = 1),
    guest_number INTEGER NOT NULL,
    game_id INTEGER NOT NULL,
    message_id INTEGER NOT NULL
);
INSERT INTO last_ids VALUES (1, 0, 0, 0);
PRAGMA user_version = 1;
)"},
    // The day of a guest's last use, so that guests nobody uses can be
    // deleted. Guests from before have no known last use: they count as used
    // on the day of the upgrade, which keeps each for the whole retention
    // period from then.
    {2, R"(
ALTER TABLE guests ADD COLUMN last_used_day INTEGER NOT NULL DEFAULT 0;
UPDATE guests SET last_used_day = CAST(julianday('now', 'localtime') - 2440587.5 AS INTEGER);
PRAGMA user_version = 2;
)"},
    // Every finished game kept with when it started and when each move was
    // made. Games finished before have neither and keep "" and no times.
    {3, R"(
ALTER TABLE games ADD COLUMN started_at BLOB NOT NULL DEFAULT '';
ALTER TABLE moves ADD COLUMN at_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE results ADD COLUMN started_at BLOB NOT NULL DEFAULT '';
ALTER TABLE results ADD COLUMN move_millis BLOB NOT NULL DEFAULT x'';
PRAGMA user_version = 3;
)"},
};

static_assert(std::size(kMigrations) == kSqliteSchemaVersion);

std::string SingleValue(SqliteConnection& connection, const char* sql) {
    SqliteStatement statement(connection, sql);
    SqliteCursor cursor = statement.Query();
    return cursor.Next() ? cursor.Bytes(0) : std::string();
}

long long UserVersion(SqliteConnection& connection) {
    SqliteStatement statement(connection, "PRAGMA user_version");
    SqliteCursor cursor = statement.Query();
    return cursor.Next() ? cursor.Int(0) : 0;
}

void Migrate(SqliteConnection& connection) {
    const long long found = UserVersion(connection);
    if (found > kSqliteSchemaVersion) {
        throw StoreError("the database has schema version " + std::to_string(found) +
                         ", newer than this program's " + std::to_string(kSqliteSchemaVersion));
    }
    for (const Migration& migration : kMigrations) {
        if (migration.version > found) connection.Execute(migration.script);
    }
}

// A file that SQLite may only read (no write permission, a read-only
// mount, a newer file format) opens without complaint and fails every
// write later; a server on it would answer every change with an error. One
// write that is rolled back finds out at start.
void ProbeWrite(SqliteConnection& connection) {
    const std::string rewrite = "PRAGMA user_version = " + std::to_string(kSqliteSchemaVersion);
    connection.Execute("BEGIN IMMEDIATE");
    try {
        connection.Execute(rewrite.c_str());
    } catch (const StoreError& error) {
        connection.RollBack();
        throw StoreError(std::string("the database cannot be written (") + error.what() + ")");
    }
    connection.RollBack();
}

}  // namespace

void PrepareSqliteSchema(SqliteConnection& connection) {
    // One tracker holds the file, so waiting happens only while an operator's
    // tool (a backup, the sqlite3 shell) has it locked.
    connection.Execute("PRAGMA busy_timeout = 5000");
    if (SingleValue(connection, "PRAGMA journal_mode = WAL") != "wal") {
        throw StoreError("the database cannot use write-ahead logging");
    }
    // In WAL mode NORMAL already survives a killed process (a commit is in the
    // log, in the system's cache, before it returns), but a power loss or a
    // crash of the machine can take the last commits with it. A reply may
    // already have told a player that the move or the registration is done,
    // so FULL syncs the log on every commit. The cost is one fsync per move,
    // far below the rate players make moves.
    connection.Execute("PRAGMA synchronous = FULL");
    connection.Execute("PRAGMA foreign_keys = ON");

    // IMMEDIATE, so that two programs opening a new file at once do not both
    // create the tables.
    connection.Execute("BEGIN IMMEDIATE");
    try {
        Migrate(connection);
        connection.Execute("COMMIT");
    } catch (...) {
        connection.RollBack();
        throw;
    }
    ProbeWrite(connection);
}

}  // namespace dorva::tracker
