/*
 * Tests SqliteStore against its file on disk. The tests reopen the file after each shared
 * scenario, make changes fail with planted failures and check they are all-or-nothing, and check
 * that names are stored as bytes. They also cover the schema version and upgrades of older files,
 * refusal of newer or unwritable files, file permissions, and writes from two threads at once.
 * RawDb opens a second connection to the same file, either to read raw values or to plant triggers
 * that make one chosen statement fail. DumpState compares the store's whole state before and after
 * a step. Names are kept as Windows-1250 bytes, which Cp produces from the UTF-8 text in the
 * tests.
 */
#include "tracker/sqlite/sqlite_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <stdexcept>
#include <thread>

#include "foundations/windows1250.h"
#include "tests/support/temp_dir.h"
#include "tests/tracker/sqlite/store_scenarios.h"
#include "tracker/sqlite/sqlite_schema.h"

namespace dorva::tracker::test {
namespace {

// A second, plain connection to the store's file: to look at what is really
// on disk and to plant failures the store cannot see coming.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
    }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // sqlite3_exec runs every statement in a string separated by semicolons, which lets the schema
    // downgrade and the hand-written old schema go in one call.
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    // The first column of the first row, as its bytes.
    std::string Value(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        std::string value;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            if (data != nullptr) value.assign(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* db_ = nullptr;
};

// Turns UTF-8 text into the Windows-1250 bytes that the store keeps names in, for comparison with
// raw values.
std::string Cp(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

class SqliteReopen : public ::testing::TestWithParam<StoreScenario> {};

// Every scenario ends with deleted rows (the newest message, the newest game),
// so this also holds the last ids across a restart.
TEST_P(SqliteReopen, ReadsTheSameAfterReopeningTheFile) {
    // The first store lives in an inner scope, so its connection is closed before the file is
    // opened again. The second read then shows what the file kept, not what the first connection
    // still held.
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    std::string before;
    {
        SqliteStore store(path);
        RunScenario(GetParam(), store);
        before = DumpState(store, GetParam().resultGames);
    }
    SqliteStore reopened(path);
    EXPECT_EQ(DumpState(reopened, GetParam().resultGames), before);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, SqliteReopen, ::testing::ValuesIn(StoreScenarios()),
                         [](const auto& info) { return info.param.name; });

// Gives each failure case the same starting state: two users, a guest with a session, a user's
// session, one message, and game 1 with two moves.
void Baseline(Store& store) {
    store.AddUser(User("Řehoř", 1));
    store.AddUser(User("Šárka", 2));
    store.PutSession({"s1", "guest_1", "guest_1"}, GuestRecord{"guest_1", 1, "k1"});
    store.PutSession({"s2", Cp("Řehoř"), "guest_1"}, std::nullopt);
    store.AddMessage(Message(1, "Řehoř", "Ahoj"));
    store.StartBoard(Game(1, 1, 1));
    store.AddMove(Game(1, 2, 1, {10}));
    store.AddMove(Game(1, 1, 1, {10, 20}));
}

struct FailureCase {
    const char* name;
    // A trigger that raises ABORT makes one statement fail partway through a change. The store
    // then has to roll back the statements that already ran.
    const char* trigger;  // makes one statement of the change fail; null when the change fails by itself
    std::function<void(Store&)> change;
};

// One finish writes the result and both users' ratings. The 984 trigger refuses the second rating,
// so the result and the first rating, 1016, must be undone too.
void FinishWithRatings(Store& store) {
    const GameRecord finished = Game(1, 3, 1, {10, 20, 30});
    store.FinishGame(finished, true, Result(finished, "O", "FIVE"),
                     {User("Řehoř", 1, 1016), User("Šárka", 2, 984)});
}

TEST(SqliteStore, FailedChangeLeavesNothingHalfDoneAndTheStoreGoesOn) {
    const FailureCase cases[] = {
        {"result refused", "CREATE TRIGGER fail BEFORE INSERT ON results BEGIN SELECT RAISE(ABORT, 'x'); END",
         FinishWithRatings},
        {"last rating refused",
         "CREATE TRIGGER fail BEFORE UPDATE ON users WHEN NEW.rating = 984 BEGIN SELECT RAISE(ABORT, 'x'); "
         "END",
         FinishWithRatings},
        {"move refused", "CREATE TRIGGER fail BEFORE INSERT ON moves BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](Store& store) {
             store.AddMove(Game(1, 2, 1, {10, 20, 30}));
         }},
        {"clearing the board refused",
         "CREATE TRIGGER fail BEFORE DELETE ON moves BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](Store& store) { store.StartBoard(Game(1, 1, 2)); }},
        {"session of a new guest refused",
         "CREATE TRIGGER fail BEFORE INSERT ON sessions BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](Store& store) {
             // The new guest's record goes along with the refused session, so it must not be left
             // behind either.
             store.PutSession({"s3", "guest_9", "guest_9"}, GuestRecord{"guest_9", 9, "k9"});
         }},
        {"second deletion refused",
         "CREATE TRIGGER fail BEFORE DELETE ON sessions WHEN OLD.token_hash = CAST('s2' AS BLOB) "
         "BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](Store& store) {
             store.DeleteSessions({"s1", "s2"});
         }},
        {"last message id refused",
         "CREATE TRIGGER fail BEFORE UPDATE ON last_ids BEGIN SELECT RAISE(ABORT, 'x'); END",
         [](Store& store) { store.AddMessage(Message(9, "Šárka", "Ztracená")); }},
        {"name taken in another case", nullptr, [](Store& store) { store.AddUser(User("řEHOŘ", 3)); }},
    };
    for (const auto& failure : cases) {
        SCOPED_TRACE(failure.name);
        dorva::test::TempDir dir;
        const std::string path = dir.File("tracker.db");
        SqliteStore store(path);
        Baseline(store);
        const std::string before = DumpState(store, {1});
        // The RawDb here is a temporary, so its connection closes at the end of this statement.
        if (failure.trigger != nullptr) RawDb(path).Exec(failure.trigger);

        EXPECT_THROW(failure.change(store), StoreError);
        EXPECT_EQ(DumpState(store, {1}), before);
        // A transaction left open would refuse every later change.
        RawDb(path).Exec("DROP TRIGGER IF EXISTS fail");
        // After the trigger is gone a new change must succeed, and the store keeps the id it is
        // given, 50.
        store.AddMessage(Message(50, "Řehoř", "Další"));
        EXPECT_EQ(store.Load().messages.back().id, 50);
    }
}

TEST(SqliteStore, NamesAreStoredAsTheirBytesAndStayUniqueAfterReopening) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    SqliteStore(path).AddUser(User("Řehoř", 1));

