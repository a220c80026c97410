#pragma once
// Owners of one SQLite connection and of its prepared statements. Texts go in
// and come out as BLOBs of their exact bytes, so Windows-1250 data is never
// taken for UTF-8; every SQLite failure becomes a StoreError.

#include <string>
#include <string_view>

#include "tracker/store/store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace dorva::tracker {

class SqliteConnection {
public:
    // Opens the file, creating it when missing. Throws StoreError.
    explicit SqliteConnection(const std::string& path);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // Ends an open transaction without its changes; there is nothing more
    // to do when even that fails, so errors are dropped.
    void RollBack() noexcept;
    // Runs constant SQL (schema scripts, pragmas without results); never
    // text that holds a value.
    void Execute(const char* sql);

private:
    sqlite3* db_ = nullptr;
};

// The error of the connection's last call, as a StoreError.
[[noreturn]] void ThrowSqliteError(sqlite3* db, std::string_view what);

class SqliteCursor;

// One statement, prepared once and run again and again with new values.
class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& connection, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Binds the values to ?1, ?2, ... in order and returns the rows. Texts
    // (anything that converts to std::string_view) bind as BLOBs, integers as
    // 64-bit integers.
    template <typename... Values>
    SqliteCursor Query(const Values&... values);

    // Runs the statement to its end.
    template <typename... Values>
    void Run(const Values&... values);

private:
    friend class SqliteCursor;
    void Rewind();
    void Bind(int index, std::string_view bytes);
    void Bind(int index, long long value);

    sqlite3_stmt* stmt_ = nullptr;
};

// The rows of one run. Resets the statement when it goes, so a half-read
// query holds no lock and no snapshot.
class SqliteCursor {
public:
    ~SqliteCursor();
    SqliteCursor(const SqliteCursor&) = delete;
    SqliteCursor& operator=(const SqliteCursor&) = delete;

    // Steps to the next row; false at the end. Throws StoreError.
    bool Next();
    std::string Bytes(int column) const;
    long long Int(int column) const;

private:
    friend class SqliteStatement;
    explicit SqliteCursor(sqlite3_stmt* stmt) : stmt_(stmt) {}

    sqlite3_stmt* stmt_;
};

template <typename... Values>
SqliteCursor SqliteStatement::Query(const Values&... values) {
    Rewind();
    int index = 0;
    (Bind(++index, values), ...);
    return SqliteCursor(stmt_);
}

template <typename... Values>
void SqliteStatement::Run(const Values&... values) {
    SqliteCursor cursor = Query(values...);
    while (cursor.Next()) {
    }
}

}  // namespace dorva::tracker
