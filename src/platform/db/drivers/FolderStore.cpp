#include "FolderStore.h"

#include "OpenFailure.h"
#include "StoreUpgrade.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/EventCause.h"
#include "platform/db/sql/SqlRowSource.h"
#include "platform/db/sql/StatementProgress.h"
#include "store/CreateTables.h"
#include "store/Evolution.h"
#include "store/ItemCounts.h"
#include "store/ItemEvents.h"
#include "store/LogFiles.h"
#include "store/LogMode.h"
#include "store/RawSql.h"
#include "store/RequiredFields.h"
#include "store/TableMarks.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <chrono>
#include <sqlite3.h>

namespace {

std::map<QString, std::weak_ptr<FolderStore>>& Registry() {
  static std::map<QString, std::weak_ptr<FolderStore>> registry;
  return registry;
}

QString ResolveFile(const QString& fileName) {
  const QFileInfo info(QDir::current(), fileName);
  if (info.isFile()) return info.canonicalFilePath();
  const QDir dir = info.dir();
  const QStringList entries = dir.entryList(QDir::Files);
  for (const QString& entry : entries)
    if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
      return QFileInfo(dir, entry).canonicalFilePath();
  throw EDatabaseError(QStringLiteral("Table does not exist: %1").arg(info.absoluteFilePath()));
}

} // namespace

std::shared_ptr<FolderStore> FolderStore::Acquire(const QString& fileName) {
  const QString path = ResolveFile(fileName);
  std::weak_ptr<FolderStore>& slot = Registry()[path];
  if (std::shared_ptr<FolderStore> existing = slot.lock()) return existing;
  std::shared_ptr<FolderStore> connection(new FolderStore(path));
  slot = connection;
  return connection;
}

namespace {

// How long a statement waits for another process's transaction.
constexpr std::chrono::milliseconds kBusyTimeout(5000);

// Closes a handle whose opening failed, takes away the log files it made, and fails naming the
// file and the cause.
[[noreturn]] void FailOpening(sqlite3* db, const QString& path, const LogFiles& logFiles) {
  const QString failure = OpenFailure(db, path);
  sqlite3_close(db);
  logFiles.RemoveMade();
  throw EDatabaseError(failure);
}

// Opens the file with `flags` and reads its schema, so that a file that cannot be read fails here.
sqlite3* OpenFile(const QString& path, int flags, const LogFiles& logFiles) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK)
    FailOpening(db, path, logFiles);
  sqlite3_busy_timeout(db, int(kBusyTimeout.count()));
  if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
    FailOpening(db, path, logFiles);
  return db;
}

// A table lacking a field its layout requires is someone else's: refused while only read.
void RefuseMissingField(sqlite3* db, const QString& path, const TableLayout& layout) {
  if (const QString field = MissingRequiredField(db, layout); !field.isEmpty())
    throw EDatabaseError(QStringLiteral("Field '%1' not found in %2").arg(field, path));
}

} // namespace

// Only read until a dataset or statement has accepted the file, so a refused file keeps its
// bytes: SQLite writes to a file opened for writing only when asked to. One handle serves both,
// as a second opening would cost every start its time.
class FolderStore::CachedQuery : public SqlLink::Query {
public:
  CachedQuery(FolderStore* store, const QString& sql);
  ~CachedQuery() override;
  CachedQuery(const CachedQuery&) = delete;
  CachedQuery& operator=(const CachedQuery&) = delete;

