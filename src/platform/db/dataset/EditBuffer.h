#pragma once

#include "platform/db/TDataSet.h"

#include <QString>
#include <QVariant>
#include <cassert>
#include <optional>
#include <utility>
#include <vector>

// Where a row of a cursor is: which of its row lists holds it and at what index (see the
// cursor), or no row.
struct RowPos {
  enum Seg { None, Snapshot, Far, Tail, Own } seg = None;
  int index = 0;
  bool operator==(const RowPos&) const = default;
};

// The row being entered or edited, kept apart from the rows a cursor reads and caches: its
// state, the texts given to its fields (converted only when the row is written), the row that
// was current before a row was started, and an edited row's values as read, against which its
// write is checked.
//
//   state   | texts              | before                     | as read
//   --------+--------------------+----------------------------+------------------
//   browse  | none               | kept right, unused         | none
//   insert  | one slot a field   | current again when dropped | none
//   edit    | one slot a field   | kept right, unused         | the row as read
class EditBuffer {
public:
  // dsBrowse, dsEdit or dsInsert.
  TDataSetState State() const { return state_; }
  bool Editing() const { return state_ != TDataSetState::dsBrowse; }

  void Enter(int fieldCount, RowPos current) {
    state_ = TDataSetState::dsInsert;
    texts_.assign(fieldCount, std::nullopt);
    asRead_.clear();
    before_ = current;
    tried_ = false;
  }
  void Edit(std::vector<QVariant> asRead) {
    state_ = TDataSetState::dsEdit;
    texts_.assign(asRead.size(), std::nullopt);
    asRead_ = std::move(asRead);
  }
  // Back to browsing: the texts and the row as read are gone.
  void Clear() {
    state_ = TDataSetState::dsBrowse;
    texts_.clear();
    asRead_.clear();
  }

  bool Modified() const {
    for (const std::optional<QString>& text : texts_)
      if (text) return true;
    return false;
  }
  // The text given to a field since the row was started; none outside editing.
  const std::optional<QString>& Given(int field) const {
    static const std::optional<QString> none;
    return field >= 0 && field < int(texts_.size()) ? texts_[field] : none;
  }
  void Give(int field, const QString& text) {
    assert(Editing() && field >= 0 && field < int(texts_.size()));
    texts_[field] = text;
  }
  int FieldCount() const { return int(texts_.size()); }

  const std::vector<QVariant>& AsRead() const {
    assert(state_ == TDataSetState::dsEdit);
    return asRead_;
  }
  // The cursor moves it with the rows as they are read, joined or removed.
  RowPos& Before() { return before_; }
  // Whether a write of the row being entered was tried before, and failed; marks it tried.
  bool TryWrite() { return std::exchange(tried_, true); }

private:
  TDataSetState state_ = TDataSetState::dsBrowse;
  std::vector<std::optional<QString>> texts_;
  std::vector<QVariant> asRead_;
  RowPos before_;
  bool tried_ = false;
};
