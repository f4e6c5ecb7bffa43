#include "TDBGridModel.h"

#include "TApplication.h"

#include "platform/db/EDatabaseError.h"
#include "platform/db/TDataSet.h"

#include <QScopedValueRollback>
#include <cstdlib>
#include <iterator>

TDBGridModel::TDBGridModel(QObject* parent, std::function<TDataSet*()> dataSet)
    : QAbstractTableModel(parent), dataSet_(std::move(dataSet)) {}

void TDBGridModel::AddColumns(std::vector<TColumn> columns) {
  // beginInsertColumns needs a last index not below the first, which an empty list would break.
  // With 2 columns present and 3 added, the range is 2 to 4.
  if (columns.empty()) return;
  const int at = int(columns_.size());
  beginInsertColumns({}, at, at + int(columns.size()) - 1);
  std::move(columns.begin(), columns.end(), std::back_inserter(columns_));
  endInsertColumns();
}

int TDBGridModel::LineCount() const {
  const TDataSet* dataSet = dataSet_();
  if (!dataSet || !dataSet->Active()) return 0;
  // The line of a row being entered follows the last row.
  return dataSet->RecordCount() + (dataSet->State() == TDataSetState::dsInsert ? 1 : 0);
}

// Stays empty once columns are declared, so Update then decides on line counts alone.
QStringList TDBGridModel::FieldNames() const {
  QStringList names;
  TDataSet* dataSet = dataSet_();
  if (columns_.empty() && dataSet && dataSet->Active())
    for (int i = 0; i < dataSet->FieldCount(); ++i)
      names << dataSet->Fields(i)->FieldName();
  return names;
}

void TDBGridModel::Update() {
  readFailed_ = false;
  const QStringList names = FieldNames();
  const int lines = LineCount();
  // A view is told of inserted or removed lines one by one at a cost that grows with its length;
  // a whole new result (opened, closed, re-read) is cheaper as a reset. A line that comes or
  // goes (the row being entered, a deleted row) keeps the view's current cell and editor.
  if (names != fieldNames_ || std::abs(lines - lines_) > 1) {
    beginResetModel();
    fieldNames_ = names;
    lines_ = lines;
    endResetModel();
    return;
  }
  if (lines > lines_) {
    beginInsertRows({}, lines_, lines - 1);
    lines_ = lines;
    endInsertRows();
  } else if (lines < lines_) {
    beginRemoveRows({}, lines, lines_ - 1);
    lines_ = lines;
    endRemoveRows();
  }
  if (lines_ > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(lines_ - 1, columnCount() - 1));
}

int TDBGridModel::rowCount(const QModelIndex& parent) const {
  // This is the announced count, not the live one: a view must see it change only between the
  // begin and end calls.
  return parent.isValid() ? 0 : lines_;
}

int TDBGridModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return columns_.empty() ? int(fieldNames_.size()) : int(columns_.size());
}

int TDBGridModel::FieldIndex(int column) const {
  TDataSet* dataSet = dataSet_();
  if (!dataSet || !dataSet->Active()) return -1;
  const QString& name = columns_.empty() ? fieldNames_[column] : columns_[column].FieldName;
  const TField* field = dataSet->FindField(name);
  return field ? field->Index() : -1;
}

// Qt reads cells while it paints, where an exception must not unwind: a row the store fails to
// give is painted blank, and why is shown once the paint is over. Once until the rows change, as
// every paint meanwhile fails alike and each box would bring another paint.
QVariant TDBGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  const int field = FieldIndex(index.column());
  if (field < 0) return QString();
  try {
    return dataSet_()->DisplayText(index.row() + 1, field);
  } catch (const EDatabaseError& error) {
    if (!readFailed_) Application->Post([error] { throw error; });
    readFailed_ = true;
    return QString();
  }
}

QVariant TDBGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
    return QAbstractTableModel::headerData(section, orientation, role);
  if (columns_.empty()) return fieldNames_[section];
  const TColumn& column = columns_[section];
  return column.Title.isEmpty() ? column.FieldName : column.Title;
}

Qt::ItemFlags TDBGridModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  const TDataSet* dataSet = dataSet_();
  if (index.isValid() && dataSet && dataSet->CanModify() && FieldIndex(index.column()) >= 0)
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool TDBGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int field = FieldIndex(index.column());
  if (field < 0) return false;
  TDataSet* dataSet = dataSet_();
  const QString text = value.toString();
  bool written = false;
  const QScopedValueRollback guard(writing_, true);
  Application->Invoke([&] {
    if (text == dataSet->DisplayText(index.row() + 1, field)) return;
    if (dataSet->RecNo() != index.row() + 1) dataSet->SetRecNo(index.row() + 1);
    if (dataSet->State() == TDataSetState::dsBrowse) dataSet->Edit();
    dataSet->Fields(field)->SetAsString(text);
    written = true;
  });
  return written;
}
