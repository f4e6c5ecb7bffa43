// The cursor's reading of the snapshot: pages as they are reached, the count, and the bounded
// cache of row values.

#include "DataSet_p.h"
#include "store/Layout.h"

#include <QDate>
#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr size_t kCacheLimit = 20000; // rows whose values a cursor keeps

} // namespace

// The condition's values take consecutive placeholder numbers from first on, so the numbers after
// them stay free for rowid bounds and a limit.
void TDataSet::Cursor::BindCondition(Connection::Query& query, int first) const {
  for (size_t i = 0; i < bound_.size(); ++i)
    query.Bind(first + int(i), bound_[i]);
}

// The low end of the range is excluded and the high end included, so adjoining ranges share no
// row. Both bounds are numbered after the condition's placeholders, as BindRange() expects: with
// two bound values they are ?3 and ?4.
QString TDataSet::Cursor::RangeSql(const QString& select, const QString& rest) const {
  const int n = int(bound_.size());
  return select + " FROM " + source_.compiled.table + " WHERE " + CondSql() + " AND rowid > ?" +
         QString::number(n + 1) + " AND rowid <= ?" + QString::number(n + 2) +
         (rest.isEmpty() ? "" : " " + rest);
}

void TDataSet::Cursor::BindRange(Connection::Query& query, qint64 low, qint64 high) const {
  BindCondition(query);
  query.Bind(int(bound_.size()) + 1, low);
  query.Bind(int(bound_.size()) + 2, high);
}

void TDataSet::Cursor::BindValues(Connection::Query& query, const std::vector<QVariant>& values) {
  for (size_t i = 0; i < values.size(); ++i)
    query.Bind(int(i) + 1, values[i]);
}

// Leaves the snapshot marked as done, so LoadPage() and LoadTail() read nothing until
// StartSnapshot() takes the mark away. The current position and the edit buffer are not touched.
void TDataSet::Cursor::ClearRows() {
  rowids_.clear();
  values_.clear();
  cacheOrder_.clear();
  own_.clear();
  far_.clear();
  farBefore_.reset();
  tail_.clear();
  snapshotTotal_.reset();
  snapshotDone_ = true;
}

std::optional<KeptCount> TDataSet::Cursor::KeptCountOf(const QString& countField) const {
  const TableLayout* layout = LayoutNamed(source_.tableName);
  if (!connection_->KeepsCounts() || !layout) return std::nullopt;
  return CompileKeptCount(*layout, source_.where, countField, source_.params);
}

void TDataSet::Cursor::StartSnapshot() {
  ClearRows();
  // Taken before any row is read, so the mark cannot include a deletion that came after the rows.
  deletionsSeen_ = connection_->StatementDeletions();
  if (source_.kind == StatementKind::SelectCount) {
    const std::optional<KeptCount> kept = KeptCountOf(source_.countField);
    Connection::Query count(connection_.get(), kept ? kept->sql : source_.compiled.sql);
    if (kept)
      BindValues(count, kept->values);
    else
      BindCondition(count);
    count.Step();
    // The answer of a COUNT becomes the only own row, under rowid 0; with the snapshot still
    // marked as done, no page is read for it.
    own_.push_back({0, {QVariant(count.Int64(0))}});
    return;
  }
  // Where the file keeps counts for the condition, the view's length is known from the start;
  // one statement reads it with the last rowid, so both describe the same moment.
  const std::optional<KeptCount> kept = KeptCountOf({});
  const QString last = QStringLiteral("SELECT max(rowid) FROM %1").arg(source_.compiled.table);
  Connection::Query max(connection_.get(),
                        kept ? QStringLiteral("SELECT (%1), (%2)").arg(last, kept->sql) : last);
  // The max(rowid) part has no placeholders, so the kept count's values keep their numbers from ?1
  // in the joined statement.
  if (kept) BindValues(max, kept->values);
  max.Step();
  // max() over an empty table still gives one row, holding NULL.
  if (max.IsNull(0)) {
    snapshotMax_ = kNoRowid;
    snapshotTotal_ = 0;
    return;
  }
  snapshotMax_ = max.Int64(0);
  if (kept) snapshotTotal_ = int(max.Int64(1));
  // Known empty: no page is looked for, which could take a scan of the table to find nothing.
  if (snapshotTotal_ == 0) return;
  snapshotDone_ = false;
  LoadPage();
}