    // The raw column holds the Windows-1250 bytes with type blob, not text, so the name is stored
    // exactly as those bytes.
    RawDb raw(path);
    EXPECT_EQ(raw.Value("SELECT name FROM users"), Cp("Řehoř"));
    EXPECT_EQ(raw.Value("SELECT typeof(name) FROM users"), "blob");
    SqliteStore reopened(path);
    // Uniqueness regardless of case holds after a reopen too. "Rehor", written without diacritics,
    // has different bytes and is a different name.
    EXPECT_THROW(reopened.AddUser(User("řEHOŘ", 2)), StoreError);
    EXPECT_NO_THROW(reopened.AddUser(User("Rehor", 2)));
}

TEST(SqliteStore, NewFileIsVersionedAndLogsAhead) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    SqliteStore store(path);
    RawDb raw(path);
    EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(kSqliteSchemaVersion));
    EXPECT_EQ(raw.Value("PRAGMA journal_mode"), "wal");
}

// A file of the second schema, before games kept their times: it opens,
// keeps everything, and gains the start and move times, empty for the past.
TEST(SqliteStore, AFileOfTheSecondSchemaGainsTheGamesTimes) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    {
        SqliteStore store(path);
        GameRecord game = Game(1, 1, 1, {});
        store.StartBoard(game);
        game.moves = {750};
        store.AddMove(game);
        store.FinishGame(Game(2, 3, 1, {5, 6}), false,
                         {0, 2, "Partie", 1, "a", "b", "O", "FIVE", {5, 6}, "13.12.2026 9:05:03", "", {}},
                         {});
    }
    RawDb raw(path);
    // Dropping the time columns and setting user_version to 2 turns the file back into a
    // second-schema file before it is reopened.
    raw.Exec(
        "ALTER TABLE games DROP COLUMN started_at; ALTER TABLE moves DROP COLUMN at_ms; "
        "ALTER TABLE results DROP COLUMN started_at; ALTER TABLE results DROP COLUMN move_millis; "
        "PRAGMA user_version = 2;");

    SqliteStore store(path);
    EXPECT_EQ(raw.Value("PRAGMA user_version"), std::to_string(kSqliteSchemaVersion));
    const StoreSnapshot snapshot = store.Load();
    ASSERT_EQ(snapshot.games.size(), 2u);
    // The move stored before the upgrade keeps its cell and gets a time of 0. The stored result,
    // by contrast, gets no move times and an empty start time.
    EXPECT_EQ(snapshot.games[0].moves, std::vector<int>{750});
    EXPECT_EQ(snapshot.games[0].moveMillis, std::vector<int>{0});
    const auto result = store.Result(2, 1);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->moves, (std::vector<int>{5, 6}));
    EXPECT_TRUE(result->moveMillis.empty());
    EXPECT_EQ(result->startedAt, "");
}

