#include "TDBGrid.h"

#include "Design.h"
#include "TApplication.h"
#include "TForm.h"
#include "platform/db/TDataSet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {
// The width of a column that sets none, in design pixels.
constexpr int defaultColumnWidth = 64;
} // namespace

TDBGrid::TDBGrid(TForm* owner)
    : QTableView(owner->ClientArea()), owner_(owner),
      model_(new TDBGridModel(this, [this] { return link_.DataSet(); })),
      link_([this](TDataEvent event) { DataChanged(event); }) {
  setModel(model_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setDefaultSectionSize(Scaled(defaultColumnWidth));
  horizontalHeader()->setHighlightSections(false);
  SetFont(font());
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { CurrentRowChanged(current); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FitColumnsToRowsShown(); });
}

void TDBGrid::AddColumn(const QString& fieldName, const QString& title, int width) {
  pendingColumns_.push_back({fieldName, title, width});
  if (pendingColumns_.size() == 1) owner_->WhenLoaded([this] { AddPendingColumns(); });
}

void TDBGrid::AddPendingColumns() {
  const int first = model_->columnCount();
  model_->AddColumns(std::exchange(pendingColumns_, {}));
  for (int c = first; c < model_->columnCount(); ++c)
    FitColumnToTitle(c);
}

void TDBGrid::SetTitleFont(const QFont& font) {
  horizontalHeader()->setFont(font);
  for (int c = 0; c < model_->columnCount(); ++c)
    FitColumnToTitle(c);
}

// A column is at least as wide as its title, so the title shows whole in whatever face stands
// in for the design's font.
void TDBGrid::FitColumnToTitle(int column) {
  QHeaderView* header = horizontalHeader();
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  const int width = model_->Columns()[column].Width;
  const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  header->resizeSection(column, std::max(Scaled(width >= 0 ? width : defaultColumnWidth),
                                         header->fontMetrics().horizontalAdvance(title) + margins));
}

// Widens, never narrows, so the columns stand still while the clerk scrolls back. Only the rows
// on screen are measured: a long result is never read for it.
void TDBGrid::FitColumnsToRowsShown() {
  const int first = rowAt(0);
  if (first < 0 || !isVisible()) return;
  const int shownLast = rowAt(viewport()->height() - 1);
  const int last = shownLast < 0 ? model_->rowCount() - 1 : shownLast;
  // A cell's text keeps the style's margin on either side, and the grid line takes a pixel.
  const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
  const QFontMetrics metrics(font());
  QHeaderView* header = horizontalHeader();
  for (int c = 0; c < model_->columnCount(); ++c) {
    int widest = 0;
    for (int r = first; r <= last; ++r)
      widest = std::max(widest, metrics.horizontalAdvance(model_->index(r, c).data().toString()));
    if (widest + margins > header->sectionSize(c)) header->resizeSection(c, widest + margins);
  }
}

void TDBGrid::SetFont(const QFont& font) {
  setFont(font);
  verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + Scaled(3));
}

// A grid out of sight follows its data source once it is shown: a hidden window's grid over a
// long result would otherwise lay out every row of it for nobody, at start-up in particular.
// A closed dataset empties the grid once the command that closed it is over: a list closed and
// opened again at once (a re-read) is told to the view as what changed between the two results,
// not as an empty result and a whole new one, each of which the view lays out line by line.
void TDBGrid::DataChanged(TDataEvent event) {
  if (!isVisible()) {
    behind_ = true;
    return;
  }
  behind_ = false;
  const TDataSet* dataSet = link_.DataSet();
  if (!dataSet || !dataSet->Active()) {
    if (!emptying_)
      QTimer::singleShot(0, this, [this] {
        if (emptying_) Follow(TDataEvent::DataSetChange);
      });
    emptying_ = true;
    return;
  }
  Follow(event);
}

void TDBGrid::Follow(TDataEvent event) {
  emptying_ = false;
  model_->Update();
  if (!moving_ && !model_->Writing()) {
    ShowCurrentRow();
    // A result read again shows its current row, wherever the clerk had scrolled to.
    if (event == TDataEvent::DataSetChange && currentIndex().isValid()) scrollTo(currentIndex());
  }
  FitColumnsToRowsShown();
}