// The values come in the order of defs_, with columns_ leading from field to table column; first
// is 1 where the rowid precedes the columns. NULL and empty text both leave the value invalid.
std::vector<QVariant> TDataSet::Cursor::ReadValues(const Connection::Query& query, int first) const {
  std::vector<QVariant> values(defs_.size());
  for (size_t i = 0; i < defs_.size(); ++i) {
    const int column = first + columns_[i];
    const int type = query.Type(column);
    if (type == SQLITE_NULL) continue;
    QVariant& value = values[i];
    const QString text = type == SQLITE_TEXT ? query.Text(column) : QString();
    if (type == SQLITE_TEXT && text.isEmpty()) continue; // a stored empty text is blank
    // SQLite types each value, not the column, so a value that does not fit its field is kept as
    // it can be read: '2024-02-30' in a date field stays text, and 2.5 in an integer field stays
    // 2.5.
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

// Drops the values cached longest ago, however recently used, until there is room: with 20000 rows
// held, one more pushes one out. Their rowids stay in the lists, so the values can be read again.
// cacheOrder_ may still name rows that RemoveFromView() erased; dropping those frees nothing and
// the loop goes on.
void TDataSet::Cursor::CacheRow(qint64 rowid, std::vector<QVariant> values) {
  while (values_.size() >= kCacheLimit && !cacheOrder_.empty()) {
    values_.erase(cacheOrder_.front());
    cacheOrder_.pop_front();
  }
  values_.insert_or_assign(rowid, std::move(values));
  cacheOrder_.push_back(rowid);
}

int TDataSet::Cursor::ReadRows(Connection::Query& query, std::vector<qint64>& into) {
  int read = 0;
  for (; query.Step(); ++read) {
    const qint64 rowid = query.Int64(0);
    into.push_back(rowid);
    CacheRow(rowid, ReadValues(query, 1));
  }
  return read;
}

int TDataSet::Cursor::ReadPage(qint64 after, int limit, std::vector<qint64>& into) {
  Connection::Query page(connection_.get(), source_.compiled.sql);
  BindCondition(page);
  const int next = int(bound_.size()) + 1;
  page.Bind(next, after);
  page.Bind(next + 1, BelowTail());
  page.Bind(next + 2, limit);
  return ReadRows(page, into);
}

bool TDataSet::Cursor::LoadPage() {
  if (snapshotDone_) return false;
  const int limit = rowids_.empty() ? kFirstPageSize : kPageSize;
  const int read = ReadPage(LastRead(), limit, rowids_);
  // A short page means nothing is left between the two ends. If the last page happens to be full,
  // only the next read, which finds no row, shows it.
  if (read < limit) JoinTail();
  if (!far_.empty() && (snapshotDone_ || rowids_.back() >= far_.front())) MergeFar();
  return read > 0;
}

bool TDataSet::Cursor::LoadFar(qint64 after, int limit) {
  return ReadPage(after, limit, far_) > 0;
}

void TDataSet::Cursor::MergeFar() {
  std::vector<qint64> far;
  // far_ is emptied before the loop so that LoadPage(), finding no far rows, does not call back
  // into this method.
  far.swap(far_);
  farBefore_.reset();
  while (!snapshotDone_ && (rowids_.empty() || rowids_.back() < far.back()))
    LoadPage();
  // A far row that another object took out of the view meanwhile gives way to the next row.
  const auto merge = [&](Pos& pos) {
    if (pos.seg != Pos::Far) return;
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), far[pos.index]);
    if (it != rowids_.end())
      pos = {Pos::Snapshot, int(it - rowids_.begin())};
    else if (!own_.empty())
      pos = {Pos::Own, 0};
    else
      pos = rowids_.empty() ? Pos{} : Pos{Pos::Snapshot, int(rowids_.size()) - 1};
  };
  merge(current_);
  merge(edit_.Before());
}

