#pragma once

#include "Store.h"
#include "platform/db/sql/SqlLink.h"
#include "store/LogFiles.h"

#include <QString>
#include <QVariant>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class StoreUpgrade;
struct TableLayout;

// The folder's store: one shared SQLite connection per table file, found by its absolute path
// and kept while any dataset or statement holds it. Opening never creates a file and only
// reads it: the file is written to, with WAL, synchronous=FULL and a busy timeout turned on,
// once a dataset or statement has checked its layout and accepted it; a table of an earlier
// version of its layout gains the later fields first (store/Evolution.h). Its rows are read and
// written by the SQL row source (SqlRowSource.h). Internal to the database layer.
class FolderStore : public Store, public SqlLink {
public:
  // `fileName` as a table object or statement names it ("PISMA.DB", "pisma.DB"), relative to
  // the working directory; matched without regard to case when no file has the exact name.
  // Fails with EDatabaseError naming the file when it does not exist or cannot be read, and the
  // cause (OpenFailure.h); a failed opening leaves no log file it made (store/LogFiles.h).
  static std::shared_ptr<FolderStore> Acquire(const QString& fileName);
  ~FolderStore() override;
  FolderStore(const FolderStore&) = delete;
  FolderStore& operator=(const FolderStore&) = delete;

  // Makes the file the desk's to write, turning on WAL and synchronous=FULL (store/LogMode.h); once
  // per connection. Called after the file's table and columns have been checked. First refuses,
  // the file still only read, a table lacking a field its layout requires (store/RequiredFields.h).
  void Accept() override;
  // The SQLite connection, for a test to hook a function into the desk's own statements.
  sqlite3* Handle() const { return db_; }
  // True when the file keeps the counts of its rows (store/ItemCounts.h): when it was accepted,
  // or once the upgrade of a large store made elsewhere has given it them (StoreUpgrade.h).
  bool KeepsCounts() const override { return keepsCounts_; }
  QString NextRowid() const override;

  const std::vector<StoreColumn>& Columns(const QString& table) override;
  std::unique_ptr<RowSource> OpenRows(const RowQuery& query) override;
  int Delete(const Statement& statement, const std::vector<QString>& blankParams,
             const std::vector<QVariant>& values) override;
  quint64 Deletions() override;
  void CloseDay(int keep, int eventDays, const std::function<void()>& deletions) override;

  SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
  std::unique_ptr<SqlLink::Query> Prepare(const QString& sql) override;
  // A transaction of the desk carries the step its deletions stand for (EventCause.h) where the
  // file keeps item events.
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  // A failed commit never lands.
  QString TransactionId() override { return {}; }
  bool Committed(const QString&) override { return false; }
  bool SendsAhead() const override { return false; }
  // A write transaction (BEGIN IMMEDIATE) holds the whole file.
  QString RowLockClause() const override { return {}; }
  // SQLite counts a table from its pages, without reading the rows.
  bool CountsTablesCheaply() const override { return true; }

private:
  // A prepared statement, reused across calls; reset when the handle goes.
  class CachedQuery;

  // Runs a statement without result rows.
  void Exec(const QString& sql);
  [[noreturn]] void Fail() const;
  // Copies the log into the file and empties it (a truncating checkpoint), so the log of a
  // bulk deletion does not stay on disk; done after a statement deleted rows and at close.
  void Checkpoint();
  // Names this machine in the file's events (store/ItemEvents.h), when another was named.
  void RecordHost();

  explicit FolderStore(QString path);
  QString path_;
  const TableLayout* layout_; // of the file's table; null for a table of another name
  LogFiles logFiles_;         // as found before the file was opened
  sqlite3* db_ = nullptr;
  std::atomic<bool> keepsCounts_ = false;
  // store/TableMarks.h; set by the upgrade's thread too, as its counts are.
  std::atomic<bool> keepsMarks_ = false;
  // store/ItemEvents.h; set by the upgrade's thread too.
  std::atomic<bool> keepsEvents_ = false;
  bool causeWritten_ = false; // the open transaction holds its row of the events' cause
  std::unique_ptr<StoreUpgrade> upgrade_;
  struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
  };
  std::map<QString, CachedStatement> statements_;
  std::map<QString, std::vector<StoreColumn>> columns_;
  quint64 statementDeletions_ = 0;
  bool accepted_ = false;
};
