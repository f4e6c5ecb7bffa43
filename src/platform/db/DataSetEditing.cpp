// The edit buffer and the writing of rows: Insert, Edit, Post, Delete and Refresh.

#include "Conversions.h"
#include "DataSet_p.h"
#include "EDatabaseError.h"

#include <QStringList>
#include <algorithm>

bool TDataSet::Cursor::Modified() const {
  return std::any_of(edits_.begin(), edits_.end(), [](const auto& text) { return text.has_value(); });
}

QVariant TDataSet::Cursor::FieldValue(int fieldIndex) {
  if (!Active()) return {};
  if (state_ != TDataSetState::dsBrowse && fieldIndex < int(edits_.size()) && edits_[fieldIndex])
    return *edits_[fieldIndex];
  if (state_ == TDataSetState::dsInsert) return {};
  const std::vector<QVariant>* values = ValuesAt(current_);
  return values ? (*values)[fieldIndex] : QVariant();
}

QString TDataSet::Cursor::FieldText(int fieldIndex) {
  if (state_ != TDataSetState::dsBrowse && fieldIndex < int(edits_.size()) && edits_[fieldIndex])
    return *edits_[fieldIndex];
  return DisplayOf(FieldValue(fieldIndex));
}

void TDataSet::Cursor::SetFieldText(int fieldIndex, const QString& text) {
  if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
  // Giving a field the text it already shows changes nothing.
  if (FieldText(fieldIndex) == text) return;
  edits_[fieldIndex] = text;
  Notify(TDataEvent::RecordChange);
}

