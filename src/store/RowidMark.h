#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// The highest row id a table file's table ever held, kept beside it so that the desk gives a
// new row an id above every id that was ever used: SQLite alone would give the next row the id
// of a deleted last row, and a view still showing that row would take the new one for it. The
// table "<NAME> LAST ROWID" holds one row, N; a trigger raises N to every inserted row's id,
// whoever inserts, and moves a row that another tool inserted under an id at or below N above
// it, so that no id ever names a second row.

// "PISMA LAST ROWID" (unquoted).
QString RowidMarkName(const TableLayout& layout);
// The statements creating the mark and its trigger, N filled from the rows there are.
QString CreateRowidMarkSql(const TableLayout& layout);
// True when the file holds the mark and its trigger.
bool KeepsRowidMark(sqlite3* db, const TableLayout& layout);
// Gives an open table file that lacks it the mark, in one immediate transaction. Returns an
// empty text on success.
QString AddMissingRowidMark(sqlite3* db, const TableLayout& layout);
// The id of a new row, as an SQL expression: one above the mark and every row.
QString NextRowidSql(const TableLayout& layout);
