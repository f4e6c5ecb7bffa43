#include "SqlRowSource.h"

#include "platform/db/Conversions.h"
#include "store/Layout.h"

#include <QStringList>
#include <algorithm>

SqlRowSource::SqlRowSource(SqlLink& link, RowQuery query)
    : link_(link), query_(std::move(query)),
      compiled_(Compile(query_.statement, query_.blankParams, link_.Dialect())) {
  std::vector<Place> places;
  for (size_t i = 0; i < query_.defs.size(); ++i)
    places.push_back({query_.defs[i].DataType, 1 + query_.columns[i]}); // after the row id
  places_ = std::make_shared<const std::vector<Place>>(std::move(places));
}

namespace {

// Binds `values` to the placeholders from ?1 on.
void BindAll(SqlLink::Query& query, const std::vector<QVariant>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    query.Bind(int(i) + 1, values[i]);
}

} // namespace

void SqlRowSource::BindCondition(SqlLink::Query& query) const {
  BindAll(query, query_.bound);
}

QString SqlRowSource::RangeSql(const QString& select, const QString& rest) const {
  const int n = int(query_.bound.size());
  return select + " FROM " + compiled_.table + " WHERE " + compiled_.where.sql + " AND rowid > " + P(n + 1) +
         " AND rowid <= " + P(n + 2) + (rest.isEmpty() ? "" : " " + rest);
}

void SqlRowSource::BindRange(SqlLink::Query& query, qint64 low, qint64 high) const {
  BindCondition(query);
  query.Bind(int(query_.bound.size()) + 1, low);
  query.Bind(int(query_.bound.size()) + 2, high);
}

std::optional<KeptCount> SqlRowSource::KeptCountOf(const QString& countField) const {
  const TableLayout* layout = LayoutNamed(query_.statement.tableName);
  if (!link_.KeepsCounts() || !layout) return std::nullopt;
  return CompileKeptCount(*layout, query_.statement.where, countField, query_.params, link_.Dialect());
}

namespace {

// A field's value as the view converts the stored column of the query's current row, written
// into `value` (blank before), as a page of thousands of rows is filled in place.
void ViewValue(const SqlLink::Query& query, TFieldType type, int column, QVariant& value) {
  if (query.IsNull(column)) return;
  QVariant stored = query.Stored(column);
  const int storedType = stored.typeId();
  const QString* text =
      storedType == QMetaType::QString ? static_cast<const QString*>(stored.constData()) : nullptr;
  if (text && text->isEmpty()) return; // a stored empty text is blank
  switch (type) {
  case TFieldType::ftString:
    value = text ? std::move(stored) : QVariant(query.Text(column));
    return;
  case TFieldType::ftDate:
    if (const QDate date = text ? QDate::fromString(*text, Qt::ISODate) : QDate(); date.isValid())
      value = date;
    else
      value = query.Text(column);
    return;
  case TFieldType::ftFloat:
  case TFieldType::ftInteger:
    if (storedType == QMetaType::LongLong && type == TFieldType::ftInteger)
      value = std::move(stored);
    else if (!text)
      value = stored.toDouble();
    else
      value = std::move(stored);
    return;
  }
}

// The rows of a store that keeps a statement's answer: each value is converted from it when it is
// read, as a list reads two or three fields of thousands of rows.
class KeptPage : public RowPage {
public:
  KeptPage(std::unique_ptr<SqlLink::Query> query, std::vector<qint64> rowids,
           std::shared_ptr<const std::vector<SqlRowSource::Place>> places)
      : query_(std::move(query)), rowids_(std::move(rowids)), places_(std::move(places)) {}
  int Size() const override { return int(rowids_.size()); }
  qint64 Rowid(int row) const override { return rowids_[row]; }
  QVariant Value(int row, int field) const override {
    query_->Seek(row);
    const SqlRowSource::Place& place = (*places_)[field];
    QVariant value;
    ViewValue(*query_, place.type, place.column, value);
    return value;
  }
  // A text, and a whole number as the store writes it, are shown as they were read: what a list
  // prints of every row is not made a value and then a text again.
  QString Text(int row, int field) const override {
    query_->Seek(row);
    const SqlRowSource::Place& place = (*places_)[field];
    if (place.type != TFieldType::ftDate) {
      if (query_->IsNull(place.column)) return {};
      QString text = query_->Text(place.column);
      if (text.isEmpty()) return {};
      if (place.type == TFieldType::ftString || ShownAsWritten(text)) return text;
    }
    return RowPage::Text(row, field);
  }

private:
  std::unique_ptr<SqlLink::Query> query_;
  std::vector<qint64> rowids_;
  std::shared_ptr<const std::vector<SqlRowSource::Place>> places_;
};

} // namespace

