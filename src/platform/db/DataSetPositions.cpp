// Positions in the cursor's rows: the snapshot rows, then the rows it wrote itself.

#include "DataSet_p.h"

#include <algorithm>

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

TDataSet::Cursor::Pos TDataSet::Cursor::PriorPos(Pos pos) {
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

TDataSet::Cursor::Pos TDataSet::Cursor::TailPos(int index) {
  while (index >= int(tail_.size()) && LoadTail(std::max(kFirstPageSize, index + 1 - int(tail_.size())))) {
  }
  if (index < int(tail_.size())) return {Pos::Tail, index};
  // Read whole: the tail joined the rows read from the start.
  const int snapshot = int(rowids_.size()) - 1 - index;
  return snapshot >= 0 ? Pos{Pos::Snapshot, snapshot} : Pos{};
}

TDataSet::Cursor::Pos TDataSet::Cursor::LastPos() {
  if (!own_.empty()) return {Pos::Own, int(own_.size()) - 1};
  return TailPos(0);
}

TDataSet::Cursor::Pos TDataSet::Cursor::PosOfRecNo(int recNo) {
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

int TDataSet::Cursor::RecNoOf(Pos pos) {
  switch (pos.seg) {
  case Pos::Snapshot:
    return pos.index + 1;
  case Pos::Far:
    if (!farBefore_) {
      // The rows before the far ones are counted, or, when the length of the snapshot is known
      // and the far rows lie nearer its end by rowid, the rows from them to the end are.
      const qint64 lastRead = LastRead();
      const bool fromEnd = snapshotTotal_ && snapshotMax_ - far_.front() < far_.front() - lastRead;
      Connection::Query count(connection_.get(), RangeSql("SELECT count(*)"));
      if (fromEnd)
        BindRange(count, far_.front() - 1, snapshotMax_);
      else
        BindRange(count, lastRead, far_.front() - 1);
      count.Step();
      farBefore_ = fromEnd ? *snapshotTotal_ - int(count.Int64(0)) : int(rowids_.size() + count.Int64(0));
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

const std::vector<QVariant>* TDataSet::Cursor::ValuesAt(Pos pos) {
  switch (pos.seg) {
  case Pos::Snapshot:
    return &SnapshotValues(pos.index);
  case Pos::Far:
    return &ValuesOfRowid(far_[pos.index]);
  case Pos::Tail:
    return &ValuesOfRowid(tail_[pos.index]);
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
    if (farBefore_) --*farBefore_;
  } else if (pos.seg == Pos::Far) {
    const qint64 removed = far_[pos.index];
    values_.erase(removed);
    far_.erase(far_.begin() + pos.index);
    if (snapshotTotal_) --*snapshotTotal_;
    if (pos.index < int(far_.size()) || LoadFar(removed, kFirstPageSize))
      current_ = pos;
    else if (!own_.empty())
      current_ = {Pos::Own, 0};
    else if (pos.index > 0)
      current_ = {Pos::Far, pos.index - 1};
    else
      current_ = LastPos(); // the removed row was the last of the view
  } else if (pos.seg == Pos::Tail) {
    values_.erase(tail_[pos.index]);
    tail_.erase(tail_.begin() + pos.index);
    if (snapshotTotal_) --*snapshotTotal_;
    if (pos.index > 0)
      current_ = {Pos::Tail, pos.index - 1}; // the following row
    else if (!own_.empty())
      current_ = {Pos::Own, 0};
    else
      current_ = TailPos(0); // the removed row was the last of the view
  } else if (pos.seg == Pos::Own) {
    own_.erase(own_.begin() + pos.index);
    if (pos.index < int(own_.size()))
      current_ = pos;
    else if (pos.index > 0)
      current_ = {Pos::Own, pos.index - 1};
    else
      current_ = PriorPos(pos); // the last snapshot row, if any
  }
  if (edit_.Before() == pos) edit_.Before() = current_;
  bof_ = eof_ = current_.seg == Pos::None;
}

bool TDataSet::Cursor::InView(qint64 rowid) {
  if (source_.where.empty()) return true;
  Connection::Query member(connection_.get(), "SELECT 1 FROM " + source_.compiled.table + " WHERE rowid = ?" +
                                                  QString::number(bound_.size() + 1) + " AND " + CondSql());
  BindCondition(member);
  member.Bind(int(bound_.size()) + 1, rowid);
  return member.Step();
}
