/*
 * Opens an SQLite file read-only, runs its quick check and returns the first problem found, or an
 * empty text.
 */
#include "TableCheck.h"

#include <QFile>
#include <sqlite3.h>

QString TableFileDamage(const QString& path) {
  sqlite3* db = nullptr;
  QString damage;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close.
    damage = QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
      damage = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (sqlite3_step(check) != SQLITE_ROW) {
      damage = QString::fromUtf8(sqlite3_errmsg(db));
    } else if (const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
               QString::fromUtf8(result) != QLatin1String("ok")) {
      damage = QString::fromUtf8(result);
    }
    // Must come before the close, which fails while a statement is open; a null statement is
    // ignored.
    sqlite3_finalize(check);
  }
  // Needed after a failed open too, as SQLite usually hands out a handle even then.
  sqlite3_close(db);
  return damage;
}
