#include "TableCheck.h"

#include "LogFiles.h"

#include <QFile>
#include <sqlite3.h>

namespace {

// SQLite's message when the last call failed because the file is no database or its pages are
// damaged; empty for any other cause (a lock another program holds, a folder it may not read).
QString Damage(sqlite3* db) {
  const int code = sqlite3_extended_errcode(db) & 0xff;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
}

} // namespace

QString TableFileDamage(const QString& path) {
  // Reading a file in WAL mode makes its log files when they are missing.
  const LogFiles logFiles(path);
  sqlite3* db = nullptr;
  QString damage;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    damage = Damage(db);
  } else {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) {
      damage = Damage(db);
    } else if (sqlite3_step(check) != SQLITE_ROW) {
      damage = Damage(db);
    } else if (const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
               QString::fromUtf8(result) != QLatin1String("ok")) {
      damage = QString::fromUtf8(result);
    }
    sqlite3_finalize(check);
  }
  sqlite3_close(db);
  logFiles.RemoveMade();
  return damage;
}