std::unique_ptr<RowPage> SqlRowSource::ReadRows(std::unique_ptr<SqlLink::Query> query, int rows) const {
  const int fieldCount = int(places_->size());
  bool more = query->Step();
  std::vector<qint64> rowids;
  if (const int kept = query->KeptRows(); kept >= 0) {
    rowids.reserve(kept);
    for (; more; more = query->Step())
      rowids.push_back(query->Stored(0).toLongLong());
    return std::make_unique<KeptPage>(std::move(query), std::move(rowids), places_);
  }
  auto page = std::make_unique<ConvertedPage>(fieldCount, rows);
  for (; more; more = query->Step()) {
    QVariant* values = page->Add(query->Stored(0).toLongLong());
    for (int i = 0; i < fieldCount; ++i)
      ViewValue(*query, (*places_)[i].type, (*places_)[i].column, values[i]);
  }
  return page;
}

RowSource::Moment SqlRowSource::Begin() {
  // Where the store keeps counts for the condition, the view's length is known from the start;
  // one statement reads it with the last row id, so both describe the same moment.
  const std::optional<KeptCount> kept = KeptCountOf({});
  const QString last = "SELECT max(rowid) FROM " + compiled_.table;
  const std::unique_ptr<SqlLink::Query> max =
      link_.Prepare(kept ? QStringLiteral("SELECT (%1), (%2)").arg(last, kept->sql) : last);
  if (kept) BindAll(*max, kept->values);
  max->Step();
  Moment moment;
  if (max->Stored(0).isNull()) return moment;
  moment.lastRowid = max->Stored(0).toLongLong();
  if (kept) moment.total = int(max->Stored(1).toLongLong());
  return moment;
}

std::unique_ptr<RowPage> SqlRowSource::Read(qint64 after, qint64 upTo, int limit, bool backwards) {
  if (std::optional<Ahead> ahead = std::exchange(ahead_, std::nullopt);
      ahead && !backwards && ahead->after == after && ahead->upTo == upTo && ahead->limit == limit)
    return ReadRows(std::move(ahead->page), limit);
  const int n = int(query_.bound.size());
  std::unique_ptr<SqlLink::Query> page = link_.Prepare(
      backwards ? RangeSql("SELECT rowid, *", "ORDER BY rowid DESC LIMIT " + P(n + 3)) : compiled_.sql);
  BindRange(*page, after, upTo);
  page->Bind(n + 3, limit);
  return ReadRows(std::move(page), limit);
}

// Where statements run on the other side of a connection, the next page is worked out by the
// server while the desk goes through this one. What the desk runs on the link meanwhile drops
// it, so a page is never older than the statements the desk ran before reaching it.
void SqlRowSource::ReadAhead(qint64 after, qint64 upTo, int limit) {
  if (!link_.SendsAhead()) return;
  std::unique_ptr<SqlLink::Query> page = link_.Prepare(compiled_.sql);
  BindRange(*page, after, upTo);
  page->Bind(int(query_.bound.size()) + 3, limit);
  page->Send();
  ahead_ = Ahead{after, upTo, limit, std::move(page)};
}

int SqlRowSource::Count(qint64 after, qint64 upTo) {
  constexpr qint64 kWideRange = 10000;
  if (query_.statement.where.empty() && link_.CountsTablesCheaply() &&
      (after == kNoRowid || upTo - after > kWideRange)) {
    // The rows outside a wide range are taken off the whole table's count by row-id range.
    const std::unique_ptr<SqlLink::Query> count = link_.Prepare(
        QStringLiteral("SELECT (SELECT count(*) FROM %1) - (SELECT count(*) FROM %1 WHERE rowid <= ?1) "
                       "- (SELECT count(*) FROM %1 WHERE rowid > ?2)")
            .arg(compiled_.table));
    count->Bind(1, after);
    count->Bind(2, upTo);
    count->Step();
    return int(count->Stored(0).toLongLong());
  }
  const std::unique_ptr<SqlLink::Query> count = link_.Prepare(RangeSql("SELECT count(*)"));
  BindRange(*count, after, upTo);
  count->Step();
  return int(count->Stored(0).toLongLong());
}

