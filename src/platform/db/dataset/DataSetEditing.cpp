// The edit buffer and the writing of rows: Insert, Edit, Post, Delete and Refresh.

#include "DataSet_p.h"
#include "platform/db/Conversions.h"
#include "platform/db/EDatabaseError.h"

bool TDataSet::Modified() const {
  return cursor_->edit.Modified();
}

QVariant TDataSet::FieldValue(int fieldIndex) {
  return CurrentValue(fieldIndex);
}

QString TDataSet::FieldText(int fieldIndex) {
  return CurrentText(fieldIndex);
}

// A text given during the edit comes first and is returned as a QString, even for a date or number
// field; the typed value is back once the row is written.
QVariant TDataSet::CurrentValue(int fieldIndex) const {
  if (!Active()) return {};
  if (const std::optional<QString>& given = cursor_->edit.Given(fieldIndex)) return *given;
  return CurrentStored(fieldIndex);
}

QString TDataSet::CurrentText(int fieldIndex) const {
  if (!Active()) return {};
  if (const std::optional<QString>& given = cursor_->edit.Given(fieldIndex)) return *given;
  // While a row is entered, the cursor still stands on the row from before, so without this line
  // the new row would show that row's texts.
  if (cursor_->edit.State() == TDataSetState::dsInsert) return {};
  return rows_->snapshot.TextAt(cursor_->current, fieldIndex);
}

QVariant TDataSet::CurrentStored(int fieldIndex) const {
  if (cursor_->edit.State() == TDataSetState::dsInsert) return {};
  return rows_->snapshot.ValueAt(cursor_->current, fieldIndex);
}

void TDataSet::SetFieldText(int fieldIndex, const QString& text) {
  if (!Active() || !cursor_->edit.Editing())
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
  // Giving a field the text it already shows changes nothing.
  if (CurrentText(fieldIndex) == text) return;
  // The text is kept as given: a wrong date is accepted here and refused when the row is written.
  // A number shown as 24680 and given as 24680.00 counts as a change, since texts are compared.
  cursor_->edit.Give(fieldIndex, text);
  Notify(TDataEvent::RecordChange);
}

// Turns a given text into the value to store. Empty text becomes a blank value for every type, and
// text that does not fit the type throws.
QVariant TDataSet::Convert(int fieldIndex, const QString& text) const {
  const TFieldDef& def = rows_->defs[fieldIndex];
  if (text.isEmpty()) return {};
  switch (def.DataType) {
  case TFieldType::ftString:
    // Neither store keeps a NUL: SQLite's and libpq's texts end at it, and the rest would be lost.
    if (text.contains(QChar(0)))
      throw EDatabaseError(
          QStringLiteral("The text for field '%1' holds a NUL character, which cannot be stored")
              .arg(def.Name));
    // With width 5, "LJUBLJANA" is stored as "LJUBL"; width 0 means no limit.
    return def.Size > 0 ? text.left(def.Size) : text;
  case TFieldType::ftDate:
    if (const std::optional<QDate> date = TextToDate(text)) return *date;
    throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
  case TFieldType::ftFloat:
    if (const std::optional<double> number = TextToFloat(text)) return *number;
    throw EDatabaseError(
        QStringLiteral("'%1' is not a valid floating point value for field '%2'").arg(text, def.Name));
  case TFieldType::ftInteger: {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (ok) return number;
    throw EDatabaseError(
        QStringLiteral("'%1' is not a valid integer value for field '%2'").arg(text, def.Name));
  }
  }
  return {};
}

