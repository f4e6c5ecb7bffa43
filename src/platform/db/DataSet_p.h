#pragma once

// Internals of TDataSet: what a concrete dataset describes at Open, and the cursor that holds
// the rows as last read, the current row and the edit buffer.

#include "Compiler.h"
#include "Connection.h"
#include "EditBuffer.h"
#include "KeptCounts.h"
#include "TDataSet.h"
#include "TDataSource.h"

#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>

// Below every rowid: "no row", and the start of a rowid range.
inline constexpr qint64 kNoRowid = std::numeric_limits<qint64>::min();

struct TDataSet::Source {
  QString fileName;  // "PISMA.DB"
  QString tableName; // "PISMA"
  StatementKind kind = StatementKind::SelectAll;
  Condition where;
  CompiledStatement compiled;
  QString countField, countAlias;
  // The values of the statement parameters by name (upper case); an invalid value is unset.
  std::vector<std::pair<QString, QVariant>> params;
  bool canModify = true;
};

// The rows a cursor shows are the rows of its statement that existed when it last read
// (rowid up to `snapshotMax_`), in rowid order, followed by the rows it wrote itself since.
// Snapshot rows are read a page at a time as they are reached: `rowids_` holds the rowids read
// so far, `values_` a bounded cache of their values, re-read by rowid range when evicted.
//
// A position is a segment and an index: a snapshot row (rowids_[i]), a far row (far_[i]), a
// tail row (tail_[i]) or an own row (own_[i]). Far rows are snapshot rows beyond the part read
// so far that Locate or Refresh reached through the store without reading the rows before them:
// consecutive rows of the view from far_[0] on, numbered once the rows before them are counted
// (farBefore_). Tail rows are the last rows of the snapshot, read backwards from its end when
// the last row or a row near it is wanted: tail_[0] is the last snapshot row, tail_[i] the i-th
// before it, so row number SnapshotCount() - i. When reading pages reaches far rows they join
// rowids_; when the head and the tail meet, the tail joins rowids_ and the snapshot is read.
// The row being entered is no position; it lives in the edit buffer alone.
//
//   operation     | browse                          | edit (row X)          | insert (new row N)
//   --------------+---------------------------------+-----------------------+----------------------
//   Insert        | start N                         | write X if changed,   | write N if changed
//                 |                                 | start N               | (else drop), start N
//   Edit          | edit current (none: Insert)     | nothing               | nothing
//   Post          | nothing                         | write X if changed    | write N if changed
//                 |                                 |                       | (else drop)
//   Delete        | delete current row              | delete X              | drop N
//   move/Refresh  | move / re-read                  | write X if changed    | write N if changed
//   Close         | close                           | drop the change       | drop N
class TDataSet::Cursor : public TFieldValues {
public:
  explicit Cursor(TDataSet* owner) : owner_(owner) {}

  using Pos = RowPos;
  struct Row {
    qint64 rowid = 0;
    std::vector<QVariant> values;
  };

  void Open();
  void Close();
  void UseDeclaredFields();
  bool Active() const { return open_; }
  TDataSetState State() const { return open_ ? edit_.State() : TDataSetState::dsInactive; }

  void Insert();
  void Edit();
  void Post();
  void Delete();
  void Refresh();
  bool Locate(const QString& fieldName, const QString& value);
  bool Stale() const;
  void Resync();

  TField* FindField(const QString& name) const;
  int FieldCount() const { return int(fields_.size()); }
  TField* Field(int index) const;

  bool IsEmpty();
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }
  void First();
  void Next();
  void Prior();
  void Last();
  int RecordCount();
  int ReadRecordCount();
  bool AllRecordsRead() const;
  int RecNo();
  void SetRecNo(int recNo);
  QString DisplayText(int recNo, int fieldIndex);
  bool Modified() const;
  bool CanModify() const { return Active() && source_.canModify; }

  // What the fields read and write through.
  QVariant FieldValue(int fieldIndex) override;
  QString FieldText(int fieldIndex) override;
  void SetFieldText(int fieldIndex, const QString& text) override;

