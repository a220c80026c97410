#include "tracker/sqlite/sqlite_connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace dorva::tracker {

namespace {

std::string SqliteMessage(sqlite3* db, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db == nullptr ? "out of memory" : sqlite3_errmsg(db);
    return message;
}

}  // namespace

void ThrowSqliteError(sqlite3* db, std::string_view what) {
    throw StoreError(SqliteMessage(db, what));
}

SqliteConnection::SqliteConnection(const std::string& path) {
    // The file holds password hashes and private messages: a new one is the
    // owner's only. SQLite gives its -wal and -shm files the mode of the
    // database file, so they follow. An existing file keeps its mode, and
    // when this fails SQLite's own open reports why.
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); fd >= 0) {
        ::close(fd);
    }
    // The store guards the connection with its own mutex, so SQLite's is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        const std::string message = SqliteMessage(db_, "cannot open " + path);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw StoreError(message);
    }
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close_v2(db_);
}

void SqliteConnection::RollBack() noexcept {
    if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteConnection::Execute(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ThrowSqliteError(db_, "SQLite");
}

SqliteStatement::SqliteStatement(SqliteConnection& connection, const char* sql) {
    if (sqlite3_prepare_v3(connection.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) !=
        SQLITE_OK) {
        ThrowSqliteError(connection.handle(), "cannot prepare");
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::Rewind() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::Bind(int index, std::string_view bytes) {
    // A null pointer would bind NULL; an empty text must stay an empty BLOB.
    const char* data = bytes.empty() ? "" : bytes.data();
    if (sqlite3_bind_blob64(stmt_, index, data, bytes.size(), SQLITE_TRANSIENT) != SQLITE_OK) {
        ThrowSqliteError(sqlite3_db_handle(stmt_), "cannot bind");
    }
}

void SqliteStatement::Bind(int index, long long value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) {
        ThrowSqliteError(sqlite3_db_handle(stmt_), "cannot bind");
    }
}

SqliteCursor::~SqliteCursor() {
    sqlite3_reset(stmt_);
}

bool SqliteCursor::Next() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    ThrowSqliteError(sqlite3_db_handle(stmt_), "SQLite");
}

std::string SqliteCursor::Bytes(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data == nullptr ? std::string() : std::string(data, static_cast<std::size_t>(size));
}

long long SqliteCursor::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

}  // namespace dorva::tracker
