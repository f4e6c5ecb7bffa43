#pragma once

#include "Layout.h"

#include <QString>

// Creates the table file `path` holding one empty table of `layout`. Refuses an existing file.
// Returns an empty text on success, else what went wrong.
QString CreateTableFile(const QString& path, const TableLayout& layout);

// Creates empty PISMA.DB and VRECE.DB in `dir`. When either file exists already, creates
// neither and says which one is in the way. Returns an empty text on success.
QString CreateEmptyStore(const QString& dir);
