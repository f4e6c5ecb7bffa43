#pragma once

#include <QString>
#include <chrono>

struct sqlite3;

// Puts an open table file in the mode the desk writes it in: WAL, synchronous=FULL, and the log
// cut back to 4 MB whenever a checkpoint has emptied it. Two connections switching a
// rollback-journal file to WAL at the same moment deadlock, and SQLite answers one of them with
// "database is locked" at once, without waiting; that one tries again, a few milliseconds
// apart, for up to `timeout`. Returns an empty text on success, else SQLite's message.
QString UseWal(sqlite3* db, std::chrono::milliseconds timeout);
