#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <functional>
#include <vector>

class TDataSet;

// One column of a data grid.
struct TColumn {
  QString FieldName;
  QString Title;  // empty: the field name
  int Width = -1; // design pixels; -1: the grid's default
};

// The rows of a dataset as a table model: the stored rows the cursor shows, then the row being
// entered as one more line while there is one. The model has every row from the start, so the
// scroll bar covers the whole result; cells are read only when the view asks for them, which it
// does for the visible rows alone: the rows at the end are read backwards from the end, not
// through the rows before them. Row r of the model is RecNo r + 1.
class TDBGridModel : public QAbstractTableModel {
public:
  // `dataSet` gives the dataset shown, or null.
  TDBGridModel(QObject* parent, std::function<TDataSet*()> dataSet);

  // Columns added at the end, announced to the view once.
  void AddColumns(std::vector<TColumn> columns);
  const std::vector<TColumn>& Columns() const { return columns_; }

  // Follows the dataset after one of its events: lines added or removed at the end, every
  // cell possibly changed.
  void Update();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // An edit in place: the cell's row becomes current and editable, and its field takes the text.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  // True while an edit in place is given to the dataset. The view may already show another
  // current cell then (it commits an edit as the selection leaves it).
  bool Writing() const { return writing_; }

private:
  int LineCount() const;
  int FieldIndex(int column) const;
  QStringList FieldNames() const;

  std::function<TDataSet*()> dataSet_;
  std::vector<TColumn> columns_;
  // Without declared columns, every field of the dataset as last seen.
  QStringList fieldNames_;
  int lines_ = 0;
  bool writing_ = false;
  // A cell's read failed since the rows last changed, and the failure was shown.
  mutable bool readFailed_ = false;
};
