#include "RowidMark.h"

#include "RawSql.h"

QString RowidMarkName(const TableLayout& layout) {
  return layout.name + QStringLiteral(" LAST ROWID");
}

QString CreateRowidMarkSql(const TableLayout& layout) {
  const QString mark = QuotedName(RowidMarkName(layout)), table = QuotedName(layout.name);
  // A mark left without its trigger (its table was made anew) is kept and raised to the rows.
  // A row another tool inserted under an id at or below the mark (SQLite reuses a deleted last
  // row's id) is moved above it.
  return QStringLiteral(
             "CREATE TABLE IF NOT EXISTS %1 (N INTEGER NOT NULL); "
             "INSERT INTO %1 SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM %1); "
             "UPDATE %1 SET N = max(N, (SELECT coalesce(max(rowid), 0) FROM %2)); "
             "CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN "
             "UPDATE %2 SET rowid = (SELECT N + 1 FROM %1) "
             "WHERE rowid = NEW.rowid AND NEW.rowid <= (SELECT N FROM %1); "
             "UPDATE %1 SET N = (SELECT max(rowid) FROM %2) WHERE N < (SELECT max(rowid) FROM %2); END;")
      .arg(mark, table);
}

bool KeepsRowidMark(sqlite3* db, const TableLayout& layout) {
  return HasSchemaEntry(db, "table", RowidMarkName(layout)) &&
         HasSchemaEntry(db, "trigger", RowidMarkName(layout));
}

QString AddMissingRowidMark(sqlite3* db, const TableLayout& layout) {
  if (KeepsRowidMark(db, layout)) return {};
  QString error = Exec(db, "BEGIN IMMEDIATE;");
  if (!error.isEmpty()) return error;
  // Another process may have added it while this one waited for the write lock.
  if (!KeepsRowidMark(db, layout)) error = Exec(db, CreateRowidMarkSql(layout));
  if (!error.isEmpty()) {
    Exec(db, "ROLLBACK;");
    return error;
  }
  return Exec(db, "COMMIT;");
}

QString NextRowidSql(const TableLayout& layout) {
  return QStringLiteral("(SELECT max(N, coalesce((SELECT max(rowid) FROM %2), 0)) + 1 FROM %1)")
      .arg(QuotedName(RowidMarkName(layout)), QuotedName(layout.name));
}
