#pragma once

#include "platform/db/Conversions.h"
#include "platform/db/TField.h"
#include "platform/db/sql/Statement.h"

#include <QString>
#include <QVariant>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Below every row id: "no row", and the start of a row-id range.
inline constexpr qint64 kNoRowid = std::numeric_limits<qint64>::min();

// What a view is made of: one table of a store, the statement's condition with the values
// bound to its placeholders, and the fields the dataset shows with the column each one reads.
struct RowQuery {
  Statement statement;                              // a SELECT of all fields or a COUNT
  std::vector<QString> blankParams;                 // parameters holding the empty text
  std::vector<std::pair<QString, QVariant>> params; // statement parameters by name
  std::vector<QVariant> bound;                      // the condition's placeholder values
  std::vector<TFieldDef> defs;                      // the dataset's fields
  std::vector<int> columns;                         // each field's place among the table's columns
};

// Rows a store read, in row-id order: their row ids, and each field's value as the view converts
// it (see RowSource), worked out only when it is asked for, so that a list converts the few fields
// it prints. A page may outlive the statement that read it, never its store.
class RowPage {
public:
  virtual ~RowPage() = default;
  virtual int Size() const = 0;
  virtual qint64 Rowid(int row) const = 0;
  // The value of a field of a row; invalid for a blank field.
  virtual QVariant Value(int row, int field) const = 0;
  // The value as the field shows it (DisplayOf).
  virtual QString Text(int row, int field) const { return DisplayOf(Value(row, field)); }
  // Every field of a row, in field order.
  std::vector<QVariant> Values(int row, int fieldCount) const {
    std::vector<QVariant> values(fieldCount);
    for (int field = 0; field < fieldCount; ++field)
      values[field] = Value(row, field);
    return values;
  }
};

// A page whose values were converted as they were read: one flat list of values, row after row.
class ConvertedPage : public RowPage {
public:
  // Room is made for `rows` rows at once: a page's values are not moved as it grows.
  explicit ConvertedPage(int fieldCount, int rows = 1) : fieldCount_(fieldCount) {
    rowids_.reserve(rows);
    values_.reserve(size_t(rows) * fieldCount);
  }
  // A new row, its fields blank: the place of its first value, the others after it.
  QVariant* Add(qint64 rowid) {
    rowids_.push_back(rowid);
    values_.resize(values_.size() + fieldCount_);
    return values_.data() + values_.size() - fieldCount_;
  }
  int Size() const override { return int(rowids_.size()); }
  qint64 Rowid(int row) const override { return rowids_[row]; }
  QVariant Value(int row, int field) const override { return values_[size_t(row) * fieldCount_ + field]; }
  QString Text(int row, int field) const override {
    return DisplayOf(values_[size_t(row) * fieldCount_ + field]);
  }

private:
  int fieldCount_;
  std::vector<qint64> rowids_;
  std::vector<QVariant> values_;
};

// The rows of one statement in a store, as a store driver gives them to a dataset. Rows are in
// the store's order, which is row-id order: row ids only grow, so a row id never names another
// row than the one it named. Ranges of row ids are half-open below: (after, upTo].
// Values are in field order, converted for the fields (a date field holds a QDate where the
// stored text is a date); a row that no longer exists reads blank.
// Every failure is an EDatabaseError with the store's message.
class RowSource {
public:
  struct Row {
    qint64 rowid = 0;
    std::vector<QVariant> values;
  };
  // The moment a view reads at: the table's last row id (kNoRowid when it has none) and, where
  // the store keeps a count that answers the condition, the number of rows in the view.
  struct Moment {
    qint64 lastRowid = kNoRowid;
    std::optional<int> total;
  };
  enum class WriteResult { Written, Changed, Deleted };

  virtual ~RowSource() = default;

  virtual Moment Begin() = 0;
  // Up to `limit` rows of the view in (after, upTo], from the first one on, or from the last
  // one backwards.
  virtual std::unique_ptr<RowPage> Read(qint64 after, qint64 upTo, int limit, bool backwards) = 0;
  // The reader will most likely Read(after, upTo, limit, false) next: the store may start on it.
  virtual void ReadAhead(qint64 /*after*/, qint64 /*upTo*/, int /*limit*/) {}
  // How many rows of the view lie in (after, upTo].
  virtual int Count(qint64 after, qint64 upTo) = 0;
  // Every row of the table (the condition aside) in [from, to], in order; for re-reading rows
  // a view showed.
  virtual std::unique_ptr<RowPage> RowsBetween(qint64 from, qint64 to) = 0;
  // The first row of the view up to `upTo` whose field `field` holds `value`; an invalid
  // `value` finds a blank field.
  virtual std::optional<Row> Find(int field, const QVariant& value, qint64 upTo) = 0;
  // Whether the row meets the view's condition.
  virtual bool InView(qint64 rowid) = 0;
  // A COUNT statement's one number.
  virtual qint64 CountResult() = 0;

  // A new row as written: its row id and whether it meets the view's condition, as the write's
  // own transaction saw it, so that nothing is read after the commit.
  struct Inserted {
    qint64 rowid = kNoRowid;
    bool inView = false;
  };
  // Writes a new row with these fields' values. `again` says the same row being entered is
  // posted again after its write failed: when that write was stored all the same (its commit
  // landed, its answer was lost), the stored row takes these values instead of a second one.
  virtual Inserted Insert(const std::vector<int>& fields, const std::vector<QVariant>& values,
                          bool again) = 0;
  // Writes the fields of a row, or deletes it, only when it still holds `asRead` (every field
  // compared as the view converts it); otherwise writes nothing and says why. A write of the
  // row whose commit landed though its answer was lost counts as read, so that writing again
  // is no change by another.
  virtual WriteResult Update(qint64 rowid, const std::vector<QVariant>& asRead,
                             const std::vector<int>& fields, const std::vector<QVariant>& values) = 0;
  virtual WriteResult Delete(qint64 rowid, const std::vector<QVariant>& asRead) = 0;
};
