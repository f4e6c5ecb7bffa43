// The edit buffer and the writing of rows: Insert, Edit, Post, Delete and Refresh.

#include "Conversions.h"
#include "DataSet_p.h"
#include "EDatabaseError.h"

#include <QStringList>
#include <algorithm>

bool TDataSet::Cursor::Modified() const {
  return edit_.Modified();
}

// During an edit this returns the text as typed, so a date or number field yields a string until
// Write converts it.
QVariant TDataSet::Cursor::FieldValue(int fieldIndex) {
  if (!Active()) return {};
  if (const std::optional<QString>& given = edit_.Given(fieldIndex)) return *given;
  // current_ still points at the row that was current before Insert, so fields not yet given a
  // text must come back blank here rather than take that row's values.
  if (edit_.State() == TDataSetState::dsInsert) return {};
  const std::vector<QVariant>* values = ValuesAt(current_);
  return values ? (*values)[fieldIndex] : QVariant();
}

// A typed text is returned untouched, without going through DisplayOf, so a half-typed date or
// number stays on screen as entered.
QString TDataSet::Cursor::FieldText(int fieldIndex) {
  if (const std::optional<QString>& given = edit_.Given(fieldIndex)) return *given;
  return DisplayOf(FieldValue(fieldIndex));
}

// Texts are not checked here; a wrong one fails when Write converts it. Skipping an equal text
// keeps the edit unmodified, and Finish then drops it instead of writing.
void TDataSet::Cursor::SetFieldText(int fieldIndex, const QString& text) {
  if (!Active() || !edit_.Editing())
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
  // Giving a field the text it already shows changes nothing.
  if (FieldText(fieldIndex) == text) return;
  edit_.Give(fieldIndex, text);
  Notify(TDataEvent::RecordChange);
}

