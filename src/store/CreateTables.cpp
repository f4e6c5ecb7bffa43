/*
 * Builds the SQLite file of a table layout, brings an existing file up to its layout, and sets up
 * a folder with both empty tables. One schema text gives a new file its table, indexes, counts,
 * events, marks and version together. An existing file first gains missing fields through the
 * shared evolution, and then its indexes and other additions one by one. The evolution and the
 * index step look for what is missing before they write, so a repeated run has nothing to add
 * there. Failures travel back as text, and an empty text means success.
 */
#include "CreateTables.h"

#include "Evolution.h"
#include "ItemCounts.h"
#include "ItemEvents.h"
#include "RawSql.h"
#include "TableMarks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

// LacksIndex finds an index by this name alone, so another way of joining the parts would make
// every existing file seem to lack its indexes and gain a second set.
QString IndexName(const TableLayout& layout, const QString& field) {
  return layout.name + ' ' + field;
}

// The leading space lets the statement follow another one directly. IF NOT EXISTS covers a process
// that added the index after LacksIndex looked but before this one got the write lock.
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
  if (!CountedNames(layout).empty()) sql += ' ' + CreateCountsSql(layout);
  if (layout.keepsEvents) sql += ' ' + CreateItemEventsSql();
  // With the layout's version recorded at creation, NeedsEvolving is false for a new file.
  return sql + ' ' + CreateMarksSql(layout) +
         QStringLiteral(" PRAGMA user_version = %1;").arg(LayoutVersion(layout));
}

// A field the table does not have counts as not lacking its index, since CREATE INDEX on a missing
// column would fail.
bool LacksIndex(sqlite3* db, const TableLayout& layout, const QString& field) {
  return HasColumn(db, layout.name, field) && !HasSchemaEntry(db, "index", IndexName(layout, field));
}

// The table file's side of the evolution (Evolution.h).
class FileTable : public EvolvingTable {
public:
  FileTable(sqlite3* db, const TableLayout& layout) : db_(db), layout_(layout) {}
  int RecordedVersion() override { return FileLayoutVersion(db_); }
  bool HasField(const QString& name) override { return HasColumn(db_, layout_.name, name); }
  QString AddField(const StoreField& field) override {
    return Exec(db_, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3;")
                         .arg(QuotedName(layout_.name), QuotedName(field.name), DeclaredType(field)));
  }
  // The version is part of the database file and changes under the transaction, so a rollback
  // takes it back along with the added columns.
  QString RecordVersion(int version) override {
    return Exec(db_, QStringLiteral("PRAGMA user_version = %1;").arg(version));
  }

private:
  sqlite3* db_;
  // Only a reference is kept: the layout must outlive this object.
  const TableLayout& layout_;
};

} // namespace

// A failed read gives 0 as well, which the evolution treats as version 1.
int FileLayoutVersion(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    version = sqlite3_column_int(stmt, 0);
  sqlite3_finalize(stmt);
  return version;
}

QString EvolveTableFile(sqlite3* db, const TableLayout& layout) {
  // Checked without a lock, so a current file costs no write. For a layout at version 2, a file
  // recording 0 or 1 goes on, and one recording 2 or 3 returns here.
  if (!NeedsEvolving(FileLayoutVersion(db), layout)) return {};
  QString error = Exec(db, "BEGIN IMMEDIATE;");
  if (!error.isEmpty()) return error;
  // Another process may have evolved it while this one waited for the write lock.
  FileTable table(db, layout);
  error = EvolveTable(table, layout);
  if (!error.isEmpty()) {
    Exec(db, "ROLLBACK;");
    return error;
  }
  return Exec(db, "COMMIT;");
}

TableFileAdditions FindAdditions(sqlite3* db, const TableLayout& layout) {
  TableFileAdditions found;
  found.keepsCounts = KeepsCounts(db, layout);
  found.keepsMarks = KeepsMarks(db, layout);
  found.keepsEvents = KeepsItemEvents(db, layout);
  // An addition counts as lacking only where it could be made: events if the layout keeps them,
  // counts if the table can have them. Otherwise such a file would be reported as lacking
  // something after every upgrade.
  found.lacksSome = NeedsEvolving(FileLayoutVersion(db), layout) || !found.keepsMarks ||
                    (layout.keepsEvents && !found.keepsEvents) ||
                    (!found.keepsCounts && CanKeepCounts(db, layout)) ||
                    std::any_of(layout.indexed.begin(), layout.indexed.end(),
                                [&](const QString& field) { return LacksIndex(db, layout, field); });
  return found;
}

