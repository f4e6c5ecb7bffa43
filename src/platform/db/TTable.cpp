/*
 * Describes one table file as a SELECT of all its fields, with the filter as its condition, for
 * TDataSet::Open to run.
 */
#include "TTable.h"

#include "EDatabaseError.h"
#include "platform/db/dataset/DataSet_p.h"

#include <QFileInfo>

TTable::TTable(QString name) : TDataSet(std::move(name)) {}

void TTable::SetTableName(const QString& fileName) {
  if (Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
  tableName_ = fileName;
}

// Changing the filter of an open table reads it again (a row being entered is dropped).
void TTable::Reopen() {
  if (!Active()) return;
  // The setters store the new filter before this runs, because Open calls Describe, which reads
  // it.
  Close();
  Open();
}

void TTable::SetFilter(const QString& expression) {
  if (expression == filter_) return;
  filter_ = expression;
  // A filter text that is not switched on has no effect on the rows, so the table need not be read
  // again.
  if (filtered_) Reopen();
}

void TTable::SetFiltered(bool on) {
  if (on == filtered_) return;
  filtered_ = on;
  Reopen();
}

TDataSet::Source TTable::Describe() {
  if (tableName_.isEmpty())
    throw EDatabaseError(QStringLiteral("%1: Missing TableName property").arg(Name()));
  Statement statement;
  statement.kind = StatementKind::SelectAll;
  // "PISMA" becomes "PISMA.DB", and the table name below is then "PISMA"; a given extension is
  // kept.
  statement.fileName = QFileInfo(tableName_).suffix().isEmpty() ? tableName_ + ".DB" : tableName_;
  statement.tableName = QFileInfo(statement.fileName).completeBaseName();
  if (filtered_ && !filter_.trimmed().isEmpty())
    statement.where = ParseCondition(filter_, statement.tableName);
  Source source;
  source.statement = statement;
  source.canModify = true;
  return source;
}
