#pragma once

#include "KeptCounts.h"
#include "RowSource.h"
#include "SqlLink.h"

#include <memory>
#include <optional>

// The row source of an SQL store (the folder's SQLite files, or a PostgreSQL server): every
// read and write as one statement in the store's dialect, every value bound. The store's
// `rowid` (SQLite's own, a server table's identity column) gives the order and names a row.
// A write through a row read earlier reads the row again in a transaction that holds it, and
// writes only when every field still converts to what the view read.
class SqlRowSource : public RowSource {
public:
  // `link` outlives the source.
  SqlRowSource(SqlLink& link, RowQuery query);

  Moment Begin() override;
  std::vector<Row> Read(qint64 after, qint64 upTo, int limit, bool backwards) override;
  void ReadAhead(qint64 after, qint64 upTo, int limit) override;
  int Count(qint64 after, qint64 upTo) override;
  std::vector<Row> RowsBetween(qint64 from, qint64 to) override;
  std::optional<Row> Find(int field, const QVariant& value, qint64 upTo) override;
  bool InView(qint64 rowid) override;
  qint64 CountResult() override;
  qint64 Insert(const std::vector<int>& fields, const std::vector<QVariant>& values) override;
  WriteResult Update(qint64 rowid, const std::vector<QVariant>& asRead, const std::vector<int>& fields,
                     const std::vector<QVariant>& values) override;
  WriteResult Delete(qint64 rowid, const std::vector<QVariant>& asRead) override;

private:
  QString P(int index) const { return Placeholder(link_.Dialect(), index); }
  void BindCondition(SqlLink::Query& query) const;
  // "<select> FROM <table> WHERE <condition> AND rowid > ?a AND rowid <= ?b <rest>", the range's
  // two placeholders after the condition's; BindRange binds the condition and the range.
  QString RangeSql(const QString& select, const QString& rest = {}) const;
  void BindRange(SqlLink::Query& query, qint64 low, qint64 high) const;
  std::vector<Row> ReadRows(SqlLink::Query& query) const;
  std::vector<QVariant> ReadValues(const SqlLink::Query& query) const;
  // The count of the view's rows (empty `countField`) or of a COUNT from the store's kept
  // counts, when they answer it.
  std::optional<KeptCount> KeptCountOf(const QString& countField) const;
  // Runs a write through a row as read: in a transaction, the row is read again and compared.
  WriteResult CheckedWrite(qint64 rowid, const std::vector<QVariant>& asRead, const QString& sql,
                           const std::vector<QVariant>& values);

  SqlLink& link_;
  RowQuery query_;
  CompiledStatement compiled_;
  // A new row whose commit failed, perhaps only in its answer: the row id it was given.
  struct Pending {
    qint64 rowid;
    std::vector<int> fields;
    std::vector<QVariant> values;
  };
  std::optional<Pending> pending_;
  // A forward page sent ahead: its range, its length and its statement.
  struct Ahead {
    qint64 after, upTo;
    int limit;
    std::unique_ptr<SqlLink::Query> page;
  };
  std::optional<Ahead> ahead_;
};
