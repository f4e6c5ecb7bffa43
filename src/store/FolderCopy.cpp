// The folder's ends of a copy: table files read in one read transaction each, and a target
// built under temporary names and moved into place when complete.
#include "CreateTables.h"
#include "RawSql.h"
#include "StoreCopy_p.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Fields are selected in layout order, the order of the placeholders in InsertRowSql, so a value
// keeps its position from source to target. Reading by rowid makes the new table receive the rows
// in their old order.
QString SelectSql(const TableLayout& layout) {
  return QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
      .arg(QuotedFieldNames(layout), QuotedName(layout.name));
}

// What in the open file keeps it from being read as the table of `layout`; empty when nothing.
QString UnreadableTable(sqlite3* db, const QString& path, const TableLayout& layout) {
  // Opening a file does not yet read it, so this first query is where a file that is no database
  // shows itself.
  if (const QString error = Exec(db, "SELECT count(*) FROM sqlite_master"); !error.isEmpty())
    return QStringLiteral("cannot read %1: %2").arg(path, error);
  if (!HasRow(db, "SELECT 1 FROM pragma_table_info(?1)", {layout.name}))
    return QStringLiteral("%1 holds no table %2").arg(path, layout.name);
  for (const StoreField& field : layout.fields)
    if (!HasColumn(db, layout.name, field.name))
      return QStringLiteral("%1: table %2 has no field %3").arg(path, layout.name, field.name);
  return {};
}

// Returns null and fills `error` on failure. The message is read before the close because it
// belongs to the handle.
sqlite3* OpenReadOnly(const QString& path, QString& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    return nullptr;
  }
  // Waits up to 5 seconds for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(db, 5000);
  return db;
}

// Reads one table at a time: Start opens its file and prepares the query, Next delivers the rows,
// and the next Start or the destructor closes the file. Each table has a transaction of its own,
// so the two snapshots are taken at different moments.
class FolderSource final : public CopySource {
public:
  explicit FolderSource(const QString& dir) : dir_(dir) {}
  ~FolderSource() override { Close(); }

  // Opens both files in turn, so that trouble with the second can be known before any row of the
  // first is copied.
  QString Check() override {
    for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
      if (QString error = Open(*layout); !error.isEmpty()) return error;
      Close();
    }
    return {};
  }

  QString Start(const TableLayout& layout) override {
    if (QString error = Open(layout); !error.isEmpty()) return error;
    const QString path = dir_.filePath(layout.fileName);
    const QByteArray sql = SelectSql(layout).toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt_, nullptr) != SQLITE_OK)
      return QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db_)));
    columns_ = int(layout.fields.size());
    return {};
  }

  // Needs a successful Start. False means either the end of the rows or a failure, and only a
  // failure sets `error`, so the caller must pass an empty text and look at it afterwards.
  bool Next(CopyRow& row, QString& error) override {
    const int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW) {
      if (rc != SQLITE_DONE)
        error = QStringLiteral("cannot read %1: %2").arg(path_, QString::fromUtf8(sqlite3_errmsg(db_)));
      return false;
    }
    // Starts from invalid values, so a NULL column, which the switch leaves alone, reaches
    // FolderTarget::Write as invalid and is bound as NULL again.
    row.assign(size_t(columns_), QVariant());
    for (int i = 0; i < columns_; ++i) {
      switch (sqlite3_column_type(stmt_, i)) {
      case SQLITE_INTEGER:
        row[size_t(i)] = qint64(sqlite3_column_int64(stmt_, i));
        break;
      case SQLITE_FLOAT:
        row[size_t(i)] = sqlite3_column_double(stmt_, i);
        break;
      case SQLITE_TEXT:
        // The length is passed along, so a text containing a zero character is not cut short
        // there.
        row[size_t(i)] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                           sqlite3_column_bytes(stmt_, i));
        break;
      case SQLITE_BLOB:
        row[size_t(i)] = QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                    sqlite3_column_bytes(stmt_, i));
        break;
      default:
        break;
      }
    }
    return true;
  }

