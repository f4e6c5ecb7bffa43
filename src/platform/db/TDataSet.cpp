#include "TDataSet.h"

#include "Conversions.h"
#include "DataSet_p.h"
#include "EDatabaseError.h"
#include "TDataSource.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

constexpr qint64 kNoRowid = std::numeric_limits<qint64>::min();
constexpr size_t kCacheLimit = 20000; // rows whose values a cursor keeps

[[noreturn]] void FieldNotFound(const QString& dataSetName, const QString& field) {
  throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(dataSetName, field));
}

const Connection::Column* FindColumn(const std::vector<Connection::Column>& columns, const QString& name) {
  for (const Connection::Column& column : columns)
    if (column.name.compare(name, Qt::CaseInsensitive) == 0) return &column;
  return nullptr;
}

QString DisplayOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return {};
  switch (value.typeId()) {
  case QMetaType::QDate:
    return DateToText(value.toDate());
  case QMetaType::Double:
    return FloatToText(value.toDouble());
  default:
    return value.toString();
  }
}

QString StoredDate(const QDate& date) {
  return date.toString(Qt::ISODate);
}

// What a field value is written as.
QVariant StoredValue(const QVariant& value) {
  if (value.typeId() == QMetaType::QDate) return StoredDate(value.toDate());
  return value;
}

} // namespace

