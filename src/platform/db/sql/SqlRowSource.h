#pragma once

#include "KeptCounts.h"
#include "SqlLink.h"
#include "platform/db/dataset/RowSource.h"

#include <memory>
#include <optional>

// The row source of an SQL store (the folder's SQLite files, or a PostgreSQL server): every
// read and write as one statement in the store's dialect, every value bound. The store's
// `rowid` (SQLite's own, a server table's identity column) gives the order and names a row.
// A write through a row read earlier reads the row again in a transaction that holds it, and
// writes only when every field still converts to what the view read. A write whose commit
// failed is asked after, by its transaction's id, when it is made again: one that landed though
// its answer was lost is not made twice, nor taken for a change by another.
class SqlRowSource : public RowSource {
public:
  // `link` outlives the source.
  SqlRowSource(SqlLink& link, RowQuery query);

  Moment Begin() override;
  std::unique_ptr<RowPage> Read(qint64 after, qint64 upTo, int limit, bool backwards) override;
  void ReadAhead(qint64 after, qint64 upTo, int limit) override;
  int Count(qint64 after, qint64 upTo) override;
  std::unique_ptr<RowPage> RowsBetween(qint64 from, qint64 to) override;
  std::optional<Row> Find(int field, const QVariant& value, qint64 upTo) override;
  bool InView(qint64 rowid) override;
  qint64 CountResult() override;
  Inserted Insert(const std::vector<int>& fields, const std::vector<QVariant>& values, bool again) override;
  WriteResult Update(qint64 rowid, const std::vector<QVariant>& asRead, const std::vector<int>& fields,
                     const std::vector<QVariant>& values) override;
  WriteResult Delete(qint64 rowid, const std::vector<QVariant>& asRead) override;

  // Where a field is read: its type, and its column in a row read (after the row id).
  struct Place {
    TFieldType type;
    int column;
  };

private:
  QString P(int index) const { return Placeholder(link_.Dialect(), index); }
  void BindCondition(SqlLink::Query& query) const;
  // "<select> FROM <table> WHERE <condition> AND rowid > ?a AND rowid <= ?b <rest>", the range's
  // two placeholders after the condition's; BindRange binds the condition and the range.
  QString RangeSql(const QString& select, const QString& rest = {}) const;
  void BindRange(SqlLink::Query& query, qint64 low, qint64 high) const;
  // The rows of a query as a page: converted as they are read where the store keeps no answer,
  // else as each value is asked for; `rows` is how many it holds at most.
  std::unique_ptr<RowPage> ReadRows(std::unique_ptr<SqlLink::Query> query, int rows = 1) const;
  // The count of the view's rows (empty `countField`) or of a COUNT from the store's kept
  // counts, when they answer it.
  std::optional<KeptCount> KeptCountOf(const QString& countField) const;
  // A write whose commit failed, perhaps only in its answer: the row, what was written, and the
  // transaction to ask whether it landed (empty once it is known that it did).
  struct Pending {
    qint64 rowid = kNoRowid;
    QString transaction;
    std::vector<int> fields;
    std::vector<QVariant> values;
    bool deletion = false;
  };
  // Commits the open transaction, rolling it back when that fails; `written` is then kept in
  // `pending` to be asked after.
  void CommitWrite(Pending written, std::vector<Pending>& pending);
  // Asks after the pending writes of `rowid`: those that landed are kept as known, those that
  // did not are forgotten. Fails, keeping them, while that cannot be known.
  void AskAfter(qint64 rowid, std::vector<Pending>& pending);
  // The new row an earlier post stored takes the values of this one.
  Inserted Rewrite(const std::vector<int>& fields, const std::vector<QVariant>& values);
  // Runs a write through a row as read: in a transaction, the row is read again and compared.
  WriteResult CheckedWrite(const std::vector<QVariant>& asRead, const QString& sql,
                           const std::vector<QVariant>& values, Pending written);

  SqlLink& link_;
  RowQuery query_;
  CompiledStatement compiled_;
  std::shared_ptr<const std::vector<Place>> places_; // of the fields, shared with the pages read
  std::vector<Pending> inserted_;                    // the row being entered, at most one
  std::vector<Pending> written_;                     // corrections and deletions, in the order they were made
  // A forward page sent ahead: its range, its length and its statement.
  struct Ahead {
    qint64 after, upTo;
    int limit;
    std::unique_ptr<SqlLink::Query> page;
  };
  std::optional<Ahead> ahead_;
};
