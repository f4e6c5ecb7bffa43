// Moving the current row, row numbers, and reading any row for a grid.

#include "Conversions.h"
#include "DataSet_p.h"

#include <algorithm>

// A row being entered counts as content, even when nothing is stored yet.
bool TDataSet::Cursor::IsEmpty() {
  if (!Active()) return true;
  return State() != TDataSetState::dsInsert && FirstPos().seg == Pos::None;
}

void TDataSet::Cursor::First() {
  CheckActive();
  Finish();
  MoveTo(FirstPos(), true, false);
}

void TDataSet::Cursor::Next() {
  CheckActive();
  Finish();
  // Finish may have removed the edited row from the view, so the step starts from wherever it left
  // current_.
  const Pos next = current_.seg == Pos::None ? Pos{} : NextPos(current_);
  if (next.seg == Pos::None) {
    // Stepping past the last row keeps that row current and sends no notification. Eof thus turns
    // true one Next after the last row was reached, while Last sets it at once.
    eof_ = true;
    return;
  }
  MoveTo(next, false, false);
}

void TDataSet::Cursor::Prior() {
  CheckActive();
  Finish();
  const Pos prior = current_.seg == Pos::None ? Pos{} : PriorPos(current_);
  if (prior.seg == Pos::None) {
    bof_ = true;
    return;
  }
  MoveTo(prior, false, false);
}

void TDataSet::Cursor::Last() {
  CheckActive();
  Finish();
  MoveTo(LastPos(), false, true);
}

int TDataSet::Cursor::RecordCount() {
  if (!Active()) return 0;
  return SnapshotCount() + int(own_.size());
}

// Until the snapshot is read whole this gives just the rows read from the start, without counting
// the rest: 50 read of 1000 gives 50.
int TDataSet::Cursor::ReadRecordCount() {
  if (!Active()) return 0;
  return snapshotDone_ ? RecordCount() : int(rowids_.size());
}

bool TDataSet::Cursor::AllRecordsRead() const {
  return !Active() || snapshotDone_;
}

int TDataSet::Cursor::RecNo() {
  if (!Active()) return 0;
  // A row being entered is numbered after all others: with 12 rows it is 13.
  if (State() == TDataSetState::dsInsert) return RecordCount() + 1;
  return RecNoOf(current_);
}

void TDataSet::Cursor::SetRecNo(int recNo) {
  CheckActive();
  Finish();
  const Pos pos = PosOfRecNo(recNo);
  // A number outside the rows leaves the current row as it is, though Finish has already written a
  // pending change.
  if (pos.seg != Pos::None) MoveTo(pos, false, false);
}

QString TDataSet::Cursor::DisplayText(int recNo, int fieldIndex) {
  if (!Active() || fieldIndex < 0 || fieldIndex >= int(defs_.size())) return {};
  // The row in edit shows its typed texts. Testing the state first spares RecNo, which may have to
  // count rows, while browsing. Numbers without a row give blank text.
  if (State() != TDataSetState::dsBrowse && recNo == RecNo()) return FieldText(fieldIndex);
  const std::vector<QVariant>* values = ValuesAt(PosOfRecNo(recNo));
  return values ? DisplayOf((*values)[fieldIndex]) : QString();
}

bool TDataSet::Cursor::Locate(const QString& fieldName, const QString& value) {
  CheckActive();
  TField* field = FindField(fieldName);
  // An unknown field fails before Finish, so a pending edit stays open.
  if (!field) FieldNotFound(owner_->Name(), fieldName);
  Finish();
  const int fi = field->Index();
  QVariant wanted = value;
  if (!value.isEmpty() && defs_[fi].DataType == TFieldType::ftDate) {
    const std::optional<QDate> date = TextToDate(value);
    // A text that cannot be read as the field's type matches no row, so the answer is false rather
    // than an error.
    if (!date) return false;
    wanted = StoredDate(*date);
  } else if (!value.isEmpty() && defs_[fi].DataType != TFieldType::ftString) {
    const std::optional<double> number = TextToFloat(value);
    if (!number) return false;
    wanted = *number;
  }
  const int n = int(bound_.size());
  const QString column = QuoteName(defs_[fi].Name);
  // The condition takes placeholders 1 to n and the rowid range n + 1 and n + 2. With two
  // condition values the sought value is therefore ?5.
  const QString test =
      value.isEmpty() ? BlankTest(column, CompareOp::Equal) : column + " = ?" + QString::number(n + 3);
  Connection::Query find(connection_.get(),
                         RangeSql("SELECT rowid, *", "AND " + test + " ORDER BY rowid LIMIT 1"));
  // The range stops at snapshotMax_, so rows written since are left to the loop over own_ below.
  BindRange(find, kNoRowid, snapshotMax_);
  if (!value.isEmpty()) find.Bind(n + 3, wanted);
  if (find.Step()) {
    // The query also selected the row's values, so PosOfRowid can use them without reading the row
    // again.
    const Pos pos = PosOfRowid(find.Int64(0), true, &find);
    if (pos.seg != Pos::None) {
      MoveTo(pos, false, false);
      edit_.Before() = current_;
      return true;
    }
  }
  for (int i = 0; i < int(own_.size()); ++i)
    if (DisplayOf(own_[i].values[fi]) == value) {
      MoveTo({Pos::Own, i}, false, false);
      return true;
    }
  return false;
}