TFieldDef ColumnDef(const Connection::Column& column) {
  static const QRegularExpression chars(QStringLiteral("^(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
  const QString type = column.declaredType.trimmed();
  if (const QRegularExpressionMatch match = chars.match(type); match.hasMatch())
    return {column.name, TFieldType::ftString, match.captured(1).toInt()};
  if (type == "DATE") return {column.name, TFieldType::ftDate, 0};
  if (type == "DOUBLE" || type == "FLOAT" || type == "REAL" || type == "NUMERIC" ||
      type == "DOUBLE PRECISION")
    return {column.name, TFieldType::ftFloat, 0};
  if (type == "INTEGER" || type == "INT") return {column.name, TFieldType::ftInteger, 0};
  return {column.name, TFieldType::ftString, 0};
}

QString TypeText(const TFieldDef& def) {
  switch (def.DataType) {
  case TFieldType::ftString:
    return def.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(def.Size) : QStringLiteral("TEXT");
  case TFieldType::ftDate:
    return QStringLiteral("DATE");
  case TFieldType::ftFloat:
    return QStringLiteral("DOUBLE");
  case TFieldType::ftInteger:
    return QStringLiteral("INTEGER");
  }
  return {};
}

void CheckConditionFields(const QString& dataSetName, const Condition& condition,
                          const std::vector<Connection::Column>& columns) {
  for (const Comparison& comparison : condition)
    if (!FindColumn(columns, comparison.field)) FieldNotFound(dataSetName, comparison.field);
}

std::vector<QVariant> ResolveBindings(const std::vector<Binding>& bindings,
                                      const std::vector<std::pair<QString, QVariant>>& params,
                                      const std::vector<Connection::Column>& columns) {
  std::vector<QVariant> values;
  for (const Binding& binding : bindings) {
    if (binding.kind == Binding::Kind::RowidAfter || binding.kind == Binding::Kind::RowidUpTo ||
        binding.kind == Binding::Kind::PageSize)
      continue;
    QVariant value = binding.value;
    if (binding.kind == Binding::Kind::Param) {
      auto it = std::find_if(params.begin(), params.end(), [&](const auto& param) {
        return param.first.compare(binding.param, Qt::CaseInsensitive) == 0;
      });
      if (it == params.end() || !it->second.isValid())
        throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(binding.param));
      value = it->second;
    }
    const Connection::Column* column = FindColumn(columns, binding.field);
    const bool dateField = column && ColumnDef(*column).DataType == TFieldType::ftDate;
    if (value.typeId() == QMetaType::QDate) {
      value = StoredDate(value.toDate());
    } else if (value.typeId() == QMetaType::QDateTime) {
      // A date and time at midnight is that day; a later time lies after the day's date.
      const QDateTime at = value.toDateTime();
      value = at.time() == QTime(0, 0) ? StoredDate(at.date()) : at.toString(Qt::ISODate);
    } else if (dateField && value.typeId() == QMetaType::QString) {
      if (const std::optional<QDate> date = TextToDate(value.toString())) value = StoredDate(*date);
    }
    values.push_back(value);
  }
  return values;
}

// ---------------------------------------------------------------------------------------------
// Cursor: opening and closing

void TDataSet::Cursor::Notify(TDataEvent event) const {
  const std::vector<TDataSource*> sources = owner_->sources_;
  for (TDataSource* source : sources)
    source->Notify(event);
}

void TDataSet::Cursor::SetState(TDataSetState state) {
  if (state == state_) return;
  state_ = state;
  Notify(TDataEvent::StateChange);
}

void TDataSet::Cursor::CheckActive() const {
  if (!Active())
    throw EDatabaseError(
        QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(owner_->Name()));
}

void TDataSet::Cursor::CheckModifiable() const {
  if (!source_.canModify) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void TDataSet::Cursor::UseDeclaredFields() {
  defs_ = owner_->declaredFields_;
  columns_.assign(defs_.size(), 0);
  MakeFields();
}

void TDataSet::Cursor::MakeFields() {
  fields_.clear();
  for (int i = 0; i < int(defs_.size()); ++i) {
    const TFieldDef& def = defs_[i];
    auto it = std::find_if(allFields_.begin(), allFields_.end(), [&](const auto& field) {
      return field->Index() == i && field->FieldName() == def.Name && field->DataType() == def.DataType &&
             field->Size() == def.Size;
    });
    if (it == allFields_.end()) {
      allFields_.push_back(std::make_unique<TField>(owner_, def, i));
      it = allFields_.end() - 1;
    }
    fields_.push_back(it->get());
  }
}

void TDataSet::Cursor::BuildFields(const std::vector<Connection::Column>& columns) {
  std::vector<TFieldDef> available;
  for (const Connection::Column& column : columns)
    available.push_back(ColumnDef(column));
  std::vector<TFieldDef> defs;
  std::vector<int> positions;
  if (owner_->declaredFields_.empty()) {
    defs = available;
    for (int i = 0; i < int(defs.size()); ++i)
      positions.push_back(i);
  } else {
    for (const TFieldDef& declared : owner_->declaredFields_) {
      auto it = std::find_if(available.begin(), available.end(), [&](const TFieldDef& def) {
        return def.Name.compare(declared.Name, Qt::CaseInsensitive) == 0;
      });
      if (it == available.end()) FieldNotFound(owner_->Name(), declared.Name);
      if (it->DataType != declared.DataType || it->Size != declared.Size)
        throw EDatabaseError(
            QStringLiteral("%1: Field '%2' is %3 in %4, expected %5")
                .arg(owner_->Name(), declared.Name, TypeText(*it), source_.fileName, TypeText(declared)));
      defs.push_back(declared);
      positions.push_back(int(it - available.begin()));
    }
  }
  defs_ = defs;
  columns_ = positions;
  MakeFields();
}

void TDataSet::Cursor::Open() {
  if (Active()) return;
  Source source = owner_->Describe();
  std::shared_ptr<Connection> connection = Connection::Acquire(source.fileName);
  const std::vector<Connection::Column>& columns = connection->Columns(source.tableName);
  CheckConditionFields(owner_->Name(), source.where, columns);
  std::vector<QVariant> bound = ResolveBindings(source.compiled.where.bindings, source.params, columns);
  source_ = std::move(source);
  if (source_.kind == StatementKind::SelectCount) {
    if (!FindColumn(columns, source_.countField)) FieldNotFound(owner_->Name(), source_.countField);
    BuildFields({{source_.countAlias, QStringLiteral("INTEGER")}});
  } else {
    BuildFields(columns);
  }
  connection_ = std::move(connection);
  bound_ = std::move(bound);
  try {
    StartSnapshot();
  } catch (...) {
    connection_.reset();
    throw;
  }
  current_ = FirstPos();
  bof_ = true;
  eof_ = current_.seg == Pos::None;
  SetState(TDataSetState::dsBrowse);
  Notify(TDataEvent::DataSetChange);
}

void TDataSet::Cursor::Close() {
  if (!Active()) return;
  edits_.clear();
  connection_.reset();
  rowids_.clear();
  values_.clear();
  cacheOrder_.clear();
  own_.clear();
  snapshotTotal_.reset();
  snapshotDone_ = true;
  current_ = beforeInsert_ = Pos{};
  bof_ = eof_ = true;
  SetState(TDataSetState::dsInactive);
  Notify(TDataEvent::DataSetChange);
}

// ---------------------------------------------------------------------------------------------
// Cursor: reading the snapshot

void TDataSet::Cursor::BindCondition(Connection::Query& query, int first) const {
  for (size_t i = 0; i < bound_.size(); ++i)
    query.Bind(first + int(i), bound_[i]);
}

void TDataSet::Cursor::StartSnapshot() {
  rowids_.clear();
  values_.clear();
  cacheOrder_.clear();
  own_.clear();
  snapshotTotal_.reset();
  snapshotDone_ = true;
  if (source_.kind == StatementKind::SelectCount) {
    Connection::Query count(connection_.get(), source_.compiled.sql);
    BindCondition(count);
    count.Step();
    own_.push_back({0, {QVariant(count.Int64(0))}});
    return;
  }
  Connection::Query max(connection_.get(),
                        QStringLiteral("SELECT max(rowid) FROM %1").arg(source_.compiled.table));
  max.Step();
  if (max.IsNull(0)) {
    snapshotMax_ = kNoRowid;
    snapshotTotal_ = 0;
    return;
  }
  snapshotMax_ = max.Int64(0);
  snapshotDone_ = false;
  LoadPage();
}

std::vector<QVariant> TDataSet::Cursor::ReadValues(const Connection::Query& query, int first) const {
  std::vector<QVariant> values(defs_.size());
  for (size_t i = 0; i < defs_.size(); ++i) {
    const int column = first + columns_[i];
    const int type = query.Type(column);
    if (type == SQLITE_NULL) continue;
    QVariant& value = values[i];
    const QString text = type == SQLITE_TEXT ? query.Text(column) : QString();
    if (type == SQLITE_TEXT && text.isEmpty()) continue; // a stored empty text is blank
    switch (defs_[i].DataType) {
    case TFieldType::ftString:
      value = type == SQLITE_TEXT ? text : query.Text(column);
      break;
    case TFieldType::ftDate:
      if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid())
        value = date;
      else
        value = type == SQLITE_TEXT ? text : query.Text(column);
      break;
    case TFieldType::ftFloat:
    case TFieldType::ftInteger:
      if (type == SQLITE_INTEGER && defs_[i].DataType == TFieldType::ftInteger)
        value = query.Int64(column);
      else if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        value = query.Double(column);
      else
        value = query.Text(column);
      break;
    }
  }
  return values;
}

void TDataSet::Cursor::CacheRow(qint64 rowid, std::vector<QVariant> values) {
  while (values_.size() >= kCacheLimit && !cacheOrder_.empty()) {
    values_.erase(cacheOrder_.front());
    cacheOrder_.pop_front();
  }
  values_.insert_or_assign(rowid, std::move(values));
  cacheOrder_.push_back(rowid);
}

bool TDataSet::Cursor::LoadPage() {
  if (snapshotDone_) return false;
  Connection::Query page(connection_.get(), source_.compiled.sql);
  BindCondition(page);
  const int next = int(bound_.size()) + 1;
  page.Bind(next, rowids_.empty() ? kNoRowid : rowids_.back());
  page.Bind(next + 1, snapshotMax_);
  const int limit = rowids_.empty() ? kFirstPageSize : kPageSize;
  page.Bind(next + 2, limit);
  int read = 0;
  while (page.Step()) {
    const qint64 rowid = page.Int64(0);
    rowids_.push_back(rowid);
    CacheRow(rowid, ReadValues(page, 1));
    ++read;
  }
  if (read < limit) {
    snapshotDone_ = true;
    snapshotTotal_ = int(rowids_.size());
  }
  return read > 0;
}

bool TDataSet::Cursor::HasSnapshotRow(int index) {
  while (index >= int(rowids_.size()) && LoadPage()) {
  }
  return index < int(rowids_.size());
}

void TDataSet::Cursor::LoadAll() {
  while (LoadPage()) {
  }
}

int TDataSet::Cursor::SnapshotCount() {
  if (!snapshotTotal_ && source_.where.empty()) {
    // Without a condition SQLite counts a whole table from its pages alone; the rows already
    // read and those written after the snapshot are taken off by rowid range.
    const qint64 lastRead = rowids_.empty() ? kNoRowid : rowids_.back();
    Connection::Query count(
        connection_.get(),
        QStringLiteral("SELECT (SELECT count(*) FROM %1) - (SELECT count(*) FROM %1 WHERE rowid <= ?1) "
                       "- (SELECT count(*) FROM %1 WHERE rowid > ?2)")
            .arg(source_.compiled.table));
    count.Bind(1, lastRead);
    count.Bind(2, snapshotMax_);
    count.Step();
    snapshotTotal_ = int(rowids_.size() + count.Int64(0));
  }
  if (!snapshotTotal_) {
    Connection::Query count(
        connection_.get(), QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND rowid > ?%3 AND rowid <= ?%4")
                               .arg(source_.compiled.table, CondSql())
                               .arg(bound_.size() + 1)
                               .arg(bound_.size() + 2));
    BindCondition(count);
    count.Bind(int(bound_.size()) + 1, rowids_.empty() ? kNoRowid : rowids_.back());
    count.Bind(int(bound_.size()) + 2, snapshotMax_);
    count.Step();
    snapshotTotal_ = int(rowids_.size() + count.Int64(0));
  }
  return *snapshotTotal_;
}

const std::vector<QVariant>& TDataSet::Cursor::SnapshotValues(int index) {
  const qint64 rowid = rowids_[index];
  if (auto it = values_.find(rowid); it != values_.end()) return it->second;
  // Evicted: read its page again by rowid range. A row deleted meanwhile shows blank.
  const int first = index - index % kPageSize;
  const int last = std::min(first + kPageSize, int(rowids_.size())) - 1;
  Connection::Query range(
      connection_.get(),
      QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid >= ?1 AND rowid <= ?2 ORDER BY rowid")
          .arg(source_.compiled.table));
  range.Bind(1, rowids_[first]);
  range.Bind(2, rowids_[last]);
  auto wanted = rowids_.begin() + first;
  const auto end = rowids_.begin() + last + 1;
  while (range.Step() && wanted != end) {
    const qint64 id = range.Int64(0);
    while (wanted != end && *wanted < id)
      CacheRow(*wanted++, std::vector<QVariant>(defs_.size()));
    if (wanted != end && *wanted == id) CacheRow(*wanted++, ReadValues(range, 1));
  }
  while (wanted != end)
    CacheRow(*wanted++, std::vector<QVariant>(defs_.size()));
  return values_.at(rowid);
}

// ---------------------------------------------------------------------------------------------
// Cursor: positions

TDataSet::Cursor::Pos TDataSet::Cursor::FirstPos() {
  if (HasSnapshotRow(0)) return {Pos::Snapshot, 0};
  if (!own_.empty()) return {Pos::Own, 0};
  return {};
}

TDataSet::Cursor::Pos TDataSet::Cursor::NextPos(Pos pos) {
  if (pos.seg == Pos::Snapshot) {
    if (HasSnapshotRow(pos.index + 1)) return {Pos::Snapshot, pos.index + 1};
    return own_.empty() ? Pos{} : Pos{Pos::Own, 0};
  }
  if (pos.seg == Pos::Own && pos.index + 1 < int(own_.size())) return {Pos::Own, pos.index + 1};
  return {};
}

TDataSet::Cursor::Pos TDataSet::Cursor::PriorPos(Pos pos) {
  if (pos.index > 0) return {pos.seg, pos.index - 1};
  if (pos.seg == Pos::Own) {
    LoadAll();
    if (!rowids_.empty()) return {Pos::Snapshot, int(rowids_.size()) - 1};
  }
  return {};
}

TDataSet::Cursor::Pos TDataSet::Cursor::LastPos() {
  if (!own_.empty()) return {Pos::Own, int(own_.size()) - 1};
  LoadAll();
  if (!rowids_.empty()) return {Pos::Snapshot, int(rowids_.size()) - 1};
  return {};
}

TDataSet::Cursor::Pos TDataSet::Cursor::PosOfRecNo(int recNo) {
  if (recNo <= 0) return {};
  if (HasSnapshotRow(recNo - 1)) return {Pos::Snapshot, recNo - 1};
  const int own = recNo - 1 - int(rowids_.size());
  if (own < int(own_.size())) return {Pos::Own, own};
  return {};
}

int TDataSet::Cursor::RecNoOf(Pos pos) {
  switch (pos.seg) {
  case Pos::Snapshot:
    return pos.index + 1;
  case Pos::Own:
    return SnapshotCount() + pos.index + 1;
  case Pos::None:
    break;
  }
  return 0;
}

const std::vector<QVariant>* TDataSet::Cursor::ValuesAt(Pos pos) {
  switch (pos.seg) {
  case Pos::Snapshot:
    return &SnapshotValues(pos.index);
  case Pos::Own:
    return &own_[pos.index].values;
  case Pos::None:
    break;
  }
  return nullptr;
}

qint64 TDataSet::Cursor::RowidAt(Pos pos) const {
  switch (pos.seg) {
  case Pos::Snapshot:
    return rowids_[pos.index];
  case Pos::Own:
    return own_[pos.index].rowid;
  case Pos::None:
    break;
  }
  return kNoRowid;
}

void TDataSet::Cursor::MoveTo(Pos pos, bool bof, bool eof) {
  current_ = pos;
  bof_ = bof || pos.seg == Pos::None;
  eof_ = eof || pos.seg == Pos::None;
  Notify(TDataEvent::RecordChange);
}

// Takes a row out of the view; the following row (or the new last row) becomes current.
void TDataSet::Cursor::RemoveFromView(Pos pos) {
  if (pos.seg == Pos::Snapshot) {
    values_.erase(rowids_[pos.index]);
    rowids_.erase(rowids_.begin() + pos.index);
    if (snapshotTotal_) --*snapshotTotal_;
    if (HasSnapshotRow(pos.index))
      current_ = pos;
    else if (!own_.empty())
      current_ = {Pos::Own, 0};
    else
      current_ = pos.index > 0 ? Pos{Pos::Snapshot, pos.index - 1} : Pos{};
  } else if (pos.seg == Pos::Own) {
    own_.erase(own_.begin() + pos.index);
    if (pos.index < int(own_.size()))
      current_ = pos;
    else if (pos.index > 0)
      current_ = {Pos::Own, pos.index - 1};
    else
      current_ = PriorPos(pos); // the last snapshot row, if any
  }
  if (beforeInsert_ == pos) beforeInsert_ = current_;
  bof_ = eof_ = current_.seg == Pos::None;
}

bool TDataSet::Cursor::InView(qint64 rowid) {
  if (source_.where.empty()) return true;
  Connection::Query member(connection_.get(), QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?%2 AND %3")
                                                  .arg(source_.compiled.table)
                                                  .arg(bound_.size() + 1)
                                                  .arg(CondSql()));
  BindCondition(member);
  member.Bind(int(bound_.size()) + 1, rowid);
  return member.Step();
}

// ---------------------------------------------------------------------------------------------
// Cursor: navigation

bool TDataSet::Cursor::IsEmpty() {
  if (!Active()) return true;
  return state_ != TDataSetState::dsInsert && FirstPos().seg == Pos::None;
}

void TDataSet::Cursor::First() {
  CheckActive();
  Finish();
  MoveTo(FirstPos(), true, false);
}

void TDataSet::Cursor::Next() {
  CheckActive();
  Finish();
  const Pos next = current_.seg == Pos::None ? Pos{} : NextPos(current_);
  if (next.seg == Pos::None) {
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

int TDataSet::Cursor::ReadRecordCount() {
  if (!Active()) return 0;
  return snapshotDone_ ? RecordCount() : int(rowids_.size());
}

bool TDataSet::Cursor::AllRecordsRead() const {
  return !Active() || snapshotDone_;
}

void TDataSet::Cursor::ReadMoreRecords() {
  if (Active()) LoadPage();
}

int TDataSet::Cursor::RecNo() {
  if (!Active()) return 0;
  if (state_ == TDataSetState::dsInsert) return RecordCount() + 1;
  return RecNoOf(current_);
}

void TDataSet::Cursor::SetRecNo(int recNo) {
  CheckActive();
  Finish();
  const Pos pos = PosOfRecNo(recNo);
  if (pos.seg != Pos::None) MoveTo(pos, false, false);
}

QString TDataSet::Cursor::DisplayText(int recNo, int fieldIndex) {
  if (!Active() || fieldIndex < 0 || fieldIndex >= int(defs_.size())) return {};
  if (state_ != TDataSetState::dsBrowse && recNo == RecNo()) return FieldText(fieldIndex);
  const std::vector<QVariant>* values = ValuesAt(PosOfRecNo(recNo));
  return values ? DisplayOf((*values)[fieldIndex]) : QString();
}

bool TDataSet::Cursor::Locate(const QString& fieldName, const QString& value) {
  CheckActive();
  TField* field = FindField(fieldName);
  if (!field) FieldNotFound(owner_->Name(), fieldName);
  Finish();
  const int fi = field->Index();
  QVariant wanted = value;
  if (!value.isEmpty() && defs_[fi].DataType == TFieldType::ftDate) {
    const std::optional<QDate> date = TextToDate(value);
    if (!date) return false;
    wanted = StoredDate(*date);
  } else if (!value.isEmpty() && defs_[fi].DataType != TFieldType::ftString) {
    const std::optional<double> number = TextToFloat(value);
    if (!number) return false;
    wanted = *number;
  }
  const int n = int(bound_.size());
  const QString column = QuoteName(defs_[fi].Name);
  const QString test = value.isEmpty() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column)
                                       : QStringLiteral("%1 = ?%2").arg(column).arg(n + 3);
  Connection::Query find(
      connection_.get(),
      QStringLiteral("SELECT rowid FROM %1 WHERE %2 AND %3 AND rowid > ?%4 AND rowid <= ?%5 "
                     "ORDER BY rowid LIMIT 1")
          .arg(source_.compiled.table, CondSql(), test)
          .arg(n + 1)
          .arg(n + 2));
  BindCondition(find);
  find.Bind(n + 1, kNoRowid);
  find.Bind(n + 2, snapshotMax_);
  if (!value.isEmpty()) find.Bind(n + 3, wanted);
  if (find.Step()) {
    const qint64 rowid = find.Int64(0);
    while (!snapshotDone_ && (rowids_.empty() || rowids_.back() < rowid))
      LoadPage();
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    if (it != rowids_.end() && *it == rowid) {
      MoveTo({Pos::Snapshot, int(it - rowids_.begin())}, false, false);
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

// ---------------------------------------------------------------------------------------------
// Cursor: fields and editing

TField* TDataSet::Cursor::FindField(const QString& name) const {
  for (TField* field : fields_)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field;
  return nullptr;
}

TField* TDataSet::Cursor::Field(int index) const {
  if (index < 0 || index >= int(fields_.size()))
    throw EDatabaseError(QStringLiteral("%1: Field index out of range").arg(owner_->Name()));
  return fields_[index];
}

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
    while (!snapshotDone_ && (rowids_.empty() || rowids_.back() < keep))
      LoadPage();
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), keep);
    current_ = it != rowids_.end() ? Pos{Pos::Snapshot, int(it - rowids_.begin())} : LastPos();
  }
  beforeInsert_ = current_;
  bof_ = eof_ = current_.seg == Pos::None;
  Notify(TDataEvent::DataSetChange);
}

// ---------------------------------------------------------------------------------------------
// TDataSet

TDataSet::TDataSet(QString name) : name_(std::move(name)), cursor_(std::make_unique<Cursor>(this)) {}

TDataSet::~TDataSet() {
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    source->SetDataSet(nullptr);
}

void TDataSet::SetFieldDefs(std::vector<TFieldDef> defs) {
  declaredFields_ = std::move(defs);
  if (!Active()) cursor_->UseDeclaredFields();
}

void TDataSet::Open() {
  cursor_->Open();
}
void TDataSet::Close() {
  cursor_->Close();
}
bool TDataSet::Active() const {
  return cursor_->Active();
}
TDataSetState TDataSet::State() const {
  return cursor_->State();
}
void TDataSet::Insert() {
  cursor_->Insert();
}
void TDataSet::Edit() {
  cursor_->Edit();
}
void TDataSet::Post() {
  cursor_->Post();
}
void TDataSet::Delete() {
  cursor_->Delete();
}
void TDataSet::Refresh() {
  cursor_->Refresh();
}
bool TDataSet::Locate(const QString& fieldName, const QString& value) {
  return cursor_->Locate(fieldName, value);
}

TField* TDataSet::FieldByName(const QString& fieldName) {
  TField* field = cursor_->FindField(fieldName);
  if (!field) FieldNotFound(name_, fieldName);
  return field;
}

TField* TDataSet::FindField(const QString& fieldName) {
  return cursor_->FindField(fieldName);
}
int TDataSet::FieldCount() const {
  return cursor_->FieldCount();
}
TField* TDataSet::Fields(int index) {
  return cursor_->Field(index);
}
bool TDataSet::IsEmpty() const {
  return cursor_->IsEmpty();
}
bool TDataSet::Bof() const {
  return cursor_->Bof();
}
bool TDataSet::Eof() const {
  return cursor_->Eof();
}
void TDataSet::First() {
  cursor_->First();
}
void TDataSet::Next() {
  cursor_->Next();
}
void TDataSet::Prior() {
  cursor_->Prior();
}
void TDataSet::Last() {
  cursor_->Last();
}
int TDataSet::RecordCount() const {
  return cursor_->RecordCount();
}
int TDataSet::ReadRecordCount() const {
  return cursor_->ReadRecordCount();
}
bool TDataSet::AllRecordsRead() const {
  return cursor_->AllRecordsRead();
}
void TDataSet::ReadMoreRecords() {
  cursor_->ReadMoreRecords();
}
int TDataSet::RecNo() const {
  return cursor_->RecNo();
}
void TDataSet::SetRecNo(int recNo) {
  cursor_->SetRecNo(recNo);
}
QString TDataSet::DisplayText(int recNo, int fieldIndex) const {
  return cursor_->DisplayText(recNo, fieldIndex);
}
bool TDataSet::Modified() const {
  return cursor_->Modified();
}
bool TDataSet::CanModify() const {
  return cursor_->CanModify();
}

void TDataSet::AttachDataSource(TDataSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TDataSet::DetachDataSource(TDataSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}
