/*
 * Holds one SQLite connection and owns the statements prepared on it, so callers must not finalize
 * them.
 */
#include "RawStore.h"

#include <sqlite3.h>

RawStore::RawStore() {
  sqlite3_open_v2("PISMA.DB", &db_, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
}

RawStore::~RawStore() {
  // Statements go first, as sqlite3_close refuses to close a connection that still has some.
  for (sqlite3_stmt* statement : statements_)
    sqlite3_finalize(statement);
  sqlite3_close(db_);
}

sqlite3_stmt* RawStore::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
  statements_.push_back(statement);
  return statement;
}