std::unique_ptr<RowPage> SqlRowSource::RowsBetween(qint64 from, qint64 to) {
  std::unique_ptr<SqlLink::Query> range =
      link_.Prepare("SELECT rowid, * FROM " + compiled_.table + " WHERE rowid >= " + P(1) +
                    " AND rowid <= " + P(2) + " ORDER BY rowid");
  range->Bind(1, from);
  range->Bind(2, to);
  return ReadRows(std::move(range), int(std::clamp<qint64>(to - from + 1, 1, kLongPageSize)));
}

std::optional<RowSource::Row> SqlRowSource::Find(int field, const QVariant& value, qint64 upTo) {
  const int n = int(query_.bound.size());
  const QString column = QuoteName(query_.defs[field].Name);
  const QString test =
      value.isValid() ? column + " = " + P(n + 3) : BlankTest(column, CompareOp::Equal, link_.Dialect());
  std::unique_ptr<SqlLink::Query> find =
      link_.Prepare(RangeSql("SELECT rowid, *", "AND " + test + " ORDER BY rowid LIMIT 1"));
  BindRange(*find, kNoRowid, upTo);
  if (value.isValid()) find->Bind(n + 3, value);
  const std::unique_ptr<RowPage> rows = ReadRows(std::move(find));
  if (rows->Size() == 0) return std::nullopt;
  return Row{rows->Rowid(0), rows->Values(0, int(query_.defs.size()))};
}

bool SqlRowSource::InView(qint64 rowid) {
  if (query_.statement.where.empty()) return true;
  const int n = int(query_.bound.size());
  const std::unique_ptr<SqlLink::Query> member = link_.Prepare(
      "SELECT 1 FROM " + compiled_.table + " WHERE rowid = " + P(n + 1) + " AND " + compiled_.where.sql);
  BindCondition(*member);
  member->Bind(n + 1, rowid);
  return member->Step();
}

qint64 SqlRowSource::CountResult() {
  const std::optional<KeptCount> kept = KeptCountOf(query_.statement.countField);
  const std::unique_ptr<SqlLink::Query> count = link_.Prepare(kept ? kept->sql : compiled_.sql);
  BindAll(*count, kept ? kept->values : query_.bound);
  count->Step();
  return count->Stored(0).toLongLong();
}

void SqlRowSource::CommitWrite(Pending written, std::vector<Pending>& pending) {
  try {
    link_.Commit();
  } catch (...) {
    link_.Rollback();
    if (!written.transaction.isEmpty()) pending.push_back(std::move(written));
    throw;
  }
}

void SqlRowSource::AskAfter(qint64 rowid, std::vector<Pending>& pending) {
  for (auto it = pending.begin(); it != pending.end();) {
    if (it->rowid == rowid && !it->transaction.isEmpty()) {
      if (!link_.Committed(it->transaction)) {
        it = pending.erase(it);
        continue;
      }
      it->transaction.clear();
    }
    ++it;
  }
}

// A post whose commit went unanswered is asked after when the same row is posted again, however
// many attempts and new links it takes: a row that landed is written again with what the clerk
// posts now, one that did not is inserted. What an abandoned post stored stays as it is.
RowSource::Inserted SqlRowSource::Insert(const std::vector<int>& fields, const std::vector<QVariant>& values,
                                         bool again) {
  if (!again) inserted_.clear();
  if (!inserted_.empty()) {
    AskAfter(inserted_.front().rowid, inserted_);
    if (!inserted_.empty()) return Rewrite(fields, values);
  }
  QStringList columns, placeholders;
  if (const QString next = link_.NextRowid(); !next.isEmpty()) {
    columns << QStringLiteral("rowid");
    placeholders << next;
  }
  for (size_t k = 0; k < fields.size(); ++k) {
    columns << QuoteName(query_.defs[fields[k]].Name);
    placeholders << P(int(k) + 1);
  }
  Inserted inserted;
  Pending written{kNoRowid, {}, fields, {}, false};
  link_.Begin();
  try {
    {
      const std::unique_ptr<SqlLink::Query> insert =
          link_.Prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING rowid")
                            .arg(compiled_.table, columns.join(", "), placeholders.join(", ")));
      for (size_t k = 0; k < values.size(); ++k)
        insert->Bind(int(k) + 1, StoredValue(values[k]));
      insert->Step();
      inserted.rowid = insert->Stored(0).toLongLong();
      while (insert->Step()) {
      }
    }
    inserted.inView = InView(inserted.rowid);
    written.rowid = inserted.rowid;
    written.transaction = link_.TransactionId();
  } catch (...) {
    link_.Rollback();
    throw;
  }
  CommitWrite(std::move(written), inserted_);
  return inserted;
}

