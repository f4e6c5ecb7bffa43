#include "CreateTables.h"

#include "ItemCounts.h"
#include "RawSql.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace {

QString IndexName(const TableLayout& layout, const QString& field) {
  return layout.name + ' ' + field;
}

QString CreateIndexSql(const TableLayout& layout, const QString& field) {
  return QStringLiteral(" CREATE INDEX IF NOT EXISTS %1 ON %2 (%3);")
      .arg(QuotedName(IndexName(layout, field)), QuotedName(layout.name), QuotedName(field));
}

QString CreateTableSql(const TableLayout& layout) {
  QStringList columns;
  for (const StoreField& field : layout.fields)
    columns << QuotedName(field.name) + ' ' + DeclaredType(field);
  QString sql = QStringLiteral("CREATE TABLE %1 (%2);").arg(QuotedName(layout.name), columns.join(", "));
  for (const QString& field : layout.indexed)
    sql += CreateIndexSql(layout, field);
  if (!layout.countedValues.empty() || !layout.countedBlanks.empty()) sql += ' ' + CreateCountsSql(layout);
  return sql;
}

} // namespace

QString AddMissingIndexes(sqlite3* db, const TableLayout& layout) {
  QString sql;
  for (const QString& field : layout.indexed)
    if (HasRow(db, "SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
               {layout.name, field}) &&
        !HasRow(db, "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1",
                {IndexName(layout, field)}))
      sql += CreateIndexSql(layout, field);
  if (sql.isEmpty()) return {};
  const QString error = Exec(db, "BEGIN IMMEDIATE;" + sql + " COMMIT;");
  if (!error.isEmpty()) Exec(db, "ROLLBACK;");
  return error;
}

QString CreateTableFile(const QString& path, const TableLayout& layout) {
  if (QFileInfo::exists(path)) return QStringLiteral("%1 exists already; it is not overwritten").arg(path);
  sqlite3* db = nullptr;
  const QByteArray file = QFile::encodeName(path);
  int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  QString error;
  if (rc == SQLITE_OK) {
    const QByteArray sql = ("PRAGMA journal_mode=WAL; " + CreateTableSql(layout)).toUtf8();
    char* message = nullptr;
    rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(message));
    sqlite3_free(message);
  } else {
    error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
  }
  sqlite3_close(db);
  if (!error.isEmpty()) {
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
  }
  return error;
}

QString CreateEmptyStore(const QString& dir) {
  const QDir folder(dir);
  if (!folder.exists()) return QStringLiteral("%1 is not a folder").arg(dir);
  const TableLayout* layouts[] = {&PismaLayout(), &VreceLayout()};
  for (const TableLayout* layout : layouts) {
    const QString path = folder.filePath(layout->fileName);
    if (QFileInfo::exists(path)) return QStringLiteral("%1 exists already; no table was created").arg(path);
  }
  for (const TableLayout* layout : layouts) {
    const QString error = CreateTableFile(folder.filePath(layout->fileName), *layout);
    if (!error.isEmpty()) return error;
  }
  return {};
}
