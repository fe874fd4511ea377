// Copies of the store for the operator: `velk-service backup DEST` while the service runs,
// `velk-service restore SOURCE` into a new store before it starts.
//
// SQLite: SQLite's online backup of DIR/velk.sqlite3 in one step, from a read transaction of
// its own, so DEST is the database as one commit left it; writers go on meanwhile (WAL), and
// DEST is itself a SQLite database. PostgreSQL: pg_dump of the configured database (one
// snapshot, writers go on) as a plain SQL script without owners or privileges, so it loads
// into a database of any user; restore runs it with psql (stopping at the first error).
// pg_dump and psql are taken from the newest /usr/lib/postgresql/<version>/bin (beside pg_ctl;
// a pg_dump older than the server refuses), else from PATH.
//
// Both write DEST under a temporary name beside it and rename it when complete, so DEST is
// never a partial copy; an existing DEST is replaced only by a complete one. Failures throw
// std::runtime_error with a message for the operator (no password: libpq's messages carry none).
#pragma once

#include <string>

#include "service/settings.h"

namespace velk::service {

void backupStore(const Settings& settings, const std::string& dataDir, const std::string& dest);

// Loads a copy that backupStore wrote into the configured store, which must hold no tables
// yet (a new data folder, a new database): a restore never overwrites data.
void restoreStore(const Settings& settings, const std::string& dataDir, const std::string& source);

// The full path of a PostgreSQL client program (pg_dump, psql); empty when not found.
std::string findPostgresProgram(const std::string& name);

}  // namespace velk::service
