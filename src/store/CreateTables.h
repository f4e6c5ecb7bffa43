#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// Creates the table file `path` holding one empty table of `layout`. Refuses an existing file.
// Returns an empty text on success, else what went wrong.
QString CreateTableFile(const QString& path, const TableLayout& layout);

// Creates empty PISMA.DB and VRECE.DB in `dir`, all or nothing: each table is built complete
// under a temporary name ("PISMA.DB.part", renamed "PISMA.DB.ready" once complete), and the two
// are moved into place only when both are ready. A run interrupted while moving them is
// finished by the next run. Refuses a folder holding both files, and reports a folder holding
// one of them without the other, saying what to delete. Returns an empty text on success.
QString CreateEmptyStore(const QString& dir);

// Adds the indexes of the layout's indexed fields that an open table file lacks, as a store made
// before they were named does; the table's fields stay as they are. One immediate transaction
// an index, so two processes opening the file at once take turns and the second finds nothing
// to add, and another writer waits for one index at most. A field the table does not have gets
// no index. Returns an empty text on success, the indexes added before a failure staying.
QString AddMissingIndexes(sqlite3* db, const TableLayout& layout);
// True when the file has the index of every indexed field its table has.
bool HasEveryIndex(sqlite3* db, const TableLayout& layout);
