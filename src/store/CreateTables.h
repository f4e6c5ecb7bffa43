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

// The version of its layout the open table file records (Evolution.h); 0 when it records none.
int FileLayoutVersion(sqlite3* db);
// Gives the open table file, when it records an earlier version of `layout`, the fields it
// lacks, in one immediate transaction. Returns an empty text on success.
QString EvolveTableFile(sqlite3* db, const TableLayout& layout);

// What a table file of this version holds beside its table: the indexes of the layout's indexed
// fields, where the layout counts its rows the kept counts (ItemCounts.h), the marks of its
// history (TableMarks.h), and where the layout keeps them the item events (ItemEvents.h). A store made
// before they were named, or by another tool, lacks some of them; a field the table does not
// have gets no index, and a table lacking a counted field no counts.
struct TableFileAdditions {
  bool keepsCounts = false; // KeepsCounts
  bool keepsMarks = false;  // KeepsMarks
  bool keepsEvents = false; // KeepsItemEvents
  bool lacksSome = false;   // one of them, or a field of a later version, is missing
};
// What the open file holds of them, each looked up once.
TableFileAdditions FindAdditions(sqlite3* db, const TableLayout& layout);
// Adds what the open file lacks: first the fields of its layout's later versions (EvolveTableFile),
// then each index in an immediate transaction of its own, then the counts in one, the marks in one
// and the item events (ItemEvents.h) in one, so two processes upgrading the file at once take turns and the
// second finds nothing to add, and another writer waits for one addition at most. Returns an empty text on
// success; what was added before a failure stays.
QString UpgradeTableFile(sqlite3* db, const TableLayout& layout);
// True when the table of `layout` in the open file has at least `rows` rows.
bool HoldsAtLeast(sqlite3* db, const TableLayout& layout, qint64 rows);
