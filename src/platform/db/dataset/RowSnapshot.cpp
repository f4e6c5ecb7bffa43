#include "RowSnapshot.h"

#include "platform/db/Conversions.h"
#include "platform/db/sql/Compiler.h"

#include <algorithm>
#include <ranges>

namespace {

constexpr size_t kCacheLimit = 20000; // rows whose values a view keeps

} // namespace

void RowSnapshot::Use(RowSource* source, int fieldCount) {
  source_ = source;
  fieldCount_ = fieldCount;
}

void RowSnapshot::Clear() {
  rowids_.clear();
  cached_.clear();
  inOrder_.clear();
  pages_.clear();
  pagedRows_ = 0;
  firstSerial_ = 0;
  lastRowid_ = kNoRowid;
  last_ = {};
  own_.clear();
  far_.clear();
  farBefore_.reset();
  tail_.clear();
  snapshotTotal_.reset();
  snapshotDone_ = true;
}

void RowSnapshot::StartWith(Row row) {
  Clear();
  own_.push_back(std::move(row));
}

void RowSnapshot::Start() {
  Clear();
  const RowSource::Moment moment = source_->Begin();
  snapshotMax_ = moment.lastRowid;
  snapshotTotal_ = moment.lastRowid == kNoRowid ? std::optional<int>(0) : moment.total;
  // Known empty: no page is looked for, which could take a scan of the table to find nothing.
  if (snapshotMax_ == kNoRowid || snapshotTotal_ == 0) return;
  snapshotDone_ = false;
  LoadPage();
}

void RowSnapshot::CachePage(std::unique_ptr<RowPage> page, bool inOrder) {
  lastRowid_ = kNoRowid; // the page may go, or hold the row anew
  while (!pages_.empty() && pagedRows_ + page->Size() > kCacheLimit) {
    pagedRows_ -= pages_.front()->Size();
    pages_.pop_front();
    ++firstSerial_;
  }
  while (!inOrder_.empty() && inOrder_.front().serial < firstSerial_)
    inOrder_.pop_front();
  // The rows of the pages let go are no longer found; their entries go once they are as many as
  // the kept ones, rather than row by row.
  if (size_t(cached_.size()) >= 2 * kCacheLimit)
    cached_.removeIf([&](QHash<qint64, Cached>::iterator entry) { return entry->serial < firstSerial_; });
  const quint64 serial = firstSerial_ + pages_.size();
  if (inOrder && page->Size() > 0) {
    // Pages read after rows the view has since lost may start below the pages before them,
    // which they then stand in for.
    const qint64 first = page->Rowid(0);
    while (!inOrder_.empty() && inOrder_.back().first >= first)
      inOrder_.pop_back();
    inOrder_.push_back({first, page.get(), serial});
  } else {
    for (int row = 0; row < page->Size(); ++row)
      cached_.insert(page->Rowid(row), {page.get(), row, serial, false});
  }
  pagedRows_ += page->Size();
  pages_.push_back(std::move(page));
}

// The newest page that holds the row: a row written or read again is kept anew.
const RowSnapshot::Cached* RowSnapshot::Kept(qint64 rowid) {
  if (rowid == lastRowid_) return &last_;
  Cached found = InOrder(rowid);
  if (!cached_.isEmpty()) {
    const auto it = cached_.constFind(rowid);
    if (it != cached_.cend() && it->serial >= firstSerial_ && (!found.page || it->serial > found.serial))
      found = *it;
  }
  if (!found.page) return nullptr;
  lastRowid_ = rowid;
  last_ = found;
  return &last_;
}

RowSnapshot::Cached RowSnapshot::InOrder(qint64 rowid) const {
  // A reader going on asks for the row after the one it read last.
  if (last_.inOrder && last_.serial >= firstSerial_ && last_.row + 1 < last_.page->Size() &&
      last_.page->Rowid(last_.row + 1) == rowid)
    return {last_.page, last_.row + 1, last_.serial, true};
  auto page = std::upper_bound(inOrder_.begin(), inOrder_.end(), rowid,
                               [](qint64 id, const InOrderPage& kept) { return id < kept.first; });
  if (page == inOrder_.begin()) return {};
  --page;
  const RowPage& rows = *page->page;
  const auto indices = std::views::iota(0, rows.Size());
  const auto row = std::ranges::lower_bound(indices, rowid, {}, [&](int index) { return rows.Rowid(index); });
  if (row == indices.end() || rows.Rowid(*row) != rowid) return {};
  return {page->page, *row, page->serial, true};
}

// Whatever page holds the row, it is found no more: an entry newer than them, without a page.
void RowSnapshot::Forget(qint64 rowid) {
  cached_.insert(rowid, {nullptr, 0, firstSerial_ + pages_.size(), false});
  lastRowid_ = kNoRowid;
}

