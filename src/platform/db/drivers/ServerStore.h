#pragma once

#include "Store.h"
#include "platform/db/sql/SqlLink.h"

#include <map>
#include <memory>

class ServerLink;

// The server's store: a table of the PostgreSQL database a connection string names, in the
// schema its search path names. One connection per database, shared by its tables' stores;
// rows are read and written by the SQL row source (SqlRowSource.h) in PostgreSQL's dialect.
//
// A connection that broke (the server stopped or restarted, the network went) fails the
// statement that met it with the server's message and is made again by the next one; every
// view of the database is then marked for re-reading, since deletions may have gone unseen.
// A statement that deleted rows notifies every other desk on the database (LISTEN/NOTIFY); within
// the end of day's transaction, the day notifies once it commits.
class ServerStore : public Store, public SqlLink {
public:
  // The store of `table` on the server `connectionString` names. Fails with EDatabaseError when
  // the server cannot be reached; the message never repeats a password.
  static std::shared_ptr<ServerStore> Acquire(const QString& connectionString, const QString& table);
  ~ServerStore() override;

  const std::vector<StoreColumn>& Columns(const QString& table) override;
  void Accept() override;
  std::unique_ptr<RowSource> OpenRows(const RowQuery& query) override;
  int Delete(const Statement& statement, const std::vector<QString>& blankParams,
             const std::vector<QVariant>& values) override;
  quint64 Deletions() override;
  bool ArchivesDays() const override { return true; }
  void CloseDay(int keep, int eventDays, const std::function<void()>& deletions) override;
  bool KeptWhenClosed() const override { return true; }

  SqlDialect Dialect() const override { return SqlDialect::Postgres; }
  std::unique_ptr<SqlLink::Query> Prepare(const QString& sql) override;
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  QString TransactionId() override;
  bool Committed(const QString& id) override;
  bool KeepsCounts() const override { return keepsCounts_; }
  QString NextRowid() const override { return {}; }
  bool SendsAhead() const override { return true; }
  // The server's transaction holds only the rows it locked.
  QString RowLockClause() const override { return QStringLiteral(" FOR UPDATE"); }
  // count(*) reads every row.
  bool CountsTablesCheaply() const override { return false; }

  class Database;

private:
  ServerStore(std::shared_ptr<Database> database, QString table);
  // Sets the transaction's cause of item events to the one in force (EventCause.h), or to none.
  void MarkCause();
  std::shared_ptr<Database> database_;
  QString table_; // upper case, as on the server
  std::map<QString, std::vector<StoreColumn>> columns_;
  bool keepsCounts_ = false;
  bool accepted_ = false;
};
