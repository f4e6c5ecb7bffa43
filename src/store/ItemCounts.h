#pragma once

#include "Layout.h"

#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

// The counts a table file keeps of its own rows, so that a count of the desk costs the same at
// any size. The table "<NAME> COUNTS" holds one row per combination of the layout's
// `countedValues` (the value, a blank one as '') and `countedBlanks` (1 when the field has a
// value, 0 when it is blank), and in N how many rows of the table have that combination.
// Triggers on the table keep N exact under every insert, update and delete, whoever writes
// (the desk, or sqlite3 on the file), in the writer's own transaction.
//
// Not covered: a row that INSERT OR REPLACE or UPDATE OR REPLACE overwrites through its rowid
// is deleted without delete triggers unless the writer turned on recursive_triggers.

// The fields the counts are kept by: the layout's `countedValues`, then its `countedBlanks`.
std::vector<QString> CountedNames(const TableLayout& layout);
// "PISMA COUNTS" (unquoted).
QString CountsTableName(const TableLayout& layout);
// "PISMA COUNTS INSERT" (unquoted): the trigger of the table for `event` (INSERT, DELETE, ...).
QString CountsTriggerName(const TableLayout& layout, const char* event);

// The counts' key, described once for both stores and written in each one's SQL: one column per
// counted field, the value as text (a blank one as '') for `countedValues`, 1 or 0 for whether a
// field of `countedBlanks` has a value. The folder's SQLite holds any value in any field (a
// number field may hold an empty text, which is blank) and joins it as it is; the server's fields
// hold their own type only, so its numbers are cast to text.
enum class CountsDialect { Folder, Server };
class CountsKey {
public:
  CountsKey(const TableLayout& layout, CountsDialect dialect);
  // The key columns' names, quoted for the store.
  const QStringList& Columns() const { return columns_; }
  // Each column with its type, for the counts table.
  QStringList Declarations() const;
  // The key of the row `row` ("NEW", "OLD", a table or its alias): one expression per column.
  QStringList Of(const QString& row) const;

private:
  struct Part {
    QString field; // quoted
    bool blank;    // counted by whether it has a value
    bool text;
  };
  CountsDialect dialect_;
  std::vector<Part> parts_;
  QStringList columns_;
};

// The statements creating the counts table and its triggers on an empty table.
QString CreateCountsSql(const TableLayout& layout);
// Gives an open table file that lacks them the counts table, filled from the rows, and its
// triggers, in one immediate transaction; the table's fields stay as they are. A layout without
// counted fields, or a table without one of them, gets none. Returns an empty text on success.
QString AddMissingCounts(sqlite3* db, const TableLayout& layout);
// True when the layout counts by some fields and the file's table has every one of them.
bool CanKeepCounts(sqlite3* db, const TableLayout& layout);
// True when the file holds the counts table and all its triggers.
bool KeepsCounts(sqlite3* db, const TableLayout& layout);