private:
  // Opens the table file and begins its read transaction, which the checks already read in.
  QString Open(const TableLayout& layout) {
    Close();
    path_ = dir_.filePath(layout.fileName);
    if (!QFileInfo(path_).isFile()) return QStringLiteral("%1 does not exist").arg(path_);
    QString error;
    db_ = OpenReadOnly(path_, error);
    if (!db_) return error;
    // A plain BEGIN takes no lock yet; the snapshot starts with the first read, in
    // UnreadableTable, and the rows read later come from that same snapshot.
    if (error = Exec(db_, "BEGIN"); !error.isEmpty())
      return QStringLiteral("cannot read %1: %2").arg(path_, error);
    return UnreadableTable(db_, path_, layout);
  }

  // The statement goes first, because sqlite3_close refuses a connection that still has one. Both
  // calls accept null, so closing twice does no harm.
  void Close() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
  }

  QDir dir_;
  QString path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  int columns_ = 0;
};

// Expects Open, then StartTable, Write for each row and EndTable per table, then Finish. A table
// is written as ".part", renamed ".ready" when committed, and moved to its final name by Finish.
// Until Finish succeeds, the destructor treats the copy as failed and removes what `made_` lists.
class FolderTarget final : public CopyTarget {
public:
  explicit FolderTarget(const QString& dir) : dir_(dir) {}

  // The connection is closed before its files are removed. rmdir takes away only an empty folder,
  // so anything else put there meanwhile stays. After a successful Finish there is nothing left to
  // remove.
  ~FolderTarget() override {
    CloseTable();
    for (const QString& path : made_)
      for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + suffix);
    if (createdFolder_) QDir().rmdir(dir_.path());
  }

  // Refuses a folder whose tables hold rows, a half-made one, and one a desk works on.
  QString Open() {
    // Finish moves PISMA.DB first, so a stop between the moves leaves VRECE.DB.ready, which holds
    // rows belonging to the PISMA.DB already in place. Starting a new copy over it would lose
    // them.
    for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()})
      if (const QString ready = Ready(*layout); QFileInfo::exists(ready))
        return QStringLiteral("%1 is left from a copy interrupted while moving its tables into place; rename "
                              "it to %2 to finish that copy")
            .arg(ready, dir_.filePath(layout->fileName));
    if (!dir_.exists()) {
      if (QFileInfo::exists(dir_.path())) return QStringLiteral("%1 is not a folder").arg(dir_.path());
      if (!QDir().mkpath(dir_.path())) return QStringLiteral("cannot create %1").arg(dir_.path());
      createdFolder_ = true;
      return {};
    }
    return CheckEmpty();
  }

  bool Strict() const override { return false; }

  QString StartTable(const TableLayout& layout) override {
    // Leftovers of an earlier run have to go, as CreateTableFile refuses an existing file and an
    // old log must not be read into the new one.
    const QString part = dir_.filePath(layout.fileName + ".part");
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
      QFile::remove(part + suffix);
    // Listed before the file is created, so the destructor also cleans up after a start that fails
    // halfway.
    made_.push_back(part);
    if (QString error = CreateTableFile(part, layout); !error.isEmpty()) return error;
    if (sqlite3_open_v2(QFile::encodeName(part).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
      return Failed(part);
    if (QString error = Exec(db_, "PRAGMA synchronous=NORMAL; BEGIN"); !error.isEmpty())
      return QStringLiteral("cannot write %1: %2").arg(part, error);
    const QByteArray sql = InsertRowSql(layout).toUtf8();
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt_, nullptr) != SQLITE_OK) return Failed(part);
    // Only the address is kept, so the layout must live until EndTable; the shared ones of
    // Layout.cpp do.
    layout_ = &layout;
    part_ = part;
    return {};
  }

  // Value i goes to placeholder i + 1, as SQLite counts from 1. Resetting a statement keeps its
  // bindings, so a row must have an entry for every field, invalid for NULL; a shorter one would
  // repeat values of the row before.
  QString Write(const CopyRow& row) override {
    for (size_t i = 0; i < row.size(); ++i) {
      const int index = int(i) + 1;
      const QVariant& value = row[i];
      if (!value.isValid()) {
        sqlite3_bind_null(stmt_, index);
      } else if (value.typeId() == QMetaType::Double) {
        sqlite3_bind_double(stmt_, index, value.toDouble());
      } else if (value.typeId() == QMetaType::LongLong) {
        sqlite3_bind_int64(stmt_, index, value.toLongLong());
      } else {
        const QByteArray text = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since `text` is gone before the step
        // below.
        sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
      }
    }
    const int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    return rc == SQLITE_DONE ? QString() : Failed(part_);
  }

  // Commits and closes the table, which is then complete: renamed to ".ready".
  QString EndTable() override {
    if (QString error = Exec(db_, "COMMIT"); !error.isEmpty())
      return QStringLiteral("cannot write %1: %2").arg(part_, error);
    // Closing comes before the rename: it folds the write-ahead log into the file, while a rename
    // of an open file would leave the log behind under the old name.
    CloseTable();
    const QString ready = Ready(*layout_);
    if (!QFile::rename(part_, ready)) return QStringLiteral("cannot rename %1").arg(part_);
    // Replaces the entry StartTable added, so that the destructor looks for the file under its new
    // name.
    made_.back() = ready;
    return {};
  }

  QString Finish() override {
    // Checked again because a desk may have opened the folder or written rows since Open looked.
    if (QString error = CheckEmpty(); !error.isEmpty()) return error;
    for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
      const QString path = dir_.filePath(layout->fileName);
      // rename(2) replaces an empty table file made by postdesk-init in one step; its empty log
      // goes with it.
      QFile::remove(path + "-wal");
      QFile::remove(path + "-shm");
      // QFile::rename would refuse to replace an existing file, so the C function is used here.
      if (std::rename(QFile::encodeName(Ready(*layout)).constData(), QFile::encodeName(path).constData()) !=
          0)
        return QStringLiteral("cannot rename %1").arg(Ready(*layout));
    }
    // From here on the files belong to the folder and the destructor must leave them and the
    // folder alone.
    made_.clear();
    createdFolder_ = false;
    return {};
  }

