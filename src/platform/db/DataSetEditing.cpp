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
      for (int k = 0; k < columns.size(); ++k)
        assignments << columns[k] + " = " + placeholders[k];
      Connection::Query update(connection_.get(), QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                                      .arg(source_.compiled.table, assignments.join(", "))
                                                      .arg(changed.size() + 1));
      for (size_t k = 0; k < converted.size(); ++k)
        update.Bind(int(k) + 1, StoredValue(converted[k]));
      update.Bind(int(changed.size()) + 1, rowid);
      update.Step();
    }
    std::vector<QVariant>* values = nullptr;
    if (current_.seg == Pos::Own)
      values = &own_[current_.index].values;
    else if (auto it = values_.find(rowid); it != values_.end())
      values = &it->second;
    if (values)
      for (size_t k = 0; k < changed.size(); ++k)
        (*values)[changed[k]] = converted[k];
    edits_.clear();
    if (!InView(rowid)) RemoveFromView(current_);
  }
  bof_ = eof_ = current_.seg == Pos::None;
  SetState(TDataSetState::dsBrowse);
  Notify(inserting ? TDataEvent::DataSetChange : TDataEvent::RecordChange);
}

void TDataSet::Cursor::DropEdit() {
  const bool inserting = state_ == TDataSetState::dsInsert;
  edits_.clear();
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
  if (state_ == TDataSetState::dsEdit) DropEdit();
  {
    Connection::Query erase(connection_.get(),
                            QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(source_.compiled.table));
    erase.Bind(1, RowidAt(current_));
    erase.Step();
  }
  RemoveFromView(current_);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Cursor::Refresh() {
  CheckActive();
  Finish();
  const qint64 keep = RowidAt(current_);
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