// Turns a typed text into the value its field type needs, throwing when it cannot be read. Empty
// text gives an invalid QVariant, the blank value, whatever the type.
QVariant TDataSet::Cursor::Convert(int fieldIndex, const QString& text) const {
  const TFieldDef& def = defs_[fieldIndex];
  if (text.isEmpty()) return {};
  switch (def.DataType) {
  case TFieldType::ftString:
    // Text beyond the width is cut without an error: with Size 4, "ABCDEF" becomes "ABCD". Size 0
    // means no width, and the text stays whole.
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

// Stores the given fields, then brings the rows in memory, the current position and the edit state
// into line. A failure while converting or executing leaves the edit buffer as it was, so the user
// can correct the text.
void TDataSet::Cursor::Write() {
  std::vector<int> changed;
  std::vector<QVariant> converted;
  // Every conversion runs before any SQL is built, so one bad text stops the write before the
  // store is touched. changed and converted run in parallel.
  for (int i = 0; i < edit_.FieldCount(); ++i)
    if (const std::optional<QString>& given = edit_.Given(i)) {
      changed.push_back(i);
      converted.push_back(Convert(i, *given));
    }
  QStringList columns, placeholders;
  for (size_t k = 0; k < changed.size(); ++k) {
    columns << QuoteName(defs_[changed[k]].Name);
    placeholders << QStringLiteral("?%1").arg(k + 1);
  }
  const bool inserting = edit_.State() == TDataSetState::dsInsert;
  if (inserting) {
    {
      // The inner block ends the statement before InView queries the same connection.
      Connection::Query insert(connection_.get(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(source_.compiled.table, columns.join(", "), placeholders.join(", ")));
      for (size_t k = 0; k < converted.size(); ++k)
        insert.Bind(int(k) + 1, StoredValue(converted[k]));
      insert.Step();
    }
    // Fields that were given no text stay invalid in the new row and show as blank.
    Row row{connection_->LastInsertRowid(), std::vector<QVariant>(defs_.size())};
    for (size_t k = 0; k < changed.size(); ++k)
      row.values[changed[k]] = converted[k];
    // A new row that fails the dataset's condition is stored but not shown, and the row that was
    // current before Insert becomes current again.
    if (InView(row.rowid)) {
      own_.push_back(std::move(row));
      current_ = {Pos::Own, int(own_.size()) - 1};
    } else {
      current_ = edit_.Before();
    }
  } else {
    const qint64 rowid = RowidAt(current_);
    {
      QStringList assignments;
      std::vector<QVariant> bindings;
      for (int k = 0; k < columns.size(); ++k) {
        assignments << columns[k] + " = " + placeholders[k];
        bindings.push_back(StoredValue(converted[k]));
      }
      // RowTest numbers its placeholders from the size of bindings, so the SET values must already
      // be in it. With two changed fields SET uses ?1 and ?2, and the test starts at rowid = ?3.
      const QString test = RowTest(rowid, edit_.AsRead(), bindings);
      Connection::Query update(connection_.get(), "UPDATE " + source_.compiled.table + " SET " +
                                                      assignments.join(", ") + " WHERE " + test);
      BindValues(update, bindings);
      update.Step();
    }
    // The WHERE clause matches the row only while it still holds the values read at Edit. Any
    // count but 1 ends in RefuseStale, which throws, so the rows in memory below are not altered.
    if (connection_->Changes() != 1) RefuseStale(rowid);
    std::vector<QVariant>* values = nullptr;
    if (current_.seg == Pos::Own)
      values = &own_[current_.index].values;
    else if (auto it = values_.find(rowid); it != values_.end())
      values = &it->second;
    // A snapshot row may have been evicted from the cache; there is then nothing to update here.
    if (values)
      for (size_t k = 0; k < changed.size(); ++k)
        (*values)[changed[k]] = converted[k];
    // The new values may take the row out of the dataset's condition, in which case a neighbouring
    // row becomes current.
    if (!InView(rowid)) RemoveFromView(current_);
  }
  bof_ = eof_ = current_.seg == Pos::None;
  // This comes after the last use of edit_.Before() and edit_.AsRead(), since it clears the
  // buffer.
  EndEdit();
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

void TDataSet::Cursor::EndEdit() {
  const TDataSetState before = edit_.State();
  edit_.Clear();
  StateChanged(before);
}

// Builds the test that lets UPDATE and DELETE act only on a row that is still as read. With
// bindings empty and two fields, the second blank, it gives rowid = ?1, the first column = ?2 and
// a blank test that takes no placeholder.
QString TDataSet::Cursor::RowTest(qint64 rowid, const std::vector<QVariant>& values,
                                  std::vector<QVariant>& bindings) const {
  bindings.push_back(rowid);
  QString test = "rowid = ?" + QString::number(bindings.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const QString column = QuoteName(defs_[i].Name);
    // In SQL, comparing a column with NULL is not true even for NULL, so a blank needs its own
    // test.
    if (!values[i].isValid() || values[i].isNull()) {
      test += " AND " + BlankTest(column, CompareOp::Equal);
      continue;
    }
    bindings.push_back(StoredValue(values[i]));
    test += " AND " + column + " = ?" + QString::number(bindings.size());
  }
  return test;
}

// Looks the row up by rowid alone to tell a changed row from a deleted one. The edit ends before
// Reread, because Reread leaves the edit buffer's state alone.
void TDataSet::Cursor::RefuseStale(qint64 rowid) {
  bool exists = false;
  {
    Connection::Query row(connection_.get(), "SELECT 1 FROM " + source_.compiled.table + " WHERE rowid = ?1");
    row.Bind(1, rowid);
    exists = row.Step();
  }
  EndEdit();
  Reread(rowid);
  throw EDatabaseError(QString::fromLatin1(exists ? kRecordChanged : kRecordDeleted));
}

void TDataSet::Cursor::DropEdit() {
  const bool inserting = edit_.State() == TDataSetState::dsInsert;
  // Before() has to be read before EndEdit clears the buffer.
  if (inserting) current_ = edit_.Before();
  bof_ = eof_ = current_.seg == Pos::None;
  EndEdit();
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

// Leaves the dataset browsing or throws. Callers run it before they move, so a failed write keeps
// the user on the row with its texts.
void TDataSet::Cursor::Finish() {
  if (!edit_.Editing()) return;
  if (Modified())
    Write();
  else
    DropEdit();
}

void TDataSet::Cursor::Insert() {
  CheckActive();
  CheckModifiable();
  Finish();
  // Runs after Finish, which may itself change current_. The position passed here is where
  // DropEdit returns to if the new row is abandoned.
  edit_.Enter(int(defs_.size()), current_);
  bof_ = eof_ = false;
  StateChanged(TDataSetState::dsBrowse);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Cursor::Edit() {
  CheckActive();
  if (edit_.Editing()) return;
  CheckModifiable();
  if (current_.seg == Pos::None) {
    Insert();
    return;
  }
  // The values handed over are the row as read, which RowTest later compares with the store.
  edit_.Edit(*ValuesAt(current_));
  StateChanged(TDataSetState::dsBrowse);
}

void TDataSet::Cursor::Post() {
  CheckActive();
  Finish();
}

void TDataSet::Cursor::Delete() {
  CheckActive();
  // A row being entered has not been stored, so dropping it is enough.
  if (edit_.State() == TDataSetState::dsInsert) {
    DropEdit();
    return;
  }
  if (current_.seg == Pos::None)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  CheckModifiable();
  const qint64 rowid = RowidAt(current_);
  const bool editing = edit_.State() == TDataSetState::dsEdit;
  // The rowid and the values as read are taken before DropEdit clears the buffer. An open edit is
  // tested against what it read at Edit, not against its typed texts.
  const std::vector<QVariant> read = editing ? edit_.AsRead() : *ValuesAt(current_);
  if (editing) DropEdit();
  {
    std::vector<QVariant> bindings;
    const QString test = RowTest(rowid, read, bindings);
    Connection::Query erase(connection_.get(), "DELETE FROM " + source_.compiled.table + " WHERE " + test);
    BindValues(erase, bindings);
    erase.Step();
  }
  if (connection_->Changes() != 1) RefuseStale(rowid);
  RemoveFromView(current_);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Cursor::Refresh() {
  CheckActive();
  Finish();
  // RowidAt is evaluated after Finish, as a write can add a row or move the current one. With no
  // current row it gives kNoRowid, and Reread goes to the first row.
  Reread(RowidAt(current_));
}

void TDataSet::Cursor::Reread(qint64 keep) {
  StartSnapshot();
  if (keep == kNoRowid) {
    current_ = FirstPos();
  } else {
    // If the row is gone, the next higher rowid is taken, or the last row when none follows:
    // keeping 7 among 3, 5 and 9 lands on 9, among 3 and 5 on 5.
    current_ = PosOfRowid(keep, false);
    if (current_.seg == Pos::None) current_ = LastPos();
  }
  // Positions from before StartSnapshot no longer apply, so the return position of a row being
  // entered is replaced too.
  edit_.Before() = current_;
  bof_ = eof_ = current_.seg == Pos::None;
  Notify(TDataEvent::DataSetChange);
}

bool TDataSet::Cursor::Stale() const {
  return Active() && connection_->StatementDeletions() != deletionsSeen_;
}

// A row being entered keeps its texts; an unchanged edit is dropped first; a changed row being
// edited is left as it is, as its write is checked against the row as read.
void TDataSet::Cursor::Resync() {
  CheckActive();
  if (edit_.State() == TDataSetState::dsEdit) {
    if (Modified()) return;
    DropEdit();
  }
  Reread(RowidAt(current_));
}
