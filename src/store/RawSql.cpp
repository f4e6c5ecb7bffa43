/*
 * Runs small SQL steps on an open connection and reports them as a bool or an error text. The
 * schema checks all go through HasRow, and AddUnlessKept combines such a check with Exec to change
 * a file once.
 */
#include "RawSql.h"

#include "Layout.h"

#include <sqlite3.h>

bool HasRow(sqlite3* db, const QString& sql, const QStringList& texts) {
  sqlite3_stmt* stmt = nullptr;
  // A statement that cannot be prepared counts as no row, so callers cannot tell an error from
  // absence.
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) return false;
  for (int i = 0; i < texts.size(); ++i) {
    const QByteArray text = texts[i].toUtf8();
    // SQLite must copy the text, because the buffer ends with each pass of the loop.
    sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
  }
  const bool row = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return row;
}

bool HasColumn(sqlite3* db, const QString& table, const QString& column) {
  return HasRow(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE", {table, column});
}

bool HasSchemaEntry(sqlite3* db, const QString& type, const QString& name) {
  return HasRow(db, "SELECT 1 FROM sqlite_master WHERE type = ?1 AND name = ?2", {type, name});
}

bool HasTriggers(sqlite3* db, const QString& name) {
  for (const char* event : kFileTriggerEvents)
    if (!HasSchemaEntry(db, "trigger", TriggerName(name, event))) return false;
  return true;
}

QString Exec(sqlite3* db, const QString& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
  const QString error = rc == SQLITE_OK ? QString() : QString::fromUtf8(message);
  sqlite3_free(message);
  return error;
}

QString AddUnlessKept(sqlite3* db, const std::function<bool()>& kept, const std::function<QString()>& sql) {
  // This first check spares a complete file the write lock.
  if (kept()) return {};
  QString error = Exec(db, "BEGIN IMMEDIATE;");
  if (!error.isEmpty()) return error;
  if (!kept()) error = Exec(db, sql());
  if (!error.isEmpty()) {
    // The rollback's own result is dropped so that the caller gets the first error.
    Exec(db, "ROLLBACK;");
    return error;
  }
  return Exec(db, "COMMIT;");
}