void TDBGrid::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  if (behind_)
    DataChanged(TDataEvent::DataSetChange);
  else
    FitColumnsToRowsShown();
}

bool TDBGrid::LeaveByKey(const QKeyEvent* event) {
  const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
  if (!tab || !(event->modifiers() & Qt::ControlModifier)) return false;
  const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
  owner_->SelectNext(this, !back);
  return true;
}

void TDBGrid::keyPressEvent(QKeyEvent* event) {
  if (!LeaveByKey(event)) QTableView::keyPressEvent(event);
}

// The delegate takes Tab in a cell's editor before the grid sees it, whatever the modifiers: the
// grid watches its editors for the keys that leave it.
bool TDBGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  const bool editing = QTableView::edit(index, trigger, event);
  if (editing)
    if (QWidget* editor = indexWidget(index)) editor->installEventFilter(this);
  return editing;
}

bool TDBGrid::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched != viewport() &&
      LeaveByKey(static_cast<QKeyEvent*>(event)))
    return true;
  return QTableView::eventFilter(watched, event);
}

// A press on another row than the row being entered makes the row pressed current first. An
// unchanged row being entered is dropped then, and its line with it, which in a view scrolled
// to its end moves the rows one line down under the pointer: the press goes on to where the row
// aimed at now is.
bool TDBGrid::AimPress(const QMouseEvent* event) {
  pressShift_ = {};
  const TDataSet* dataSet = link_.DataSet();
  const QPersistentModelIndex aimed = indexAt(event->position().toPoint());
  if (!aimed.isValid() || !dataSet || dataSet->State() != TDataSetState::dsInsert ||
      aimed.row() + 1 == dataSet->RecNo())
    return true;
  const QPoint before = visualRect(aimed).topLeft();
  selectionModel()->setCurrentIndex(aimed, QItemSelectionModel::NoUpdate);
  if (!aimed.isValid() || currentIndex().row() != aimed.row()) return false;
  executeDelayedItemsLayout();
  pressShift_ = visualRect(aimed).topLeft() - before;
  return true;
}

template <class Handler> void TDBGrid::Shifted(QMouseEvent* event, Handler handler) {
  if (pressShift_.isNull()) {
    handler(event);
    return;
  }
  QMouseEvent shifted(event->type(), event->position() + pressShift_, event->scenePosition() + pressShift_,
                      event->globalPosition() + pressShift_, event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
  handler(&shifted);
  event->setAccepted(shifted.isAccepted());
}

void TDBGrid::mousePressEvent(QMouseEvent* event) {
  if (!AimPress(event)) return;
  Shifted(event, [this](QMouseEvent* e) { QTableView::mousePressEvent(e); });
}

void TDBGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() == Qt::NoButton) {
    QTableView::mouseMoveEvent(event);
    return;
  }
  Shifted(event, [this](QMouseEvent* e) { QTableView::mouseMoveEvent(e); });
}

void TDBGrid::mouseReleaseEvent(QMouseEvent* event) {
  Shifted(event, [this](QMouseEvent* e) { QTableView::mouseReleaseEvent(e); });
}

void TDBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  Shifted(event, [this](QMouseEvent* e) { QTableView::mouseDoubleClickEvent(e); });
}

void TDBGrid::ShowCurrentRow() {
  const TDataSet* dataSet = link_.DataSet();
  const int row = dataSet ? dataSet->RecNo() - 1 : -1;
  if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) return;
  if (currentIndex().row() == row) return;
  const QScopedValueRollback guard(moving_, true);
  const int column = std::max(currentIndex().column(), 0);
  setCurrentIndex(model_->index(row, column));
  scrollTo(currentIndex());
}

void TDBGrid::CurrentRowChanged(const QModelIndex& current) {
  TDataSet* dataSet = link_.DataSet();
  // The lines of a closed dataset stay until the grid empties; selecting one moves nothing.
  if (moving_ || !dataSet || !dataSet->Active() || !current.isValid() ||
      current.row() + 1 == dataSet->RecNo())
    return;
  {
    const QScopedValueRollback guard(moving_, true);
    Application->Invoke([&] { dataSet->SetRecNo(current.row() + 1); });
  }
  ShowCurrentRow();
}