  void Bind(int index, const QVariant& value) override;
  // The rows are read as they are stepped.
  void Send() override {}
  bool Step() override;
  QVariant Stored(int column) const override;
  bool IsNull(int column) const override { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  QString Text(int column) const override;
  // SQLite keeps no answer: rows are gone through once, as they are stepped.
  int KeptRows() const override { return -1; }
  void Seek(int) override {}
  qint64 Int64(int column) const { return sqlite3_column_int64(stmt_, column); }

private:
  FolderStore* store_;
  sqlite3_stmt* stmt_ = nullptr;
  QString sql_;
  bool cached_ = false;
};

FolderStore::FolderStore(QString path)
    : path_(std::move(path)), layout_(LayoutNamed(QFileInfo(path_).completeBaseName())), logFiles_(path_) {
  // Only this desk's thread uses the connection (a background upgrade opens its own), so SQLite
  // need not lock it around every call.
  db_ = OpenFile(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, logFiles_);
}

void FolderStore::Accept() {
  if (accepted_) return;
  const TableLayout* layout = layout_;
  if (layout) RefuseMissingField(db_, path_, *layout);
  sqlite3* db = db_;
  // The log's index is first made by the first read in WAL mode.
  if (!UseWal(db, kBusyTimeout).isEmpty() ||
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK)
    throw EDatabaseError(OpenFailure(db, path_));
  WatchStatements(db);
  // A store made before an index or its counts were named, or by another tool, gets them now, a
  // large one in the background; a write-protected one goes without.
  const TableFileAdditions found = layout ? FindAdditions(db, *layout) : TableFileAdditions();
  keepsCounts_ = found.keepsCounts;
  keepsMarks_ = found.keepsMarks;
  keepsEvents_ = found.keepsEvents;
  if (layout && !sqlite3_db_readonly(db, "main") && found.lacksSome) {
    if (HoldsAtLeast(db, *layout, StoreUpgrade::kBackgroundRows)) {
      upgrade_ = std::make_unique<StoreUpgrade>(path_, *layout, keepsCounts_, keepsMarks_, keepsEvents_);
    } else if (const QString error = UpgradeTableFile(db, *layout); !error.isEmpty()) {
      throw EDatabaseError(QStringLiteral("Cannot open table %1: %2").arg(path_, error));
    } else {
      keepsCounts_ = ::KeepsCounts(db, *layout);
      keepsMarks_ = KeepsMarks(db, *layout);
      keepsEvents_ = KeepsItemEvents(db, *layout);
    }
  }
  if (keepsEvents_ && !sqlite3_db_readonly(db, "main")) RecordHost();
  accepted_ = true;
}

// Best effort, without waiting: while another process writes, the host named before stays.
void FolderStore::RecordHost() {
  const QString name = QSysInfo::machineHostName();
  // A desk opening the file again on its machine writes nothing: no write lock at each start.
  if (HasRow(db_, QStringLiteral("SELECT 1 FROM %1 WHERE HOST = ?1").arg(QuotedName(ItemEventHostName())),
             {name}))
    return;
  const QByteArray host = name.toUtf8();
  const QByteArray sql = QStringLiteral("UPDATE %1 SET HOST = ?1 WHERE HOST IS NOT ?1")
                             .arg(QuotedName(ItemEventHostName()))
                             .toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) return;
  sqlite3_bind_text(stmt, 1, host.constData(), int(host.size()), SQLITE_TRANSIENT);
  sqlite3_busy_timeout(db_, 0);
  sqlite3_step(stmt);
  sqlite3_busy_timeout(db_, int(kBusyTimeout.count()));
  sqlite3_finalize(stmt);
}

void FolderStore::Begin() {
  Exec(QStringLiteral("BEGIN IMMEDIATE"));
  if (!keepsEvents_ || EventCause::Current().isEmpty()) return;
  CachedQuery cause(this, QStringLiteral("INSERT INTO %1 VALUES (?1)").arg(QuotedName(ItemEventCauseName())));
  cause.Bind(1, EventCause::Current());
  cause.Step();
  causeWritten_ = true;
}

// The cause's row goes before the commit: it is never seen outside its transaction.
void FolderStore::Commit() {
  if (causeWritten_) {
    causeWritten_ = false;
    Exec(QStringLiteral("DELETE FROM %1").arg(QuotedName(ItemEventCauseName())));
  }
  Exec(QStringLiteral("COMMIT"));
}