RowSource::Inserted SqlRowSource::Rewrite(const std::vector<int>& fields,
                                          const std::vector<QVariant>& values) {
  Pending& stored = inserted_.front();
  // A field the earlier post gave and this one does not is blank in the row being entered.
  std::vector<int> all = stored.fields;
  all.insert(all.end(), fields.begin(), fields.end());
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  QStringList assignments;
  std::vector<QVariant> bindings;
  for (const int field : all) {
    const auto given = std::find(fields.begin(), fields.end(), field);
    assignments << QuoteName(query_.defs[field].Name) + " = " + P(int(bindings.size()) + 1);
    bindings.push_back(given == fields.end() ? QVariant() : StoredValue(values[given - fields.begin()]));
  }
  bindings.push_back(stored.rowid);
  stored.fields = all;
  link_.Begin();
  Inserted inserted{stored.rowid, false};
  bool found = false;
  try {
    {
      const std::unique_ptr<SqlLink::Query> write =
          link_.Prepare("UPDATE " + compiled_.table + " SET " + assignments.join(", ") +
                        " WHERE rowid = " + P(int(bindings.size())) + " RETURNING rowid");
      BindAll(*write, bindings);
      found = write->Step();
      while (write->Step()) {
      }
    }
    if (found) inserted.inView = InView(inserted.rowid);
  } catch (...) {
    link_.Rollback();
    throw;
  }
  if (!found) {
    // Gone since (an end of day), or never there: the store's word on the earlier commit
    // cannot outweigh the row's absence, and an item the desk confirms is stored.
    link_.Rollback();
    inserted_.clear();
    return Insert(fields, values, false);
  }
  // Known stored, and written the same way however often: a failed commit keeps it as it is.
  CommitWrite({}, inserted_);
  inserted_.clear();
  return inserted;
}

RowSource::WriteResult SqlRowSource::CheckedWrite(const std::vector<QVariant>& asRead, const QString& sql,
                                                  const std::vector<QVariant>& values, Pending written) {
  const qint64 rowid = written.rowid;
  AskAfter(rowid, written_);
  // The row as read, with what landed of this desk's own earlier writes of it.
  std::vector<QVariant> expected = asRead;
  for (const Pending& landed : written_) {
    if (landed.rowid != rowid) continue;
    if (landed.deletion) {
      std::erase_if(written_, [&](const Pending& pending) { return pending.rowid == rowid; });
      return written.deletion ? WriteResult::Written : WriteResult::Deleted;
    }
    for (size_t k = 0; k < landed.fields.size(); ++k)
      expected[landed.fields[k]] = landed.values[k];
  }
  link_.Begin();
  try {
    std::unique_ptr<SqlLink::Query> row = link_.Prepare("SELECT rowid, * FROM " + compiled_.table +
                                                        " WHERE rowid = " + P(1) + link_.RowLockClause());
    row->Bind(1, rowid);
    const std::unique_ptr<RowPage> now = ReadRows(std::move(row));
    if (now->Size() == 0 || now->Values(0, int(query_.defs.size())) != expected) {
      link_.Rollback();
      return now->Size() == 0 ? WriteResult::Deleted : WriteResult::Changed;
    }
    {
      const std::unique_ptr<SqlLink::Query> write = link_.Prepare(sql);
      BindAll(*write, values);
      while (write->Step()) {
      }
    }
    written.transaction = link_.TransactionId();
  } catch (...) {
    link_.Rollback();
    throw;
  }
  CommitWrite(std::move(written), written_);
  std::erase_if(written_, [&](const Pending& pending) { return pending.rowid == rowid; });
  return WriteResult::Written;
}

RowSource::WriteResult SqlRowSource::Update(qint64 rowid, const std::vector<QVariant>& asRead,
                                            const std::vector<int>& fields,
                                            const std::vector<QVariant>& values) {
  QStringList assignments;
  std::vector<QVariant> bindings;
  for (size_t k = 0; k < fields.size(); ++k) {
    assignments << QuoteName(query_.defs[fields[k]].Name) + " = " + P(int(k) + 1);
    bindings.push_back(StoredValue(values[k]));
  }
  bindings.push_back(rowid);
  return CheckedWrite(asRead,
                      "UPDATE " + compiled_.table + " SET " + assignments.join(", ") +
                          " WHERE rowid = " + P(int(bindings.size())),
                      bindings, {rowid, {}, fields, values, false});
}

RowSource::WriteResult SqlRowSource::Delete(qint64 rowid, const std::vector<QVariant>& asRead) {
  return CheckedWrite(asRead, "DELETE FROM " + compiled_.table + " WHERE rowid = " + P(1), {rowid},
                      {rowid, {}, {}, {}, true});
}
