#pragma once

#include <QString>

struct sqlite3;

// Why the table file at `path` could not be opened or put in the desk's mode, from the failed call's
// extended code and system error on `db`, named for what it is with what puts it right:
// - another program holds the table (SQLITE_BUSY, SQLITE_LOCKED: one in exclusive locking mode);
// - the disk is full (SQLITE_FULL, or a file that could not be written or made for ENOSPC, EDQUOT or
//   EFBIG, a file size limit);
// - the folder is read-only (a failure to open, create or write, in a folder this user may not write);
// - anything else in SQLite's own words ("file is not a database"); whether a file is damaged is
//   told by its check (store/TableCheck.h), never by a failure to open it.
QString OpenFailure(sqlite3* db, const QString& path);