// A file written before guests had a last use: its guests count as used on
// the day it is opened, so none of them is deleted at once.
TEST(SqliteStore, AFileOfTheFirstSchemaGainsTheGuestsLastUse) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("old.db");
    {
        RawDb old(path);
        // The first schema, written by hand: guests have no last-use column, and last_ids already
        // counts guest 3.
        old.Exec(R"(
CREATE TABLE users (name_key BLOB NOT NULL UNIQUE, name BLOB NOT NULL, password_hash BLOB NOT NULL,
    sex BLOB NOT NULL, email BLOB NOT NULL, rating INTEGER NOT NULL, won INTEGER NOT NULL,
    played INTEGER NOT NULL, registered INTEGER NOT NULL);
CREATE TABLE guests (name_key BLOB PRIMARY KEY, name BLOB NOT NULL, number INTEGER NOT NULL,
    key_hash BLOB NOT NULL);
CREATE TABLE sessions (token_hash BLOB PRIMARY KEY, user_name BLOB NOT NULL, guest_name BLOB NOT NULL);
CREATE TABLE messages (id INTEGER PRIMARY KEY, sender BLOB NOT NULL, recipient BLOB NOT NULL,
    text BLOB NOT NULL, sent_at BLOB NOT NULL);
CREATE TABLE games (id INTEGER PRIMARY KEY, name BLOB NOT NULL, noughts BLOB NOT NULL,
    crosses BLOB NOT NULL, state INTEGER NOT NULL, board INTEGER NOT NULL, chat BLOB NOT NULL,
    chat_id INTEGER NOT NULL, limit_move INTEGER NOT NULL);
CREATE TABLE moves (game_id INTEGER NOT NULL REFERENCES games (id) ON DELETE CASCADE,
    idx INTEGER NOT NULL, position INTEGER NOT NULL, PRIMARY KEY (game_id, idx)) WITHOUT ROWID;
CREATE TABLE results (id INTEGER PRIMARY KEY, game_id INTEGER NOT NULL, game_name BLOB NOT NULL,
    board INTEGER NOT NULL, noughts BLOB NOT NULL, crosses BLOB NOT NULL, outcome BLOB NOT NULL,
    reason BLOB NOT NULL, moves BLOB NOT NULL, finished_at BLOB NOT NULL);
CREATE TABLE last_ids (only_row INTEGER PRIMARY KEY CHECK (only_row = 1), guest_number INTEGER NOT NULL,
    game_id INTEGER NOT NULL, message_id INTEGER NOT NULL);
INSERT INTO last_ids VALUES (1, 3, 0, 0);
INSERT INTO guests VALUES (CAST('GUEST_3' AS BLOB), CAST('guest_3' AS BLOB), 3, CAST('k3' AS BLOB));
INSERT INTO sessions VALUES (CAST('s3' AS BLOB), CAST('guest_3' AS BLOB), CAST('guest_3' AS BLOB));
PRAGMA user_version = 1;
)");
    }
    // Whole days since the epoch in UTC. The store uses the local date, hence the tolerance of one
    // day below.
    const auto today = static_cast<long long>(std::time(nullptr) / 86400);
    SqliteStore store(path);
    const StoreSnapshot snapshot = store.Load();
    ASSERT_EQ(snapshot.guests.size(), 1u);
    EXPECT_EQ(snapshot.guests[0].name, "guest_3");
    EXPECT_EQ(snapshot.guests[0].keyHash, "k3");
    // The local date: a day either side of UTC's.
    EXPECT_NEAR(static_cast<double>(snapshot.guests[0].lastUsedDay), static_cast<double>(today), 1.0);
    EXPECT_EQ(snapshot.sessions.size(), 1u);
    EXPECT_EQ(snapshot.lastGuestNumber, 3);
    EXPECT_EQ(RawDb(path).Value("PRAGMA user_version"), std::to_string(kSqliteSchemaVersion));

    // The store keeps the day number it is given, so a day in the future reads back as it was set.
    store.MarkGuestUsed("guest_3", today + 5);
    EXPECT_EQ(store.Load().guests[0].lastUsedDay, today + 5);
}