void RowSnapshot::CacheRow(qint64 rowid, std::vector<QVariant> values) {
  auto page = std::make_unique<ConvertedPage>(fieldCount_);
  std::move(values.begin(), values.end(), page->Add(rowid));
  CachePage(std::move(page));
}

int RowSnapshot::Keep(std::unique_ptr<RowPage> page, std::vector<qint64>& into) {
  const int size = page->Size();
  for (int row = 0; row < size; ++row)
    into.push_back(page->Rowid(row));
  CachePage(std::move(page), &into == &rowids_);
  return size;
}

int RowSnapshot::ReadPage(qint64 after, int limit, std::vector<qint64>& into) {
  return Keep(source_->Read(after, BelowTail(), limit, false), into);
}

int RowSnapshot::NextPageSize() const {
  return rowids_.empty() ? kFirstPageSize : std::clamp(int(rowids_.size()), kPageSize, kLongPageSize);
}

void RowSnapshot::SendAhead() {
  if (!snapshotDone_ && far_.empty()) source_->ReadAhead(LastRead(), BelowTail(), NextPageSize());
}

bool RowSnapshot::LoadPage() {
  if (snapshotDone_) return false;
  const bool first = rowids_.empty();
  const int limit = NextPageSize();
  const int read = ReadPage(LastRead(), limit, rowids_);
  if (read < limit) JoinTail();
  // A reader past the first page (a grid's rows) goes on through the view, as a list does: the
  // next page is asked for before this one is gone through.
  if (!first) SendAhead();
  if (!far_.empty() && (snapshotDone_ || rowids_.back() >= far_.front())) MergeFar();
  return read > 0;
}

bool RowSnapshot::LoadFar(qint64 after, int limit) {
  return ReadPage(after, limit, far_) > 0;
}

void RowSnapshot::MergeFar() {
  std::vector<qint64> far;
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
  merge(*current_);
  merge(*before_);
}

RowSnapshot::Pos RowSnapshot::OfRowid(qint64 rowid, bool exact, const Row* row) {
  const auto find = [&](const std::vector<qint64>& rowids, Pos::Seg seg) {
    const auto it = std::lower_bound(rowids.begin(), rowids.end(), rowid);
    if (it == rowids.end() || (exact && *it != rowid)) return Pos{};
    return Pos{seg, int(it - rowids.begin())};
  };
  if (snapshotDone_ || (!rowids_.empty() && rowid <= rowids_.back())) return find(rowids_, Pos::Snapshot);
  if (!tail_.empty() && rowid >= tail_.back()) {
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
    CacheRow(rowid, row->values);
    return {Pos::Far, 0};
  }
  if (!LoadFar(rowid - 1, 1)) return exact || tail_.empty() ? Pos{} : Pos{Pos::Tail, int(tail_.size()) - 1};
  if (exact && far_.front() != rowid) {
    far_.clear();
    return {};
  }
  return {Pos::Far, 0};
}

bool RowSnapshot::HasSnapshotRow(int index) {
  while (index >= int(rowids_.size()) && LoadPage()) {
  }
  return index < int(rowids_.size());
}

int RowSnapshot::SnapshotCount() {
  if (!snapshotTotal_) snapshotTotal_ = int(rowids_.size()) + source_->Count(LastRead(), snapshotMax_);
  return *snapshotTotal_;
}

int RowSnapshot::Count() {
  return SnapshotCount() + int(own_.size());
}

int RowSnapshot::ReadCount() {
  return snapshotDone_ ? Count() : int(rowids_.size());
}

RowSnapshot::Cached RowSnapshot::RowOfRowid(qint64 rowid) {
  if (const Cached* kept = Kept(rowid)) return *kept;
  std::unique_ptr<RowPage> rows = source_->RowsBetween(rowid, rowid);
  if (rows->Size() == 0)
    CacheRow(rowid, Blank());
  else
    CachePage(std::move(rows));
  return *Kept(rowid);
}

bool RowSnapshot::LoadTail(int limit) {
  if (snapshotDone_) return false;
  const int read = Keep(source_->Read(LastRead(), BelowTail(), limit, true), tail_);
  if (read < limit) JoinTail();
  return read > 0;
}

void RowSnapshot::JoinTail() {
  rowids_.insert(rowids_.end(), tail_.rbegin(), tail_.rend());
  const auto join = [&](Pos& pos) {
    if (pos.seg == Pos::Tail) pos = {Pos::Snapshot, int(rowids_.size()) - 1 - pos.index};
  };
  join(*current_);
  join(*before_);
  tail_.clear();
  snapshotDone_ = true;
  snapshotTotal_ = int(rowids_.size());
}

