#pragma once

#include "platform/db/dataset/RowSource.h"
#include "platform/db/sql/Statement.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

// A column as the store declares it.
struct StoreColumn {
  QString name;
  QString declaredType; // upper case: "VARCHAR(50)", "DATE"
  // A column the store keeps for itself (a server table's row id): it takes a place among the
  // columns a row is read with, but is no field.
  bool hidden = false;
};

// Where a table object's rows are kept: a table file of the working folder, or the table of
// that name in the server database the desk is set to (see StoreSetting.h). One store object
// per table, shared by every dataset and statement that names it, and kept while any holds it.
// Opening only reads; a store is written to once a dataset or statement has checked its
// layout and accepted it.
class Store {
public:
  // `fileName` as a table object or statement names it ("PISMA.DB"). Fails with EDatabaseError
  // naming the file (or the server table) when it does not exist or cannot be read.
  static std::shared_ptr<Store> Acquire(const QString& fileName);

  virtual ~Store() = default;

  // The columns of a table in stored order; fails naming the store when it has no such table.
  virtual const std::vector<StoreColumn>& Columns(const QString& table) = 0;
  // Makes the store writable once its table has been checked.
  virtual void Accept() = 0;
  virtual std::unique_ptr<RowSource> OpenRows(const RowQuery& query) = 0;
  // Runs a DELETE statement; the number of rows deleted. When rows were deleted, every view
  // of the store, in this desk or another, is marked for re-reading (Deletions).
  virtual int Delete(const Statement& statement, const std::vector<QString>& blankParams,
                     const std::vector<QVariant>& values) = 0;
  // A mark that changes whenever a statement deleted rows of the store, by any desk: a view
  // read under another mark may show rows that are gone.
  virtual quint64 Deletions() = 0;

  // Whether the store keeps the end of day's copy of the day itself (a server, in its archive
  // tables: store/ServerArchive.h), so that the desk makes no copy of its own.
  virtual bool ArchivesDays() const { return false; }
  // Runs the end of day's `deletions`, statements on this store's table and the others of its
  // database, and removes the item events (store/ItemEvents.h) older than `eventDays` days. Where
  // the store archives days: all in one transaction that first copies both tables into the archive,
  // keeping the copies of the newest `keep` days, so that the day is closed whole with its copy or
  // not at all, and every view is marked for re-reading only once it committed. Elsewhere it runs
  // them as they come, and then removes the events in one more transaction.
  virtual void CloseDay(int keep, int eventDays, const std::function<void()>& deletions) = 0;
  // Whether a dataset keeps the store while it is closed: making it again costs a connection.
  virtual bool KeptWhenClosed() const { return false; }
};