TEST(SqliteStore, FileOfANewerProgramIsRefused) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    SqliteStore(path).AddUser(User("Řehoř", 1));
    // A user_version above the current schema makes the open fail, rather than the file being read
    // under the wrong layout.
    RawDb(path).Exec("PRAGMA user_version = 99");
    EXPECT_THROW(SqliteStore{path}, StoreError);
}

// Marks the file as written by a program that SQLite may only read: byte 18
// of the header is the file format's write version. Unlike a permission,
// this holds for root too.
void MarkWriteProtected(const std::string& path) {
    std::string bytes = dorva::test::TempDir::Read(path);
    // The SQLite header takes the first 100 bytes, so a file this large holds byte 18.
    ASSERT_GT(bytes.size(), 100u);
    bytes[18] = 3;
    dorva::test::TempDir::Write(path, bytes);
}

TEST(SqliteStore, FileThatCannotBeWrittenIsRefusedAtOpen) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    SqliteStore(path).AddUser(User("Řehoř", 1));
    MarkWriteProtected(path);
    try {
        SqliteStore store(path);
        ADD_FAILURE() << "a store that cannot take a write opened";
    } catch (const StoreError& error) {
        // Only StoreError is caught, and its text must say why the open was refused. Any other
        // exception escapes and fails the test.
        EXPECT_NE(std::string(error.what()).find("cannot be written"), std::string::npos) << error.what();
    }
}

TEST(SqliteStore, FileWithoutWritePermissionIsRefusedAtOpen) {
    // Root ignores the 0400 mode, so the refusal could not show.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes whatever the permissions say";
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    SqliteStore(path).AddUser(User("Řehoř", 1));
    ::chmod(path.c_str(), 0400);
    EXPECT_THROW(SqliteStore{path}, StoreError);
}

TEST(SqliteStore, NewFilesAreTheOwnersOnly) {
    dorva::test::TempDir dir;
    const std::string path = dir.File("tracker.db");
    // With a umask of 022, files would normally come out 0644. The store has to make all three
    // 0600 itself.
    const mode_t previous = ::umask(022);
    {
        SqliteStore store(path);
        store.AddUser(User("Řehoř", 1));
        // The -wal and -shm files exist only while the store is open, so they are checked inside
        // the scope.
        for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
            struct stat info {};
            ASSERT_EQ(::stat(file.c_str(), &info), 0) << file;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << file;
        }
    }
    ::umask(previous);
}

TEST(SqliteStore, UnopenableFileIsAStoreError) {
    dorva::test::TempDir dir;
    // The directory does not exist, so the open fails. The failure must come out as a StoreError.
    EXPECT_THROW(SqliteStore{dir.File("missing/tracker.db")}, StoreError);
}

TEST(SqliteStore, ThreadsWritingAtOnceLoseNothing) {
    dorva::test::TempDir dir;
    SqliteStore store(dir.File("tracker.db"));
    // The two threads write ids 100 to 119 and 200 to 219. All 40 must be stored, and the last id
    // must be the highest, 219, however the writes interleave.
    const auto write = [&store](long long first) {
        for (long long id = first; id < first + 20; ++id) store.AddMessage(Message(id, "Šárka", "Souběh"));
    };
    std::thread other(write, 100);
    write(200);
    other.join();
    const StoreSnapshot snapshot = store.Load();
    EXPECT_EQ(snapshot.messages.size(), 40u);
    EXPECT_EQ(snapshot.lastMessageId, 219);
}

}  // namespace
}  // namespace dorva::tracker::test