// Writes the row being entered or edited. All texts are converted first, so a failed conversion
// throws before the store, the snapshot or the edit buffer is touched, and the user can correct
// the text. Listeners are told last, when cursor and state agree again.
void TDataSet::Write() {
  Cursor& cursor = *cursor_;
  RowSnapshot& snapshot = rows_->snapshot;
  std::vector<int> changed;
  std::vector<QVariant> converted;
  for (int i = 0; i < cursor.edit.FieldCount(); ++i)
    if (const std::optional<QString>& given = cursor.edit.Given(i)) {
      changed.push_back(i);
      converted.push_back(Convert(i, *given));
    }
  const bool inserting = cursor.edit.State() == TDataSetState::dsInsert;
  if (inserting) {
    const bool again = cursor.edit.TryWrite();
    const RowSource::Inserted inserted = rows_->rows->Insert(changed, converted, again);
    // Fields that were given no text stay blank: with four fields and changed {1, 3}, values 0 and
    // 2 remain invalid QVariants.
    RowSource::Row row{inserted.rowid, std::vector<QVariant>(rows_->defs.size())};
    for (size_t k = 0; k < changed.size(); ++k)
      row.values[changed[k]] = converted[k];
    // A stored row that does not belong to this result, for instance because of a filter, is not
    // shown; the cursor goes back to where it stood before Insert.
    if (inserted.inView)
      cursor.current = snapshot.AddOwn(std::move(row));
    else
      cursor.current = cursor.edit.Before();
  } else {
    const qint64 rowid = snapshot.RowidAt(cursor.current);
    // The values as read go along so that a row changed or deleted by others in the meantime is
    // detected instead of overwritten.
    const RowSource::WriteResult result =
        rows_->rows->Update(rowid, cursor.edit.AsRead(), changed, converted);
    if (result != RowSource::WriteResult::Written)
      RefuseStale(rowid, result == RowSource::WriteResult::Deleted);
    snapshot.Written(cursor.current, changed, converted);
    // The new values may no longer meet the condition, and then the row leaves the result although
    // it was written.
    if (!rows_->rows->InView(rowid)) snapshot.Remove(cursor.current);
  }
  cursor.bof = cursor.eof = cursor.current.seg == RowPos::None;
  EndEdit();
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

void TDataSet::EndEdit() {
  // The old state must be taken before Clear, as StateChanged compares it with the state
  // afterwards.
  const TDataSetState before = cursor_->edit.State();
  cursor_->edit.Clear();
  StateChanged(before);
}

// Never returns normally. The edit is dropped and the rows are read again before the throw, so
// whoever catches the error already sees the present data.
void TDataSet::RefuseStale(qint64 rowid, bool deleted) {
  EndEdit();
  Reread(rowid);
  throw EDatabaseError(QString::fromLatin1(deleted ? kRecordDeleted : kRecordChanged));
}

void TDataSet::DropEdit() {
  Cursor& cursor = *cursor_;
  const bool inserting = cursor.edit.State() == TDataSetState::dsInsert;
  // An abandoned new row has no position of its own, so the cursor returns to the row left by
  // Insert; an abandoned edit stays on its row.
  if (inserting) cursor.current = cursor.edit.Before();
  cursor.bof = cursor.eof = cursor.current.seg == RowPos::None;
  EndEdit();
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

// Settles a pending row before the cursor moves: a changed one is written, an untouched one is
// dropped. If writing throws, the caller's move does not take place and the edit buffer's fate is
// decided in Write.
void TDataSet::Finish() {
  if (!cursor_->edit.Editing()) return;
  if (Modified())
    Write();
  else
    DropEdit();
}

void TDataSet::Insert() {
  CheckActive();
  CheckModifiable();
  Finish();
  // The current position is kept as the place to return to; it must be taken after Finish, which
  // may move the cursor.
  cursor_->edit.Enter(int(rows_->defs.size()), cursor_->current);
  cursor_->bof = cursor_->eof = false;
  StateChanged(TDataSetState::dsBrowse);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Edit() {
  CheckActive();
  if (cursor_->edit.Editing()) return;
  CheckModifiable();
  // With no row to edit, Edit starts a new one.
  if (cursor_->current.seg == RowPos::None) {
    Insert();
    return;
  }
  // Keeps a copy of the row's values, against which Update and Delete later check the stored row.
  cursor_->edit.Edit(rows_->snapshot.ValuesAt(cursor_->current));
  StateChanged(TDataSetState::dsBrowse);
}

void TDataSet::Post() {
  CheckActive();
  Finish();
}

// On a row being entered this only abandons the entry; nothing in the store is touched.
void TDataSet::Delete() {
  CheckActive();
  Cursor& cursor = *cursor_;
  if (cursor.edit.State() == TDataSetState::dsInsert) {
    DropEdit();
    return;
  }
  if (cursor.current.seg == RowPos::None)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  CheckModifiable();
  RowSnapshot& snapshot = rows_->snapshot;
  const qint64 rowid = snapshot.RowidAt(cursor.current);
  const bool editing = cursor.edit.State() == TDataSetState::dsEdit;
  // Must come before DropEdit, which clears the buffer that holds the values as read.
  const std::vector<QVariant> read = editing ? cursor.edit.AsRead() : snapshot.ValuesAt(cursor.current);
  if (editing) DropEdit();
  const RowSource::WriteResult result = rows_->rows->Delete(rowid, read);
  if (result != RowSource::WriteResult::Written)
    RefuseStale(rowid, result == RowSource::WriteResult::Deleted);
  snapshot.Remove(cursor.current);
  cursor.bof = cursor.eof = cursor.current.seg == RowPos::None;
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Refresh() {
  CheckActive();
  Finish();
  Reread(rows_->snapshot.RowidAt(cursor_->current));
}

// Reads the rows anew and puts the cursor back on the row with the given rowid. If that row is
// gone, the last row becomes current; with kNoRowid it is the first.
void TDataSet::Reread(qint64 keep) {
  StartSnapshot();
  Cursor& cursor = *cursor_;
  RowSnapshot& snapshot = rows_->snapshot;
  if (keep == kNoRowid) {
    cursor.current = snapshot.First();
  } else {
    cursor.current = snapshot.OfRowid(keep, false);
    if (cursor.current.seg == RowPos::None) cursor.current = snapshot.Last();
  }
  // Positions belong to the former snapshot, so the place a row being entered returns to must be
  // renewed as well.
  cursor.edit.Before() = cursor.current;
  cursor.bof = cursor.eof = cursor.current.seg == RowPos::None;
  Notify(TDataEvent::DataSetChange);
}

// Compares the store's deletion counter with the one noted by StartSnapshot. Active is tested
// first because a closed dataset may hold no store.
bool TDataSet::Stale() const {
  return Active() && rows_->store->Deletions() != rows_->deletionsSeen;
}

// A row being entered keeps its texts; an unchanged edit is dropped first; a changed row being
// edited is left as it is, as its write is checked against the row as read.
void TDataSet::Resync() {
  CheckActive();
  if (cursor_->edit.State() == TDataSetState::dsEdit) {
    if (Modified()) return;
    DropEdit();
  }
  // Unlike Refresh, this does not call Finish, so a row being entered is neither written nor
  // dropped.
  Reread(rows_->snapshot.RowidAt(cursor_->current));
}
