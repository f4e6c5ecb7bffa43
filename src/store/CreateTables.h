#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// Creates the table file `path` holding one empty table of `layout`. Refuses an existing file.
// Returns an empty text on success, else what went wrong.
QString CreateTableFile(const QString& path, const TableLayout& layout);

// Creates empty PISMA.DB and VRECE.DB in `dir`. When either file exists already, creates
// neither and says which one is in the way. Returns an empty text on success.
QString CreateEmptyStore(const QString& dir);

// Adds the indexes of the layout's indexed fields that an open table file lacks, as a store made
// before they were named does; the table's fields stay as they are. One immediate transaction,
// so two processes opening the file at once take turns and the second finds nothing to add.
// A field the table does not have gets no index. Returns an empty text on success.
QString AddMissingIndexes(sqlite3* db, const TableLayout& layout);
