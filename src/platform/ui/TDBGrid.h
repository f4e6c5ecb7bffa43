#pragma once

#include "TDBFieldLink.h"
#include "TDBGridModel.h"

#include <QFont>
#include <QTableView>

class TForm;

// A grid of the rows of its data source's dataset, read as they are shown.
//
// The selected row is the dataset's current row: selecting another row moves the dataset there,
// which first stores a changed row. Cells are edited in place (the row becomes editable and
// the field takes the text) and stored when the selection leaves the row. A row being entered
// shows as one more line after the last row. A column is at least as wide as its title and as
// the texts of the rows on screen, so neither is cut. Tab and Shift+Tab move between cells; Ctrl+Tab and
// Ctrl+Shift+Tab leave the grid for the next or previous control of its form, also from a cell
// being edited.
class TDBGrid : public QTableView, public TDataAware {
public:
  explicit TDBGrid(TForm* owner);

  TDataSource* DataSource() const override { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  // Columns in order; without any, every field of the dataset under its name. Width in design
  // pixels, -1 for the grid's default; a column narrower than its title is widened to it. A screen reader
  // finds the titles as the table's column descriptions.
  void AddColumn(const QString& fieldName, const QString& title = {}, int width = -1);
  const std::vector<TColumn>& Columns() const { return model_->Columns(); }
  // The font of the column titles; the cells use the grid's font.
  void SetTitleFont(const QFont& font);
  void SetFont(const QFont& font);

protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  void DataChanged(TDataEvent event);
  void Follow(TDataEvent event);
  void CurrentRowChanged(const QModelIndex& current);
  void ShowCurrentRow();
  void FitColumnToTitle(int column);
  void FitColumnsToRowsShown();
  void AddPendingColumns();
  // Ctrl+Tab or Ctrl+Shift+Tab: the focus leaves the grid; false for any other key.
  bool LeaveByKey(const QKeyEvent* event);
  // False when the press is spent: the row being entered could not be stored.
  bool AimPress(const QMouseEvent* event);
  template <class Handler> void Shifted(QMouseEvent* event, Handler handler);

  TForm* owner_;
  TDBGridModel* model_;
  // Columns of the description not yet in the model: the view lays out the header once for all.
  std::vector<TColumn> pendingColumns_;
  TDBFieldLink link_;
  // Set while the grid itself moves the dataset or follows it, so neither echoes the other.
  bool moving_ = false;
  // The data source changed while the grid was hidden; it follows when shown.
  bool behind_ = false;
  // The dataset was closed; the grid empties once the command is over unless it is opened again.
  bool emptying_ = false;
  // How far the rows moved under the pointer when its last press dropped the line of an
  // unchanged row being entered; the press and what follows it (drag, release, the second click
  // of a double click) are taken that much further, on the row that was aimed at.
  QPoint pressShift_;
};
