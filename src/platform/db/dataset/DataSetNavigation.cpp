// Moving the current row, row numbers, and reading any row for a grid.

#include "DataSet_p.h"
#include "platform/db/Conversions.h"

// Having no position sets both flags, whatever the caller passed. Listeners are told after the
// cursor is complete.
void TDataSet::MoveTo(const RowPos& pos, bool bof, bool eof) {
  Cursor& cursor = *cursor_;
  cursor.current = pos;
  cursor.bof = bof || pos.seg == RowPos::None;
  cursor.eof = eof || pos.seg == RowPos::None;
  Notify(TDataEvent::RecordChange);
}

// A row being entered makes the dataset non-empty, although RecordCount does not include it yet.
bool TDataSet::IsEmpty() const {
  if (!Active()) return true;
  return State() != TDataSetState::dsInsert && rows_->snapshot.First().seg == RowPos::None;
}

bool TDataSet::Bof() const {
  return cursor_->bof;
}

bool TDataSet::Eof() const {
  return cursor_->eof;
}

void TDataSet::First() {
  CheckActive();
  Finish();
  MoveTo(rows_->snapshot.First(), true, false);
}

void TDataSet::Next() {
  CheckActive();
  Finish();
  // Finish has to run first, since writing the pending row may move the cursor.
  const RowPos& current = cursor_->current;
  const RowPos next = current.seg == RowPos::None ? RowPos{} : rows_->snapshot.Next(current);
  if (next.seg == RowPos::None) {
    // Past the end the last row stays current and only the flag changes, without a notification.
    // With three rows, Next after First goes to row 2, then row 3, and the third call sets Eof.
    cursor_->eof = true;
    return;
  }
  MoveTo(next, false, false);
}

void TDataSet::Prior() {
  CheckActive();
  Finish();
  const RowPos& current = cursor_->current;
  const RowPos prior = current.seg == RowPos::None ? RowPos{} : rows_->snapshot.Prior(current);
  if (prior.seg == RowPos::None) {
    // Mirrors Next: the first row stays current and only Bof is set.
    cursor_->bof = true;
    return;
  }
  MoveTo(prior, false, false);
}

void TDataSet::Last() {
  CheckActive();
  Finish();
  MoveTo(rows_->snapshot.Last(), false, true);
}

int TDataSet::RecordCount() const {
  if (!Active()) return 0;
  return rows_->snapshot.Count();
}

int TDataSet::ReadRecordCount() const {
  if (!Active()) return 0;
  return rows_->snapshot.ReadCount();
}

bool TDataSet::AllRecordsRead() const {
  return !Active() || rows_->snapshot.AllRead();
}

int TDataSet::RecNo() const {
  if (!Active()) return 0;
  // With five rows, a row being entered is number 6.
  if (State() == TDataSetState::dsInsert) return RecordCount() + 1;
  return rows_->snapshot.RecNoOf(cursor_->current);
}

void TDataSet::SetRecNo(int recNo) {
  CheckActive();
  Finish();
  const RowPos pos = rows_->snapshot.OfRecNo(recNo);
  // A number without a row leaves the cursor alone, though a pending edit has already been
  // settled.
  if (pos.seg != RowPos::None) MoveTo(pos, false, false);
}

QString TDataSet::DisplayText(int recNo, int fieldIndex) const {
  if (!Active() || fieldIndex < 0 || fieldIndex >= int(rows_->defs.size())) return {};
  // The row being entered or edited must come from the edit buffer, as the snapshot does not know
  // its new texts. Other rows are read without moving the cursor.
  if (State() != TDataSetState::dsBrowse && recNo == RecNo()) return CurrentText(fieldIndex);
  return rows_->snapshot.TextAt(rows_->snapshot.OfRecNo(recNo), fieldIndex);
}

// Looks for a row whose field equals the value and makes it current. The text is first brought to
// the form the column is compared in; one that is no date or number gives false without a search.
bool TDataSet::Locate(const QString& fieldName, const QString& value) {
  CheckActive();
  TField* field = FindField(fieldName);
  if (!field) FieldNotFound(Name(), fieldName);
  Finish();
  const int fi = field->Index();
  const TFieldType type = rows_->defs[fi].DataType;
  QVariant wanted; // blank
  if (!value.isEmpty() && type == TFieldType::ftDate) {
    const std::optional<QDate> date = TextToDate(value);
    if (!date) return false;
    wanted = StoredDate(*date);
  } else if (!value.isEmpty() && type != TFieldType::ftString) {
    // Integer fields are searched by a floating point number too.
    const std::optional<double> number = TextToFloat(value);
    if (!number) return false;
    wanted = *number;
  } else if (!value.isEmpty()) {
    wanted = value;
  }
  RowSnapshot& snapshot = rows_->snapshot;
  if (const std::optional<RowSource::Row> found = rows_->rows->Find(fi, wanted, snapshot.LastRowid())) {
    const RowPos pos = snapshot.OfRowid(found->rowid, true, &*found);
    if (pos.seg != RowPos::None) {
      MoveTo(pos, false, false);
      cursor_->edit.Before() = cursor_->current;
      return true;
    }
  }
  // Rows added by Write through AddOwn are searched separately, by the original text, if the
  // search above led nowhere.
  if (const RowPos own = snapshot.FindOwn(fi, value); own.seg != RowPos::None) {
    MoveTo(own, false, false);
    return true;
  }
  return false;
}
