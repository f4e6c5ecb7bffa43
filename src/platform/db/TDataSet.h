#pragma once

#include "TField.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TDataSource;
struct RowPos;
enum class TDataEvent;
struct StoreColumn;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A cursor over the rows of one table of a store (a table file of the folder, or a server's
// table), shared by TTable and TQuery.
//
// Rows are shown as they were last read (Open, Refresh), in the store's own order, which is
// registration order. Rows are read in pages as they are needed, so opening a large table reads
// only its first page, and a table object that only enters rows never reads the whole table.
// The last row (Last, or a row number near the end) is read backwards from the end without
// reading the rows before it; where the file keeps counts for the condition, RecordCount is
// known without reading any row.
// A cursor shows the rows that existed when it last read, then the rows it wrote itself; rows
// that other objects write or delete meanwhile appear only when it reads again. Row numbers
// (RecNo) are 1-based.
//
// The current row and the row being entered:
//   - Open: the first row is current (none on an empty set); state browse. Open on an open
//     dataset does nothing.
//   - Insert: first finishes the current row (a changed row being entered or edited is written
//     as by Post; an unchanged row being entered is dropped), then starts a new empty row, the
//     row being entered, which is not in the table until written. It is shown after the last
//     row: RecNo() == RecordCount() + 1 while it exists.
//   - Edit: makes the current row editable; on an empty set it starts a new row as Insert does.
//   - Post: writes the row being entered or edited if it holds a change; an unchanged one is
//     dropped; with no such row it does nothing. A written new row joins the end of the rows and
//     stays current. A written row that no longer meets the filter or WHERE leaves the view (the
//     following row becomes current).
//   - Delete: on the row being entered drops it, and the row that was current before it was
//     started is current again; otherwise deletes the current row from the table and the
//     following row (or the new last row) becomes current. On an empty set it fails with
//     "Cannot perform this operation on an empty dataset".
//   - Refresh: finishes the current row as Insert does, re-reads the rows and keeps the current
//     row where it still exists (else the following one).
//   - Close: drops a row being entered and an unwritten change.
//   - Post (of an edited row) and Delete write only to the row as it was last read: when
//     another object or desk has changed or deleted it since, or put another item under its
//     row id, nothing is written, the change is dropped, the rows are re-read (the row stays
//     current where it still exists) and the call fails with "Record changed by another user"
//     or "Record deleted by another user".
//   - Moving to another row (First, Next, SetRecNo, Locate, ...) finishes the current row as
//     Insert does.
//   - A field given the text it already shows is not changed (TField::SetAsString).
//
// Example, on a table holding rows A and B:
//   Open          -> current A, state browse
//   Insert        -> row being entered N (RecNo 3), state insert
//   FieldByName("X")->SetAsString("1"); Insert -> N is written, current is a new empty row M
//   Insert        -> M is dropped unchanged; a new empty row is current
//   Delete        -> that row is dropped; current is N again (the last row); state browse
//
// Data sources are told: DataSetChange on Open, Close, Refresh, Insert, Delete and the writing
// of a new row (the set of rows changed); RecordChange when the current row moves or a field of
// it changes; StateChange when the state (inactive, browse, edit, insert) changes.
//
// Fields are owned by the dataset and stay valid while it lives, across Close and Open. With a
// declared field list they exist before the first Open.
//
// Every failure is an EDatabaseError with the platform's text; a failure changes nothing.
class TDataSet : private TFieldValues {
public:
  explicit TDataSet(QString name);
  virtual ~TDataSet();
  TDataSet(const TDataSet&) = delete;
  TDataSet& operator=(const TDataSet&) = delete;

  // The component name ("Table1", "Query2"), used in error texts.
  const QString& Name() const { return name_; }

  // A declared field list (see FieldDefsOf in StoreFields.h): Open then refuses a table whose
  // field has another type or width, naming the field, the found and the expected type. The
  // dataset's fields are the declared ones. Without one the fields are those the table declares.
  void SetFieldDefs(std::vector<TFieldDef> defs);

  void Open();
  void Close();
  bool Active() const;
  TDataSetState State() const;

  void Insert();
  void Edit();
  void Post();
  void Delete();
  void Refresh();
  // First row, in the store's order, whose field equals the text exactly; false and no move
  // when none does. The row is found through the store (by an index where the field has one)
  // without reading the rows before it; they are counted only when RecNo is asked.
  bool Locate(const QString& fieldName, const QString& value);
  // True when a statement (TQuery::ExecSQL) deleted rows of this dataset's file since it last
  // read, so rows it shows may be gone.
  bool Stale() const;
  // Re-reads the rows as Refresh does but without finishing the current row: a row being
  // entered stays with its texts, an unchanged edit is dropped, and a row being edited with a
  // change is left as it is (its write is checked).
  void Resync();

  // Fails with "<Name>: Field '<field>' not found"; names match without regard to case.
  TField* FieldByName(const QString& fieldName);
  TField* FindField(const QString& fieldName);
  int FieldCount() const;
  TField* Fields(int index);

  bool IsEmpty() const; // no stored row and no row being entered
  bool Bof() const;
  bool Eof() const;
  void First();
  void Next();
  void Prior();
  void Last();

  // Stored rows the cursor shows (not counting the row being entered).
  int RecordCount() const;
  // 1-based number of the current row; 0 when there is none.
  int RecNo() const;
  void SetRecNo(int recNo);
  // Stored rows read from the first one on so far; the last rows and a row that Locate found
  // are reached without reading the rows before them. Once every row is read ReadRecordCount
  // equals RecordCount.
  int ReadRecordCount() const;
  bool AllRecordsRead() const;
  // Display text of a field (0-based index) in any row (1-based), without moving the current
  // row; the row being entered or edited shows its given texts. Grids paint with it.
  QString DisplayText(int recNo, int fieldIndex) const;

  // True when the row being entered or edited holds a change.
  bool Modified() const;
  // A read-only result (a COUNT) refuses Insert, Edit and Delete.
  bool CanModify() const;

  // Brings the rows up to date before a report prints them. A query keeps the result its command
  // opened it with until the command opens it again; a table object reads its rows again.
  virtual void RefreshForReport() {}

  // Data sources are told of every change; a dataset does not own them.
  void AttachDataSource(TDataSource* source);
  void DetachDataSource(TDataSource* source);

protected:
  // What a concrete dataset tells the cursor at Open.
  struct Source;
  virtual Source Describe() = 0;

private:
  // The position, bof/eof and the row being entered or edited (DataSet_p.h).
  struct Cursor;
  // The rows shown, read from the store through its row source (DataSet_p.h).
  struct Rows;

  // What the fields read and write through.
  QVariant FieldValue(int fieldIndex) override;
  QString FieldText(int fieldIndex) override;
  void SetFieldText(int fieldIndex, const QString& text) override;

  // The value and text of a field of the current row; the row being entered or edited shows
  // the texts given to it.
  QVariant CurrentValue(int fieldIndex) const;
  QString CurrentText(int fieldIndex) const;
  // The value of the current stored row as read (not the row being entered); blank without one.
  QVariant CurrentStored(int fieldIndex) const;
  void Notify(TDataEvent event) const;
  // Tells the data sources when the state is no longer `before`.
  void StateChanged(TDataSetState before) const;
  void CheckActive() const;
  void CheckModifiable() const;
  void UseDeclaredFields();
  void MakeFields();
  // The dataset's fields from the table's columns: the declared ones where there are, checked.
  void BuildFields(const std::vector<StoreColumn>& columns, const QString& storeName);
  // Reads a fresh snapshot of the rows (or the COUNT's one row).
  void StartSnapshot();
  void MoveTo(const RowPos& pos, bool bof, bool eof);
  // Writes a changed row being entered or edited, drops an unchanged one.
  void Finish();
  void Write();
  void DropEdit();
  // Back to browsing: the row being entered or edited is gone, and the data sources are told.
  void EndEdit();
  // Re-reads the rows, keeping the row of that row id current where it still exists (else the
  // following one), without touching the edit buffer.
  void Reread(qint64 keep);
  // A write through a row no longer as read: nothing was written; drops the edit, re-reads and
  // fails saying whether the row was changed or deleted.
  [[noreturn]] void RefuseStale(qint64 rowid, bool deleted);
  QVariant Convert(int fieldIndex, const QString& text) const;

  QString name_;
  std::vector<TFieldDef> declaredFields_;
  std::vector<std::unique_ptr<TField>> allFields_; // every TField ever made; pointers stay valid
  std::vector<TField*> fields_;
  std::unique_ptr<Cursor> cursor_;
  std::unique_ptr<Rows> rows_;
  std::vector<TDataSource*> sources_;
};
