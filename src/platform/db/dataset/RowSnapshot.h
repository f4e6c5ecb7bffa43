#pragma once

#include "EditBuffer.h"
#include "RowSource.h"

#include <QHash>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

// The rows a dataset shows, read from its row source: the rows of its statement that existed
// when it last read (row id up to `snapshotMax_`), in row-id order, followed by the rows it
// wrote itself since. Snapshot rows are read a page at a time as they are reached: `rowids_`
// holds the row ids read so far, `pages_` a bounded cache of the pages read (`inOrder_` and
// `cached_` find a row's page while it is kept), re-read by row-id range when evicted. A row whose
// values the dataset wrote is kept as a page of its own.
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
  // The value of a field of the row at `pos`, and every field of it; blank without a row.
  QVariant ValueAt(Pos pos, int field);
  // The field's value as it is shown (DisplayOf); empty without a row.
  QString TextAt(Pos pos, int field);
  std::vector<QVariant> ValuesAt(Pos pos);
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
  // The length of the next page read from the start, which grows with the rows read so far.
  int NextPageSize() const;
  // Asks the store for the next page from the start, to be read next.
  void SendAhead();
  // Up to `limit` rows of the view after `after` and below the tail, appended to `into`.
  int ReadPage(qint64 after, int limit, std::vector<qint64>& into);
  int Keep(std::unique_ptr<RowPage> page, std::vector<qint64>& into);
  // The last row id read from the start, or kNoRowid.
  qint64 LastRead() const { return rowids_.empty() ? kNoRowid : rowids_.back(); }
  bool HasSnapshotRow(int index);
  int SnapshotCount();
  // Where a row's values are: a page of the cache and the row in it; no page for no row.
  struct Cached {
    const RowPage* page = nullptr;
    int row = 0;
    quint64 serial = 0;   // the page's: pages are numbered as they are kept
    bool inOrder = false; // a page read from the start (inOrder_)
  };
  // The row's place in a page still kept; null when it is in none. The row last found is
  // remembered, as its fields are read one after the other.
  const Cached* Kept(qint64 rowid);
  // The row's place in a page read from the start, found by the pages' row-id ranges.
  Cached InOrder(qint64 rowid) const;
  // Takes a row out of the cache.
  void Forget(qint64 rowid);
  Cached RowAt(Pos pos);
  Cached SnapshotRow(int index);
  // A row found by its row id (far and tail rows); blank for one deleted meanwhile.
  Cached RowOfRowid(qint64 rowid);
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
  // Keeps a page, and its rows found by their row ids; the pages kept first go first. A page
  // read from the start (`inOrder`) is found by its range of row ids instead of an entry a row.
  void CachePage(std::unique_ptr<RowPage> page, bool inOrder = false);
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
  QHash<qint64, Cached> cached_;
  // The pages read from the start still kept, by their first row id: each holds row ids above
  // those of the pages before it, so a list read from the start needs no entry a row.
  struct InOrderPage {
    qint64 first;
    const RowPage* page;
    quint64 serial;
  };
  std::deque<InOrderPage> inOrder_;
  std::deque<std::unique_ptr<RowPage>> pages_; // the first kept first
  size_t pagedRows_ = 0;                       // the rows of the pages kept
  quint64 firstSerial_ = 0;                    // of pages_.front()
  qint64 lastRowid_ = kNoRowid;                // the row last found, and where
  Cached last_;
  std::vector<qint64> far_;
  std::optional<int> farBefore_; // snapshot rows before far_[0], once counted
  std::vector<qint64> tail_;     // the last rows of the snapshot, from the last one backwards
  std::vector<Row> own_;
};