RowSnapshot::Cached RowSnapshot::SnapshotRow(int index) {
  const qint64 rowid = rowids_[index];
  if (const Cached* kept = Kept(rowid)) return *kept;
  // Evicted: read its page again by row-id range. A row deleted meanwhile shows blank.
  const int first = index - index % kPageSize;
  const int last = std::min(first + kPageSize, int(rowids_.size())) - 1;
  CachePage(source_->RowsBetween(rowids_[first], rowids_[last]));
  for (int i = first; i <= last; ++i)
    if (!Kept(rowids_[i])) CacheRow(rowids_[i], Blank());
  return *Kept(rowid);
}

RowSnapshot::Pos RowSnapshot::First() {
  if (HasSnapshotRow(0)) return {Pos::Snapshot, 0};
  if (!own_.empty()) return {Pos::Own, 0};
  return {};
}

RowSnapshot::Pos RowSnapshot::Next(Pos pos) {
  if (pos.seg == Pos::Snapshot) {
    // A reader going on from the first row walks the view (a list): the second page is asked
    // for while the first is gone through.
    if (pos.index == 0 && int(rowids_.size()) == kFirstPageSize) SendAhead();
    if (HasSnapshotRow(pos.index + 1)) return {Pos::Snapshot, pos.index + 1};
    return own_.empty() ? Pos{} : Pos{Pos::Own, 0};
  }
  if (pos.seg == Pos::Far) {
    if (pos.index + 1 < int(far_.size()) || LoadFar(far_.back(), kPageSize)) return {Pos::Far, pos.index + 1};
    if (!tail_.empty()) return {Pos::Tail, int(tail_.size()) - 1};
    return own_.empty() ? Pos{} : Pos{Pos::Own, 0};
  }
  if (pos.seg == Pos::Tail) {
    if (pos.index > 0) return {Pos::Tail, pos.index - 1};
    return own_.empty() ? Pos{} : Pos{Pos::Own, 0};
  }
  if (pos.seg == Pos::Own && pos.index + 1 < int(own_.size())) return {Pos::Own, pos.index + 1};
  return {};
}

RowSnapshot::Pos RowSnapshot::Prior(Pos pos) {
  if (pos.seg == Pos::Tail) return TailPos(pos.index + 1);
  if (pos.index > 0) return {pos.seg, pos.index - 1};
  if (pos.seg == Pos::Far) {
    const qint64 rowid = far_.front();
    MergeFar();
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    return it == rowids_.begin() ? Pos{} : Pos{Pos::Snapshot, int(it - rowids_.begin()) - 1};
  }
  if (pos.seg == Pos::Own) return TailPos(0);
  return {};
}

RowSnapshot::Pos RowSnapshot::TailPos(int index) {
  while (index >= int(tail_.size()) && LoadTail(std::max(kFirstPageSize, index + 1 - int(tail_.size())))) {
  }
  if (index < int(tail_.size())) return {Pos::Tail, index};
  // Read whole: the tail joined the rows read from the start.
  const int snapshot = int(rowids_.size()) - 1 - index;
  return snapshot >= 0 ? Pos{Pos::Snapshot, snapshot} : Pos{};
}

RowSnapshot::Pos RowSnapshot::Last() {
  if (!own_.empty()) return {Pos::Own, int(own_.size()) - 1};
  return TailPos(0);
}

RowSnapshot::Pos RowSnapshot::OfRecNo(int recNo) {
  if (recNo <= 0) return {};
  if (recNo - 1 < int(rowids_.size())) return {Pos::Snapshot, recNo - 1};
  // A row nearer the end than the rows read from the start is reached from the end, when the
  // length of the snapshot is known.
  if (!snapshotDone_ && snapshotTotal_ && recNo <= *snapshotTotal_) {
    const int fromEnd = *snapshotTotal_ - recNo;
    if (fromEnd - int(tail_.size()) < recNo - 1 - int(rowids_.size())) return TailPos(fromEnd);
  }
  if (HasSnapshotRow(recNo - 1)) return {Pos::Snapshot, recNo - 1};
  const int own = recNo - 1 - int(rowids_.size());
  if (own < int(own_.size())) return {Pos::Own, own};
  return {};
}

int RowSnapshot::RecNoOf(Pos pos) {
  switch (pos.seg) {
  case Pos::Snapshot:
    return pos.index + 1;
  case Pos::Far:
    if (!farBefore_) {
      // The rows before the far ones are counted, or, when the length of the snapshot is known
      // and the far rows lie nearer its end by row id, the rows from them to the end are.
      const qint64 lastRead = LastRead();
      const bool fromEnd = snapshotTotal_ && snapshotMax_ - far_.front() < far_.front() - lastRead;
      farBefore_ = fromEnd ? *snapshotTotal_ - source_->Count(far_.front() - 1, snapshotMax_)
                           : int(rowids_.size()) + source_->Count(lastRead, far_.front() - 1);
    }
    return *farBefore_ + pos.index + 1;
  case Pos::Tail:
    return SnapshotCount() - pos.index;
  case Pos::Own:
    return SnapshotCount() + pos.index + 1;
  case Pos::None:
    break;
  }
  return 0;
}

