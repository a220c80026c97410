#pragma once
// The connection settings and the tables of the tracker's SQLite file.

#include "tracker/sqlite/sqlite_connection.h"

namespace dorva::tracker {

// The schema version this program writes, kept in PRAGMA user_version.
inline constexpr long long kSqliteSchemaVersion = 3;

// Sets the connection up (WAL, synchronous, foreign keys, busy time-out) and
// brings the file to kSqliteSchemaVersion: creates the tables in a new file,
// migrates an older one. A file from a newer program is refused, since this
// one would not know what its tables mean. Throws StoreError.
void PrepareSqliteSchema(SqliteConnection& connection);

}  // namespace dorva::tracker