QString UpgradeTableFile(sqlite3* db, const TableLayout& layout) {
  // Fields come first, because an index on a later version's field needs its column to exist.
  if (const QString error = EvolveTableFile(db, layout); !error.isEmpty()) return error;
  for (const QString& field : layout.indexed) {
    if (!LacksIndex(db, layout, field)) continue;
    const QString error = Exec(db, "BEGIN IMMEDIATE;" + CreateIndexSql(layout, field) + " COMMIT;");
    if (!error.isEmpty()) {
      // An error after BEGIN leaves the transaction open, and the connection could not begin
      // another.
      Exec(db, "ROLLBACK;");
      return error;
    }
  }
  if (const QString error = AddMissingCounts(db, layout); !error.isEmpty()) return error;
  if (const QString error = AddMissingMarks(db, layout); !error.isEmpty()) return error;
  return AddMissingItemEvents(db, layout);
}

// Stops at the row asked for instead of counting the table: for 1000 rows it skips 999 and looks
// for one more. `rows` must be at least 1.
bool HoldsAtLeast(sqlite3* db, const TableLayout& layout, qint64 rows) {
  return HasRow(
      db, "SELECT 1 FROM " + QuotedName(layout.name) + " LIMIT 1 OFFSET " + QString::number(rows - 1), {});
}

QString CreateTableFile(const QString& path, const TableLayout& layout) {
  if (QFileInfo::exists(path)) return QStringLiteral("%1 exists already; it is not overwritten").arg(path);
  sqlite3* db = nullptr;
  const QByteArray file = QFile::encodeName(path);
  int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  QString error;
  if (rc == SQLITE_OK) {
    // The journal mode is set before BEGIN because SQLite cannot switch to WAL inside a
    // transaction.
    const QByteArray sql =
        ("PRAGMA journal_mode=WAL; BEGIN; " + CreateTableSql(layout) + " COMMIT;").toUtf8();
    char* message = nullptr;
    rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(message));
    sqlite3_free(message);
  } else {
    error = QStringLiteral("cannot create %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
  }
  // Closing the last connection folds the write-ahead log into the file, which lets
  // CreateEmptyStore rename the main file alone. A handle from a failed open needs closing too.
  sqlite3_close(db);
  if (!error.isEmpty()) {
    // The file did not exist on entry, so what is removed here is this call's own unfinished work.
    QFile::remove(path);
    QFile::remove(path + "-wal");
    QFile::remove(path + "-shm");
  }
  return error;
}

namespace {

// Whether a file holds rows of the table of `layout`. What an interrupted run leaves holds none
// (an empty table, or a file without its table).
bool HoldsRows(const QString& path, const TableLayout& layout) {
  sqlite3* db = nullptr;
  const bool rows =
      sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      HoldsAtLeast(db, layout, 1);
  sqlite3_close(db);
  return rows;
}

} // namespace

QString CreateEmptyStore(const QString& dir) {
  const QDir folder(dir);
  if (!folder.exists()) return QStringLiteral("%1 is not a folder").arg(dir);
  const TableLayout* layouts[] = {&PismaLayout(), &VreceLayout()};
  std::vector<const TableLayout*> present, missing;
  for (const TableLayout* layout : layouts)
    (QFileInfo::exists(folder.filePath(layout->fileName)) ? present : missing).push_back(layout);
  if (missing.empty())
    return QStringLiteral("%1 and %2 exist already; no table was created")
        .arg(folder.filePath(layouts[0]->fileName), folder.filePath(layouts[1]->fileName));
  const auto ready = [&](const TableLayout* layout) { return folder.filePath(layout->fileName + ".ready"); };
  // With one table present, a ready file for the other means a run stopped between the two final
  // renames: PISMA.DB in place and VRECE.DB.ready waiting, for example. That case passes on to the
  // last loop, which finishes the move.
  if (!present.empty() && !QFileInfo::exists(ready(missing.front()))) {
    const QString there = folder.filePath(present.front()->fileName);
    const QString absent = folder.filePath(missing.front()->fileName);
    if (HoldsRows(there, *present.front()))
      return QStringLiteral("%1 exists without %2; no table was created").arg(there, absent);
    return QStringLiteral("%1 exists without %2: the folder was left half-made; delete %1 and run again")
        .arg(there, absent);
  }
  // Each missing table is built under a temporary name, then marked ready by a rename; a part
  // left by an interrupted run is incomplete and built again.
  for (const TableLayout* layout : missing) {
    if (QFileInfo::exists(ready(layout))) continue;
    const QString part = folder.filePath(layout->fileName + ".part");
    // CreateTableFile refuses an existing file, and a leftover log or journal could be taken for
    // the new file's own.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      QFile::remove(part + suffix);
    if (const QString error = CreateTableFile(part, *layout); !error.isEmpty()) return error;
    if (!QFile::rename(part, ready(layout))) return QStringLiteral("cannot rename %1").arg(part);
  }
  // Starts only once every missing table is ready, so a failure while building puts no table in
  // place.
  for (const TableLayout* layout : missing)
    if (!QFile::rename(ready(layout), folder.filePath(layout->fileName)))
      return QStringLiteral("cannot rename %1").arg(ready(layout));
  return {};
}