RowSnapshot::Cached RowSnapshot::RowAt(Pos pos) {
  switch (pos.seg) {
  case Pos::Snapshot:
    return SnapshotRow(pos.index);
  case Pos::Far:
    return RowOfRowid(far_[pos.index]);
  case Pos::Tail:
    return RowOfRowid(tail_[pos.index]);
  case Pos::Own:
  case Pos::None:
    break;
  }
  return {};
}

QVariant RowSnapshot::ValueAt(Pos pos, int field) {
  if (pos.seg == Pos::Own) return own_[pos.index].values[field];
  const Cached row = RowAt(pos);
  return row.page ? row.page->Value(row.row, field) : QVariant();
}

QString RowSnapshot::TextAt(Pos pos, int field) {
  if (pos.seg == Pos::Own) return DisplayOf(own_[pos.index].values[field]);
  const Cached row = RowAt(pos);
  return row.page ? row.page->Text(row.row, field) : QString();
}

std::vector<QVariant> RowSnapshot::ValuesAt(Pos pos) {
  if (pos.seg == Pos::Own) return own_[pos.index].values;
  const Cached row = RowAt(pos);
  return row.page ? row.page->Values(row.row, fieldCount_) : Blank();
}

qint64 RowSnapshot::RowidAt(Pos pos) const {
  switch (pos.seg) {
  case Pos::Snapshot:
    return rowids_[pos.index];
  case Pos::Far:
    return far_[pos.index];
  case Pos::Tail:
    return tail_[pos.index];
  case Pos::Own:
    return own_[pos.index].rowid;
  case Pos::None:
    break;
  }
  return kNoRowid;
}

void RowSnapshot::Remove(Pos pos) {
  Pos& current = *current_;
  if (pos.seg == Pos::Snapshot) {
    Forget(rowids_[pos.index]);
    rowids_.erase(rowids_.begin() + pos.index);
    if (snapshotTotal_) --*snapshotTotal_;
    if (HasSnapshotRow(pos.index))
      current = pos;
    else if (!own_.empty())
      current = {Pos::Own, 0};
    else
      current = pos.index > 0 ? Pos{Pos::Snapshot, pos.index - 1} : Pos{};
    if (farBefore_) --*farBefore_;
  } else if (pos.seg == Pos::Far) {
    const qint64 removed = far_[pos.index];
    Forget(removed);
    far_.erase(far_.begin() + pos.index);
    if (snapshotTotal_) --*snapshotTotal_;
    if (pos.index < int(far_.size()) || LoadFar(removed, kFirstPageSize))
      current = pos;
    else if (!own_.empty())
      current = {Pos::Own, 0};
    else if (pos.index > 0)
      current = {Pos::Far, pos.index - 1};
    else
      current = Last(); // the removed row was the last of the view
  } else if (pos.seg == Pos::Tail) {
    Forget(tail_[pos.index]);
    tail_.erase(tail_.begin() + pos.index);
    if (snapshotTotal_) --*snapshotTotal_;
    if (pos.index > 0)
      current = {Pos::Tail, pos.index - 1}; // the following row
    else if (!own_.empty())
      current = {Pos::Own, 0};
    else
      current = TailPos(0); // the removed row was the last of the view
  } else if (pos.seg == Pos::Own) {
    own_.erase(own_.begin() + pos.index);
    if (pos.index < int(own_.size()))
      current = pos;
    else if (pos.index > 0)
      current = {Pos::Own, pos.index - 1};
    else
      current = Prior(pos); // the last snapshot row, if any
  }
  if (*before_ == pos) *before_ = current;
}

RowSnapshot::Pos RowSnapshot::AddOwn(Row row) {
  own_.push_back(std::move(row));
  return {Pos::Own, int(own_.size()) - 1};
}

void RowSnapshot::Written(Pos pos, const std::vector<int>& fields, const std::vector<QVariant>& values) {
  const auto write = [&](std::vector<QVariant>& row) {
    for (size_t k = 0; k < fields.size(); ++k)
      row[fields[k]] = values[k];
  };
  if (pos.seg == Pos::Own) {
    write(own_[pos.index].values);
    return;
  }
  const qint64 rowid = RowidAt(pos);
  const Cached* kept = Kept(rowid);
  if (!kept) return;
  std::vector<QVariant> row = kept->page->Values(kept->row, fieldCount_);
  write(row);
  CacheRow(rowid, std::move(row));
}

RowSnapshot::Pos RowSnapshot::FindOwn(int field, const QString& text) const {
  for (int i = 0; i < int(own_.size()); ++i)
    if (DisplayOf(own_[i].values[field]) == text) return {Pos::Own, i};
  return {};
}