private:
  void Notify(TDataEvent event) const;
  // Tells the data sources when the state is no longer `before`.
  void StateChanged(TDataSetState before) const;
  void CheckActive() const;
  void CheckModifiable() const;
  void BuildFields(const std::vector<Connection::Column>& columns);
  void MakeFields();
  void BindCondition(Connection::Query& query, int first = 1) const;
  static void BindValues(Connection::Query& query, const std::vector<QVariant>& values);
  // The count of the view's rows (empty `countField`) or of a COUNT from the file's kept counts,
  // when they answer it.
  std::optional<KeptCount> KeptCountOf(const QString& countField) const;
  QString CondSql() const { return source_.compiled.where.sql; }
  // "<select> FROM <table> WHERE <condition> AND rowid > ?a AND rowid <= ?b <rest>", the range's
  // two placeholders after the condition's; put together in one step, since a name may hold
  // what arg() would read as a place marker. BindRange binds the condition and the range
  // (low, high].
  QString RangeSql(const QString& select, const QString& rest = {}) const;
  void BindRange(Connection::Query& query, qint64 low, qint64 high) const;

  // Snapshot reading.
  // Forgets every row read or written, as after Close.
  void ClearRows();
  void StartSnapshot();
  bool LoadPage();
  // Steps a "rowid, *" query through its rows, appending their rowids to `into` and caching
  // their values; the number of rows.
  int ReadRows(Connection::Query& query, std::vector<qint64>& into);
  // Up to `limit` rows of the view after `after` and below the tail, appended to `into`.
  int ReadPage(qint64 after, int limit, std::vector<qint64>& into);
  // The last rowid read from the start, or kNoRowid.
  qint64 LastRead() const { return rowids_.empty() ? kNoRowid : rowids_.back(); }
  bool HasSnapshotRow(int index);
  int SnapshotCount();
  const std::vector<QVariant>& SnapshotValues(int index);
  // The values of a row found by its rowid (far and tail rows); blank for one deleted meanwhile.
  const std::vector<QVariant>& ValuesOfRowid(qint64 rowid);
  // Far rows: up to `limit` rows of the view after `after` appended to far_; false when none.
  bool LoadFar(qint64 after, int limit);
  // Takes the far rows into rowids_ by reading the pages up to them.
  void MergeFar();
  // Up to `limit` more tail rows, read backwards; when they reach the rows read from the start
  // the tail joins rowids_ and the snapshot is read whole. False when no row was added.
  bool LoadTail(int limit);
  void JoinTail();
  // The position of the snapshot's row `index` places from its end, reading the tail as far.
  Pos TailPos(int index);
  // Below the tail: the rows that reading from the start or a far row may reach.
  qint64 BelowTail() const { return tail_.empty() ? snapshotMax_ : tail_.back() - 1; }
  // The view's row `rowid`, or with `exact` false the first one from it on, found without
  // reading the rows before it; `row` holds its values ("rowid, *") when the caller read them.
  Pos PosOfRowid(qint64 rowid, bool exact, const Connection::Query* row = nullptr);
  void CacheRow(qint64 rowid, std::vector<QVariant> values);
  std::vector<QVariant> ReadValues(const Connection::Query& query, int firstColumn) const;

  // Positions.
  Pos FirstPos();
  Pos NextPos(Pos pos);
  Pos PriorPos(Pos pos);
  Pos LastPos();
  Pos PosOfRecNo(int recNo);
  int RecNoOf(Pos pos);
  const std::vector<QVariant>* ValuesAt(Pos pos);
  qint64 RowidAt(Pos pos) const;
  void MoveTo(Pos pos, bool bof, bool eof);
  void RemoveFromView(Pos pos);
  bool InView(qint64 rowid);

  // Editing.
  void Finish(); // writes a changed row being entered or edited, drops an unchanged one
  void Write();
  void DropEdit();
  // Re-reads the rows, keeping the row of that rowid current where it still exists (else the
  // following one), without touching the edit buffer.
  void Reread(qint64 keep);
  // "rowid = ?n AND" each field as `values` hold it, blank as blank, binding into `bindings`.
  QString RowTest(qint64 rowid, const std::vector<QVariant>& values, std::vector<QVariant>& bindings) const;
  // A write through a row no longer as read: nothing was written; drops the edit, re-reads
  // and fails saying whether the row was changed or deleted.
  [[noreturn]] void RefuseStale(qint64 rowid);
  // Back to browsing: the row being entered or edited is gone, and the data sources are told.
  void EndEdit();
  QVariant Convert(int fieldIndex, const QString& text) const;

  TDataSet* owner_;
  std::shared_ptr<Connection> connection_;
  Source source_;
  std::vector<TFieldDef> defs_;
  std::vector<int> columns_;                       // column of each field in "rowid, *"
  std::vector<std::unique_ptr<TField>> allFields_; // every TField ever made; pointers stay valid
  std::vector<TField*> fields_;
  std::vector<QVariant> bound_; // values of the condition's placeholders

  qint64 snapshotMax_ = 0;
  std::vector<qint64> rowids_;
  bool snapshotDone_ = true;
  std::optional<int> snapshotTotal_;
  std::unordered_map<qint64, std::vector<QVariant>> values_;
  std::deque<qint64> cacheOrder_;
  std::vector<qint64> far_;
  std::optional<int> farBefore_; // snapshot rows before far_[0], once counted
  std::vector<qint64> tail_;     // the last rows of the snapshot, from the last one backwards
  std::vector<Row> own_;

  bool open_ = false;
  Pos current_;
  bool bof_ = true, eof_ = true;
  EditBuffer edit_;
  quint64 deletionsSeen_ = 0; // the connection's statement deletions at the last read
};

// The field definition a declared column type gives: VARCHAR(n) / CHAR(n) text of width n,
// DATE, DOUBLE / FLOAT / REAL / NUMERIC, INTEGER / INT; anything else text without a width.
TFieldDef ColumnDef(const Connection::Column& column);
// "VARCHAR(30)", "DATE", "DOUBLE", "INTEGER".
QString TypeText(const TFieldDef& def);
// Checks that every field a condition (or COUNT) names is a column; fails with
// "<dataset>: Field '<field>' not found".
void CheckConditionFields(const QString& dataSetName, const Condition& condition,
                          const std::vector<Connection::Column>& columns);
// The values of a condition's placeholders in order: constants and parameter values, a date
// or a date and time at midnight as the stored 'yyyy-MM-dd', a text compared with a date field
// read as a date where it is one. Fails with "No value for parameter '<name>'".
std::vector<QVariant> ResolveBindings(const std::vector<Binding>& bindings,
                                      const std::vector<std::pair<QString, QVariant>>& params,
                                      const std::vector<Connection::Column>& columns);

// Fails with "<dataset>: Field '<field>' not found".
[[noreturn]] void FieldNotFound(const QString& dataSetName, const QString& field);
// The column of that name, without regard to case; null when there is none.
const Connection::Column* FindColumn(const std::vector<Connection::Column>& columns, const QString& name);
// The text a field shows for a value: blank, a date in the short date format, a number in
// general notation.
QString DisplayOf(const QVariant& value);
// A date as stored: 'yyyy-MM-dd'.
QString StoredDate(const QDate& date);
// What a field value is written as.
QVariant StoredValue(const QVariant& value);
