#pragma once

#include <QString>

struct sqlite3;

// Why the table file at `path` could not be opened or put in the desk's mode, from the failed call's
// extended code and system error on `db`, named for what it is with what puts it right:
// - another program holds the table (SQLITE_BUSY, SQLITE_LOCKED: one in exclusive locking mode);
// - the disk is full (SQLITE_FULL, or an I/O error of ENOSPC, EDQUOT or EFBIG, a file size limit);
// - the folder is read-only (a failure to open, create or write, in a folder this user may not write);
// - anything else in SQLite's own words, so a file that is no database or whose pages are damaged is
//   named so by them, and only such a file.
QString OpenFailure(sqlite3* db, const QString& path);
