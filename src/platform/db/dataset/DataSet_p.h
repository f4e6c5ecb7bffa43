#pragma once

// Internals of TDataSet: what a concrete dataset describes at Open, the cursor (the position
// and the row being entered or edited) and the rows it shows.

#include "EditBuffer.h"
#include "RowSnapshot.h"
#include "RowSource.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/drivers/Store.h"
#include "platform/db/sql/Statement.h"

#include <memory>

struct TDataSet::Source {
  Statement statement; // a SELECT of all fields or a COUNT, on a table such as "PISMA.DB"
  // Parameters holding the empty text, compared as the empty text is (the blank rule).
  std::vector<QString> blankParams;
  // The values of the statement parameters by name (upper case); an invalid value is unset.
  std::vector<std::pair<QString, QVariant>> params;
  bool canModify = true;
};

// How the cursor's state follows each operation:
//
//   operation     | browse                          | edit (row X)          | insert (new row N)
//   --------------+---------------------------------+-----------------------+----------------------
//   Insert        | start N                         | write X if changed,   | write N if changed
//                 |                                 | start N               | (else drop), start N
//   Edit          | edit current (none: Insert)     | nothing               | nothing
//   Post          | nothing                         | write X if changed    | write N if changed
//                 |                                 |                       | (else drop)
//   Delete        | delete current row              | delete X              | drop N
//   move/Refresh  | move / re-read                  | write X if changed    | write N if changed
//   Close         | close                           | drop the change       | drop N
//
// The row being entered is no position; it lives in the edit buffer alone.
struct TDataSet::Cursor {
  bool open = false;
  RowPos current;
  bool bof = true, eof = true;
  EditBuffer edit;
};

// The rows of an open dataset: its store (kept while closed where it says so) and the row
// source of its statement, the snapshot read from it, and the store's deletion mark at the
// last read.
struct TDataSet::Rows {
  explicit Rows(Cursor& cursor) : snapshot(&cursor.current, &cursor.edit.Before()) {}
  std::shared_ptr<Store> store;
  Source source;
  std::vector<TFieldDef> defs;
  std::vector<int> columns; // each field's place among the table's columns
  std::unique_ptr<RowSource> rows;
  RowSnapshot snapshot;
  quint64 deletionsSeen = 0;
};

// The field definition a declared column type gives: VARCHAR(n) / CHAR(n) text of width n,
// DATE, DOUBLE / FLOAT / REAL / NUMERIC, INTEGER / INT; anything else text without a width.
TFieldDef ColumnDef(const StoreColumn& column);
// "VARCHAR(30)", "DATE", "DOUBLE", "INTEGER".
QString TypeText(const TFieldDef& def);
// Checks that every field a condition (or COUNT) names is a column; fails with
// "<dataset>: Field '<field>' not found".
void CheckConditionFields(const QString& dataSetName, const Condition& condition,
                          const std::vector<StoreColumn>& columns);
// The values of a condition's placeholders in order: constants and parameter values, a date
// or a date and time at midnight as the stored 'yyyy-MM-dd', a text compared with a date field
// read as a date where it is one. Fails with "No value for parameter '<name>'".
std::vector<QVariant> ResolveBindings(const Condition& condition,
                                      const std::vector<std::pair<QString, QVariant>>& params,
                                      const std::vector<QString>& blankParams,
                                      const std::vector<StoreColumn>& columns);

// Fails with "<dataset>: Field '<field>' not found".
[[noreturn]] void FieldNotFound(const QString& dataSetName, const QString& field);
// The column of that name, without regard to case; null when there is none (or it is hidden).
const StoreColumn* FindColumn(const std::vector<StoreColumn>& columns, const QString& name);
