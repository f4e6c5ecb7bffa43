/*
 * Builds the SQL for the marks kept beside a table, and checks for them or adds them to an open
 * file. The marks table and its trigger share the one name MarksName gives, and every statement
 * here quotes that name, so a change to it would part the code from the files that already hold
 * marks.
 */
#include "TableMarks.h"

#include "RawSql.h"

QString MarksName(const TableLayout& layout) {
  return layout.name + QStringLiteral(" MARKS");
}

// The trigger moves a reused id before it raises the mark: with LASTROWID 7, a row inserted as 5
// becomes 8 and the mark follows to 8. Were the mark raised first, it would equal a fresh row's id
// and that row would be moved too.
QString CreateMarksSql(const TableLayout& layout) {
  const QString marks = QuotedName(MarksName(layout)), table = QuotedName(layout.name);
  // Marks left without their trigger (their table was made anew) are kept and raised to the rows.
  return QStringLiteral(
             "CREATE TABLE IF NOT EXISTS %1 (LASTROWID INTEGER NOT NULL, DELETIONS INTEGER NOT NULL); "
             "INSERT INTO %1 SELECT 0, 0 WHERE NOT EXISTS (SELECT 1 FROM %1); "
             "UPDATE %1 SET LASTROWID = max(LASTROWID, (SELECT coalesce(max(rowid), 0) FROM %2)); "
             "CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN "
             "UPDATE %2 SET rowid = (SELECT LASTROWID + 1 FROM %1) "
             "WHERE rowid = NEW.rowid AND NEW.rowid <= (SELECT LASTROWID FROM %1); "
             "UPDATE %1 SET LASTROWID = (SELECT max(rowid) FROM %2) "
             "WHERE LASTROWID < (SELECT max(rowid) FROM %2); END;")
      .arg(marks, table);
}

// Both are asked for, since SQLite drops a trigger with its table while the marks table stays.
bool KeepsMarks(sqlite3* db, const TableLayout& layout) {
  return HasSchemaEntry(db, "table", MarksName(layout)) && HasSchemaEntry(db, "trigger", MarksName(layout));
}

QString AddMissingMarks(sqlite3* db, const TableLayout& layout) {
  return AddUnlessKept(
      db, [&] { return KeepsMarks(db, layout); }, [&] { return CreateMarksSql(layout); });
}

// In an empty table max(rowid) is NULL, which would make the outer max NULL too, hence the 0. A
// mark of 9 over a highest row of 6 gives 10.
QString NextRowidSql(const TableLayout& layout) {
  return QStringLiteral("(SELECT max(LASTROWID, coalesce((SELECT max(rowid) FROM %2), 0)) + 1 FROM %1)")
      .arg(QuotedName(MarksName(layout)), QuotedName(layout.name));
}

QString CountDeletionSql(const TableLayout& layout) {
  return QStringLiteral("UPDATE %1 SET DELETIONS = DELETIONS + 1").arg(QuotedName(MarksName(layout)));
}

QString DeletionsSql(const TableLayout& layout) {
  return QStringLiteral("SELECT DELETIONS FROM %1").arg(QuotedName(MarksName(layout)));
}