private:
  QString Ready(const TableLayout& layout) const { return dir_.filePath(layout.fileName + ".ready"); }

  // Reads the connection's latest error, so it must be called before CloseTable and before any
  // other call on `db_`.
  QString Failed(const QString& path) const {
    return QStringLiteral("cannot write %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db_)));
  }

  void CloseTable() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
  }

  // Both table files present, each the desk's table without rows, or neither. A file's log is
  // emptied and removed by closing it when no desk has the file open; one left with content
  // belongs to a desk working on it, and would be read into the new file moved in its place.
  QString CheckEmpty() const {
    const TableLayout* layouts[] = {&PismaLayout(), &VreceLayout()};
    std::vector<const TableLayout*> present, missing;
    for (const TableLayout* layout : layouts)
      (QFileInfo::exists(dir_.filePath(layout->fileName)) ? present : missing).push_back(layout);
    if (present.empty()) return {};
    if (!missing.empty())
      return QStringLiteral("%1 exists without %2; nothing was copied")
          .arg(dir_.filePath(present.front()->fileName), dir_.filePath(missing.front()->fileName));
    for (const TableLayout* layout : layouts) {
      const QString path = dir_.filePath(layout->fileName);
      sqlite3* db = nullptr;
      QString error;
      // Opened for writing because a read-only connection could not empty the log when it closes.
      if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
          SQLITE_OK)
        error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
      else if (error = UnreadableTable(db, path, *layout); error.isEmpty() && HoldsAtLeast(db, *layout, 1))
        error = QStringLiteral("%1 holds rows; nothing was copied").arg(path);
      // Must come before the size test below, which would otherwise see the log of an idle file. A
      // missing log has size 0.
      sqlite3_close(db);
      if (!error.isEmpty()) return error;
      if (QFileInfo(path + "-wal").size() > 0)
        return QStringLiteral("%1 is in use; close the desk working on it").arg(path);
    }
    return {};
  }

  QDir dir_;
  // Set only when Open made the folder, so one that was there before is never removed.
  bool createdFolder_ = false;
  std::vector<QString> made_; // the files built so far, removed unless moved into place
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  const TableLayout* layout_ = nullptr;
  QString part_;
};

} // namespace

std::unique_ptr<CopySource> OpenFolderSource(const QString& dir, QString& error) {
  if (!QFileInfo(dir).isDir()) {
    error = QStringLiteral("%1 is not a folder").arg(dir);
    return nullptr;
  }
  return std::make_unique<FolderSource>(dir);
}

// `error` is overwritten in either case and is empty on success. On failure the target is
// destroyed here, which undoes whatever Open did.
std::unique_ptr<CopyTarget> OpenFolderTarget(const QString& dir, QString& error) {
  auto target = std::make_unique<FolderTarget>(dir);
  if (error = target->Open(); !error.isEmpty()) return nullptr;
  return target;
}