// Best effort: a reader in another process may hold the log, which is then emptied later.
void FolderStore::Checkpoint() {
  if (accepted_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

FolderStore::~FolderStore() {
  // Ended first: the closing checkpoint would wait for its transaction.
  upgrade_.reset();
  for (auto& [sql, cached] : statements_)
    sqlite3_finalize(cached.stmt);
  // Closing waits for no other writer; the log is emptied by a later checkpoint then.
  sqlite3_busy_timeout(db_, 0);
  Checkpoint();
  sqlite3_close(db_);
  // A file the desk never took leaves nothing beside it, a log its opening made included.
  if (!accepted_) logFiles_.RemoveMade();
  auto& registry = Registry();
  auto it = registry.find(path_);
  if (it != registry.end() && it->second.expired()) registry.erase(it);
}

void FolderStore::Fail() const {
  throw EDatabaseError(
      QStringLiteral("%1: %2").arg(QFileInfo(path_).fileName(), QString::fromUtf8(sqlite3_errmsg(db_))));
}

const std::vector<StoreColumn>& FolderStore::Columns(const QString& table) {
  const QString key = table.toUpper();
  auto it = columns_.find(key);
  if (it != columns_.end()) return it->second;
  // A table of an earlier version of its layout gains the later fields before a form checks
  // them, the rest waiting for the acceptance; someone else's table is refused first, untouched.
  if (layout_ && !accepted_ && key == layout_->name && !sqlite3_db_readonly(db_, "main") &&
      NeedsEvolving(FileLayoutVersion(db_), *layout_)) {
    RefuseMissingField(db_, path_, *layout_);
    if (const QString error = EvolveTableFile(db_, *layout_); !error.isEmpty())
      throw EDatabaseError(QStringLiteral("Cannot open table %1: %2").arg(path_, error));
  }
  std::vector<StoreColumn> columns;
  {
    QString quoted = table;
    quoted.replace('"', QStringLiteral("\"\""));
    CachedQuery info(this, QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted));
    while (info.Step())
      columns.push_back({info.Text(1), info.Text(2).toUpper(), false});
  }
  if (columns.empty()) throw EDatabaseError(QStringLiteral("Table '%1' not found in %2").arg(table, path_));
  return columns_.emplace(key, std::move(columns)).first->second;
}

void FolderStore::Exec(const QString& sql) {
  CachedQuery query(this, sql);
  while (query.Step()) {
  }
}

FolderStore::CachedQuery::CachedQuery(FolderStore* store, const QString& sql) : store_(store), sql_(sql) {
  CachedStatement& cached = store_->statements_[sql];
  if (cached.stmt && !cached.busy) {
    stmt_ = cached.stmt;
    cached.busy = true;
    cached_ = true;
    return;
  }
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v2(store_->db_, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK) {
    if (!cached.stmt) store_->statements_.erase(sql);
    store_->Fail();
  }
  if (!cached.stmt) {
    cached.stmt = stmt_;
    cached.busy = true;
    cached_ = true;
  }
}

FolderStore::CachedQuery::~CachedQuery() {
  if (cached_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    store_->statements_[sql_].busy = false;
  } else {
    sqlite3_finalize(stmt_);
  }
}

void FolderStore::CachedQuery::Bind(int index, const QVariant& value) {
  int rc = SQLITE_OK;
  if (!value.isValid() || value.isNull()) {
    rc = sqlite3_bind_null(stmt_, index);
  } else {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      rc = sqlite3_bind_double(stmt_, index, value.toDouble());
      break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
      rc = sqlite3_bind_int64(stmt_, index, value.toLongLong());
      break;
    default: {
      const QByteArray text = value.toString().toUtf8();
      rc = sqlite3_bind_text(stmt_, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
  }
  if (rc != SQLITE_OK) store_->Fail();
}

bool FolderStore::CachedQuery::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  store_->Fail();
}

QString FolderStore::CachedQuery::Text(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
}

QVariant FolderStore::CachedQuery::Stored(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
  case SQLITE_NULL:
    return {};
  case SQLITE_INTEGER:
    return qint64(sqlite3_column_int64(stmt_, column));
  case SQLITE_FLOAT:
    return sqlite3_column_double(stmt_, column);
  default:
    return Text(column);
  }
}

std::unique_ptr<SqlLink::Query> FolderStore::Prepare(const QString& sql) {
  return std::make_unique<CachedQuery>(this, sql);
}

std::unique_ptr<RowSource> FolderStore::OpenRows(const RowQuery& query) {
  return std::make_unique<SqlRowSource>(*this, query);
}

void FolderStore::Rollback() {
  causeWritten_ = false;
  // After a failed statement SQLite may have ended the transaction itself.
  if (!sqlite3_get_autocommit(db_)) Exec(QStringLiteral("ROLLBACK"));
}

// Where the file keeps its marks, the deletion is counted there in the statement's own
// transaction, for every desk on the folder to see.
int FolderStore::Delete(const Statement& statement, const std::vector<QString>& blankParams,
                        const std::vector<QVariant>& values) {
  const CompiledStatement compiled = Compile(statement, blankParams);
  const TableLayout* marked = keepsMarks_ ? layout_ : nullptr;
  // A deletion that stands for a step writes its cause in its own transaction.
  const bool transaction = marked || (keepsEvents_ && !EventCause::Current().isEmpty());
  if (transaction) Begin();
  int deleted = 0;
  try {
    {
      CachedQuery run(this, compiled.sql);
      for (size_t i = 0; i < values.size(); ++i)
        run.Bind(int(i) + 1, values[i]);
      run.Step();
    }
    deleted = sqlite3_changes(db_);
    if (marked && deleted > 0) Exec(CountDeletionSql(*marked));
    if (transaction) Commit();
  } catch (...) {
    Rollback();
    throw;
  }
  if (deleted == 0) return 0;
  ++statementDeletions_;
  Checkpoint();
  return deleted;
}

// The folder runs the day's statements as they come, each in its own transaction; the events
// older than their days go once they all ran, in one more.
void FolderStore::CloseDay(int, int eventDays, const std::function<void()>& deletions) {
  deletions();
  if (!keepsEvents_) return;
  Begin();
  try {
    Exec(PruneItemEventsSql(eventDays));
    Commit();
  } catch (...) {
    Rollback();
    throw;
  }
}

quint64 FolderStore::Deletions() {
  if (!keepsMarks_) return statementDeletions_;
  CachedQuery marks(this, DeletionsSql(*layout_));
  return marks.Step() ? quint64(marks.Int64(0)) : statementDeletions_;
}

// Without the marks (a store being upgraded in the background, or a write-protected one) SQLite
// gives the id.
QString FolderStore::NextRowid() const {
  return keepsMarks_ ? NextRowidSql(*layout_) : QString();
}