QVariant TDataSet::Cursor::Convert(int fieldIndex, const QString& text) const {
  const TFieldDef& def = defs_[fieldIndex];
  if (text.isEmpty()) return {};
  switch (def.DataType) {
  case TFieldType::ftString:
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

void TDataSet::Cursor::Write() {
  std::vector<int> changed;
  std::vector<QVariant> converted;
  for (int i = 0; i < int(edits_.size()); ++i)
    if (edits_[i]) {
      changed.push_back(i);
      converted.push_back(Convert(i, *edits_[i]));
    }
  QStringList columns, placeholders;
  for (size_t k = 0; k < changed.size(); ++k) {
    columns << QuoteName(defs_[changed[k]].Name);
    placeholders << QStringLiteral("?%1").arg(k + 1);
  }
  const bool inserting = state_ == TDataSetState::dsInsert;
  if (inserting) {
    {
      Connection::Query insert(connection_.get(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(source_.compiled.table, columns.join(", "), placeholders.join(", ")));
      for (size_t k = 0; k < converted.size(); ++k)
        insert.Bind(int(k) + 1, StoredValue(converted[k]));
      insert.Step();
    }
    Row row{connection_->LastInsertRowid(), std::vector<QVariant>(defs_.size())};
    for (size_t k = 0; k < changed.size(); ++k)
      row.values[changed[k]] = converted[k];
    edits_.clear();
    if (InView(row.rowid)) {
      own_.push_back(std::move(row));
      current_ = {Pos::Own, int(own_.size()) - 1};
    } else {
      current_ = beforeInsert_;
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
      const QString test = RowTest(rowid, original_, bindings);
      Connection::Query update(connection_.get(), "UPDATE " + source_.compiled.table + " SET " +
                                                      assignments.join(", ") + " WHERE " + test);
      for (size_t k = 0; k < bindings.size(); ++k)
        update.Bind(int(k) + 1, bindings[k]);
      update.Step();
    }
    if (connection_->Changes() != 1) RefuseStale(rowid);
    std::vector<QVariant>* values = nullptr;
    if (current_.seg == Pos::Own)
      values = &own_[current_.index].values;
    else if (auto it = values_.find(rowid); it != values_.end())
      values = &it->second;
    if (values)
      for (size_t k = 0; k < changed.size(); ++k)
        (*values)[changed[k]] = converted[k];
    edits_.clear();
    original_.clear();
    if (!InView(rowid)) RemoveFromView(current_);
  }
  bof_ = eof_ = current_.seg == Pos::None;
  SetState(TDataSetState::dsBrowse);
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

QString TDataSet::Cursor::RowTest(qint64 rowid, const std::vector<QVariant>& values,
                                  std::vector<QVariant>& bindings) const {
  bindings.push_back(rowid);
  QString test = "rowid = ?" + QString::number(bindings.size());
  for (size_t i = 0; i < values.size(); ++i) {
    const QString column = QuoteName(defs_[i].Name);
    if (!values[i].isValid() || values[i].isNull()) {
      test += " AND (" + column + " IS NULL OR " + column + " = '')";
      continue;
    }
    bindings.push_back(StoredValue(values[i]));
    test += " AND " + column + " = ?" + QString::number(bindings.size());
  }
  return test;
}

void TDataSet::Cursor::RefuseStale(qint64 rowid) {
  bool exists = false;
  {
    Connection::Query row(connection_.get(), "SELECT 1 FROM " + source_.compiled.table + " WHERE rowid = ?1");
    row.Bind(1, rowid);
    exists = row.Step();
  }
  edits_.clear();
  original_.clear();
  SetState(TDataSetState::dsBrowse);
  Reread(rowid);
  throw EDatabaseError(QString::fromLatin1(exists ? kRecordChanged : kRecordDeleted));
}

void TDataSet::Cursor::DropEdit() {
  const bool inserting = state_ == TDataSetState::dsInsert;
  edits_.clear();
  original_.clear();
  if (inserting) current_ = beforeInsert_;
  bof_ = eof_ = current_.seg == Pos::None;
  SetState(TDataSetState::dsBrowse);
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

void TDataSet::Cursor::Finish() {
  if (state_ != TDataSetState::dsInsert && state_ != TDataSetState::dsEdit) return;
  if (Modified())
    Write();
  else
    DropEdit();
}

void TDataSet::Cursor::Insert() {
  CheckActive();
  CheckModifiable();
  Finish();
  beforeInsert_ = current_;
  edits_.assign(defs_.size(), std::nullopt);
  bof_ = eof_ = false;
  SetState(TDataSetState::dsInsert);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Cursor::Edit() {
  CheckActive();
  if (state_ != TDataSetState::dsBrowse) return;
  CheckModifiable();
  if (current_.seg == Pos::None) {
    Insert();
    return;
  }
  edits_.assign(defs_.size(), std::nullopt);
  original_ = *ValuesAt(current_);
  SetState(TDataSetState::dsEdit);
}

void TDataSet::Cursor::Post() {
  CheckActive();
  Finish();
}

void TDataSet::Cursor::Delete() {
  CheckActive();
  if (state_ == TDataSetState::dsInsert) {
    DropEdit();
    return;
  }
  if (current_.seg == Pos::None)
    throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  CheckModifiable();
  const qint64 rowid = RowidAt(current_);
  const std::vector<QVariant> read = state_ == TDataSetState::dsEdit ? original_ : *ValuesAt(current_);
  if (state_ == TDataSetState::dsEdit) DropEdit();
  {
    std::vector<QVariant> bindings;
    const QString test = RowTest(rowid, read, bindings);
    Connection::Query erase(connection_.get(), "DELETE FROM " + source_.compiled.table + " WHERE " + test);
    for (size_t k = 0; k < bindings.size(); ++k)
      erase.Bind(int(k) + 1, bindings[k]);
    erase.Step();
  }
  if (connection_->Changes() != 1) RefuseStale(rowid);
  RemoveFromView(current_);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Cursor::Refresh() {
  CheckActive();
  Finish();
  Reread(RowidAt(current_));
}

void TDataSet::Cursor::Reread(qint64 keep) {
  StartSnapshot();
  if (keep == kNoRowid) {
    current_ = FirstPos();
  } else {
    current_ = PosOfRowid(keep, false);
    if (current_.seg == Pos::None) current_ = LastPos();
  }
  beforeInsert_ = current_;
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
  if (state_ == TDataSetState::dsEdit) {
    if (Modified()) return;
    DropEdit();
  }
  Reread(RowidAt(current_));
}
