#pragma once

#include "EditBuffer.h"
#include "RowSource.h"

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

// The rows a dataset shows, read from its row source: the rows of its statement that existed
// when it last read (row id up to `snapshotMax_`), in row-id order, followed by the rows it
// wrote itself since. Snapshot rows are read a page at a time as they are reached: `rowids_`
// holds the row ids read so far, `values_` a bounded cache of their values, re-read by row-id
// range when evicted.
//
// A position is a segment and an index: a snapshot row (rowids_[i]), a far row (far_[i]), a
// tail row (tail_[i]) or an own row (own_[i]). Far rows are snapshot rows beyond the part read
// so far that Locate or Refresh reached through the store without reading the rows before them:
// consecutive rows of the view from far_[0] on, numbered once the rows before them are counted
// (farBefore_). Tail rows are the last rows of the snapshot, read backwards from its end when
// the last row or a row near it is wanted: tail_[0] is the last snapshot row, tail_[i] the i-th
// before it, so row number SnapshotCount() - i. When reading pages reaches far rows they join
// rowids_; when the head and the tail meet, the tail joins rowids_ and the snapshot is read.
// The positions a dataset keeps (its current row and the row current before a row was started)
// are tracked: when rows join, the positions move with them.
class RowSnapshot {
public:
  using Pos = RowPos;
  using Row = RowSource::Row;

  // `current` and `before` are the positions that move with the rows; they outlive this.
  RowSnapshot(Pos* current, Pos* before) : current_(current), before_(before) {}

  // Reads from `source` (owned by the caller, kept while it reads) rows of `fieldCount` fields.
  void Use(RowSource* source, int fieldCount);
  // Forgets every row read or written, as after Close.
  void Clear();
  // Reads the first page of a fresh snapshot of the view.
  void Start();
  // A view of one row that is no table row (a COUNT's result).
  void StartWith(Row row);

  Pos First();
  Pos Next(Pos pos);
  Pos Prior(Pos pos);
  Pos Last();
  Pos OfRecNo(int recNo);
  // The view's row `rowid`, or with `exact` false the first one from it on, found without
  // reading the rows before it; `row` holds its values when the caller read them.
  Pos OfRowid(qint64 rowid, bool exact, const Row* row = nullptr);
  int RecNoOf(Pos pos);
  const std::vector<QVariant>* ValuesAt(Pos pos);
  qint64 RowidAt(Pos pos) const;
  // Takes a row out of the view; the following row (or the new last row) becomes current.
  void Remove(Pos pos);
  // A row the dataset wrote, shown after the snapshot; its position.
  Pos AddOwn(Row row);
  // The cached values of the row at `pos` take the written ones.
  void Written(Pos pos, const std::vector<int>& fields, const std::vector<QVariant>& values);
  // The first own row whose field shows `text`.
  Pos FindOwn(int field, const QString& text) const;

  // Stored rows shown, and those read from the first one on.
  int Count();
  int ReadCount();
  bool AllRead() const { return snapshotDone_; }
  // The last row id of the snapshot: rows after it are others' rows written since.
  qint64 LastRowid() const { return snapshotMax_; }

private:
  bool LoadPage();
  // Up to `limit` rows of the view after `after` and below the tail, appended to `into`.
  int ReadPage(qint64 after, int limit, std::vector<qint64>& into);
  int Keep(std::vector<Row> rows, std::vector<qint64>& into);
  // The last row id read from the start, or kNoRowid.
  qint64 LastRead() const { return rowids_.empty() ? kNoRowid : rowids_.back(); }
  bool HasSnapshotRow(int index);
  int SnapshotCount();
  const std::vector<QVariant>& SnapshotValues(int index);
  // The values of a row found by its row id (far and tail rows); blank for one deleted meanwhile.
  const std::vector<QVariant>& ValuesOfRowid(qint64 rowid);
  // Far rows: up to `limit` rows of the view after `after` appended to far_; false when none.
  bool LoadFar(qint64 after, int limit);
  // Takes the far rows into rowids_ by reading the pages up to them.
  void MergeFar();
  // Up to `limit` more tail rows, read backwards; when they reach the rows read from the start
  // the tail joins rowids_ and the snapshot is read whole. False when no row was added.
  bool LoadTail(int limit);
  void JoinTail();
  // The position of the snapshot's row `index` places from its end, reading the tail as far.
  Pos TailPos(int index);
  // Below the tail: the rows that reading from the start or a far row may reach.
  qint64 BelowTail() const { return tail_.empty() ? snapshotMax_ : tail_.back() - 1; }
  void CacheRow(qint64 rowid, std::vector<QVariant> values);
  std::vector<QVariant> Blank() const { return std::vector<QVariant>(fieldCount_); }

  Pos* current_;
  Pos* before_;
  RowSource* source_ = nullptr;
  int fieldCount_ = 0;

  qint64 snapshotMax_ = 0;
  std::vector<qint64> rowids_;
  bool snapshotDone_ = true;
  std::optional<int> snapshotTotal_;
  std::unordered_map<qint64, std::vector<QVariant>> values_;
  std::deque<qint64> cacheOrder_;
  std::vector<qint64> far_;
  std::optional<int> farBefore_; // snapshot rows before far_[0], once counted
  std::vector<qint64> tail_;     // the last rows of the snapshot, from the last one backwards
  std::vector<Row> own_;
};