// Without exact, the first row at or after rowid is meant. Lists already read are searched before
// the database is asked; a row handed in is taken as part of the view and starts a new far list
// without a query.
TDataSet::Cursor::Pos TDataSet::Cursor::PosOfRowid(qint64 rowid, bool exact, const Connection::Query* row) {
  const auto find = [&](const std::vector<qint64>& rowids, Pos::Seg seg) {
    const auto it = std::lower_bound(rowids.begin(), rowids.end(), rowid);
    if (it == rowids.end() || (exact && *it != rowid)) return Pos{};
    return Pos{seg, int(it - rowids.begin())};
  };
  if (snapshotDone_ || (!rowids_.empty() && rowid <= rowids_.back())) return find(rowids_, Pos::Snapshot);
  if (!tail_.empty() && rowid >= tail_.back()) {
    // The tail runs from high to low rowids, so the last one not below rowid is wanted: in 90, 80,
    // 70 a search for 75 stops at 70 and gives index 1, the row 80.
    const auto after =
        std::partition_point(tail_.begin(), tail_.end(), [&](qint64 id) { return id >= rowid; });
    if (after == tail_.begin() || (exact && after[-1] != rowid)) return {};
    return {Pos::Tail, int(after - tail_.begin()) - 1};
  }
  if (!far_.empty() && rowid >= far_.front() && rowid <= far_.back()) return find(far_, Pos::Far);
  far_.clear();
  farBefore_.reset();
  if (row) {
    far_.push_back(rowid);
    CacheRow(rowid, ReadValues(*row, 1));
    return {Pos::Far, 0};
  }
  // The low bound is excluded, hence rowid - 1. When nothing lies between rowid and the tail, the
  // following row is the tail's lowest, which is its last element.
  if (!LoadFar(rowid - 1, 1)) return exact || tail_.empty() ? Pos{} : Pos{Pos::Tail, int(tail_.size()) - 1};
  if (exact && far_.front() != rowid) {
    far_.clear();
    return {};
  }
  return {Pos::Far, 0};
}

bool TDataSet::Cursor::HasSnapshotRow(int index) {
  // LoadPage() can return false and still have lengthened rowids_ by joining the tail, so the
  // index is compared again after the loop.
  while (index >= int(rowids_.size()) && LoadPage()) {
  }
  return index < int(rowids_.size());
}

int TDataSet::Cursor::SnapshotCount() {
  if (!snapshotTotal_ && source_.where.empty()) {
    // Without a condition SQLite counts a whole table from its pages alone; the rows already
    // read and those written after the snapshot are taken off by rowid range.
    const qint64 lastRead = LastRead();
    // With 1000 rows in the table, 50 of them read and 3 written past snapshotMax_, the query
    // gives 947 and the total becomes 997.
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
    Connection::Query count(connection_.get(), RangeSql("SELECT count(*)"));
    BindRange(count, LastRead(), snapshotMax_);
    count.Step();
    snapshotTotal_ = int(rowids_.size() + count.Int64(0));
  }
  return *snapshotTotal_;
}

const std::vector<QVariant>& TDataSet::Cursor::ValuesOfRowid(qint64 rowid) {
  if (auto it = values_.find(rowid); it != values_.end()) return it->second;
  Connection::Query one(
      connection_.get(),
      QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?1").arg(source_.compiled.table));
  one.Bind(1, rowid);
  CacheRow(rowid, one.Step() ? ReadValues(one, 1) : std::vector<QVariant>(defs_.size()));
  return values_.at(rowid);
}

// Reads backward from the end, so index 0 of tail_ is the last snapshot row and a higher index
// lies nearer the start.
bool TDataSet::Cursor::LoadTail(int limit) {
  if (snapshotDone_) return false;
  const int limitIndex = int(bound_.size()) + 3;
  Connection::Query page(connection_.get(), RangeSql("SELECT rowid, *", "ORDER BY rowid DESC LIMIT ?" +
                                                                            QString::number(limitIndex)));
  BindRange(page, LastRead(), BelowTail());
  page.Bind(limitIndex, limit);
  const int read = ReadRows(page, tail_);
  if (read < limit) JoinTail();
  return read > 0;
}

void TDataSet::Cursor::JoinTail() {
  // The tail is appended in reverse to keep rowids_ ascending, which the binary searches need.
  // Three rows joined by a tail of 9, 8, 7 make six, and tail index 0 becomes snapshot index 5.
  // Positions are moved before tail_ is cleared.
  rowids_.insert(rowids_.end(), tail_.rbegin(), tail_.rend());
  const auto join = [&](Pos& pos) {
    if (pos.seg == Pos::Tail) pos = {Pos::Snapshot, int(rowids_.size()) - 1 - pos.index};
  };
  join(current_);
  join(edit_.Before());
  tail_.clear();
  snapshotDone_ = true;
  snapshotTotal_ = int(rowids_.size());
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
  // Walks two ascending lists together, since the range also yields table rows outside the view.
  // For wanted rowids 5, 8, 9 and table rows 5, 6, 9, row 6 is passed over and 8 is cached as
  // blank.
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
