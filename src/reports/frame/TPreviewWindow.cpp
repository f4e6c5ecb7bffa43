#include "TPreviewWindow.h"

#include "TOtherWindowsWait.h"
#include "TPageFile.h"
#include "TPageNumberLabel.h"
#include "TPagePainter.h"
#include "TPreviewIcons.h"
#include "TPreviewPage.h"
#include "TPreviewPages.h"
#include "TQRElements.h"
#include "TQuickRep.h"
#include "TReportPreparation.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FileDialogFolder.h"
#include "platform/ui/TApplication.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

namespace {

// Room around the page in the preview, in pixels.
constexpr int kPageMargin = 12;
// How long a slice of preparation may hold up the clerk's input, in nanoseconds: a key for the
// preview waits less than its own handling takes (bench_preview_input), and taking input this
// often costs the preparation a few percent.
constexpr qint64 kSlice = 30'000;
// Rows prepared between two looks at the clock: a page of rows takes longer than a slice.
constexpr int kRowsAStep = 4;

const char* const kPagesFilter = "Pripremljene strane (*.qrp)";
const char* const kPdfFilter = "PDF (*.pdf)";

QString WithKeys(const QString& text, const QList<QKeySequence>& keys) {
  QStringList names;
  for (const QKeySequence& key : keys)
    names << key.toString(QKeySequence::NativeText);
  return keys.isEmpty() ? text : QString("%1 (%2)").arg(text, names.join(", "));
}

// What the page area is named by: the captions of the report's title band, which say which
// document it is.
QString TitleOf(const TQuickRep& report) {
  QStringList captions;
  if (const TQRBand* title = report.Band(rbTitle))
    for (const auto& element : title->Elements())
      if (element->ElementKind() == TQRElement::Kind::Label)
        captions << static_cast<const TQRLabel&>(*element).Caption();
  return captions.join(' ');
}

} // namespace

TPreviewWindow::TPreviewWindow(TQuickRep& report, TReportPreparation& preparation)
    : report_(report), preparation_(preparation), pages_(std::make_unique<TPreviewPages>(preparation)) {
  preparation_.PrepareUntil(1);
  setWindowTitle("PREGLED");
  setContextMenuPolicy(Qt::NoContextMenu);
  tools_ = addToolBar("KOMANDE");
  tools_->setMovable(false);
  tools_->setFloatable(false);
  tools_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  zooms_ = new QActionGroup(this);
  AddZoom("SIRINA STRANE", "zoom-fit-width", pzPageWidth, Qt::CTRL | Qt::Key_1)->setChecked(true);
  AddZoom("CELA STRANA", "zoom-fit-best", pzWholePage, Qt::CTRL | Qt::Key_2);
  AddZoom("100 %", "zoom-original", pz100Percent, Qt::CTRL | Qt::Key_0);
  tools_->addSeparator();
  AddCommand("PRVA", "go-first", [this] { ShowPage(1); }, {Qt::CTRL | Qt::Key_PageUp, Qt::Key_Home});
  AddCommand("PRETHODNA", "go-previous", [this] { ShowPage(page_ - 1); }, {Qt::Key_PageUp});
  AddCommand("SLEDECA", "go-next", [this] { ShowPage(page_ + 1); }, {Qt::Key_PageDown});
  AddCommand("POSLEDNJA", "go-last", [this] { ShowPage(PageCount()); },
             {Qt::CTRL | Qt::Key_PageDown, Qt::Key_End});
  tools_->addSeparator();
  AddCommand("STAMPAC", "document-page-setup", [this] { PrinterSetup(); },
             {Qt::CTRL | Qt::SHIFT | Qt::Key_P});
  AddCommand("STAMPAJ", "document-print", [this] { Print(); }, {Qt::CTRL | Qt::Key_P});
  tools_->addSeparator();
  AddCommand("SACUVAJ", "document-save", [this] { Save(); }, {Qt::CTRL | Qt::Key_S});
  AddCommand("UCITAJ", "document-open", [this] { Load(); }, {Qt::CTRL | Qt::Key_O});
  AddCommand("PDF", "application-pdf", [this] { SavePdf(); }, {Qt::CTRL | Qt::Key_E});
  tools_->addSeparator();
  AddCommand("ZATVORI", "window-close", [this] { close(); }, {Qt::Key_Escape});

  scroll_ = new QScrollArea;
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  // The page takes the focus first, so the arrow keys scroll it; Tab goes on to the tool bar.
  scroll_->setFocusPolicy(Qt::StrongFocus);
  scroll_->setAccessibleName(TitleOf(report));
  view_ = new TPreviewPage;
  scroll_->setWidget(view_);
  setCentralWidget(scroll_);
  scroll_->setFocus();
  status_ = new TPageNumberLabel;
  statusBar()->addWidget(status_);
  UpdatePage();
}

TPreviewWindow::~TPreviewWindow() = default;

QAction* TPreviewWindow::AddCommand(const QString& text, const QString& icon, std::function<void()> command,
                                    const QList<QKeySequence>& keys) {
  QAction* action = tools_->addAction(PreviewIcon(icon, tools_->palette()), text);
  icons_.emplace_back(action, icon);
  action->setShortcuts(keys);
  action->setToolTip(WithKeys(text, keys));
  // A command that fails (the rest of the pages cannot be prepared) stops at the event boundary.
  connect(action, &QAction::triggered, this,
          [command = std::move(command)] { Application->Invoke(command); });
  // Tab reaches the buttons, Space presses them, and so does Enter.
  QWidget* button = tools_->widgetForAction(action);
  button->setFocusPolicy(Qt::TabFocus);
  button->installEventFilter(this);
  return action;
}

QAction* TPreviewWindow::AddZoom(const QString& text, const QString& icon, TPreviewZoom zoom,
                                 QKeySequence key) {
  QAction* action = AddCommand(text, icon, [this, zoom] { SetZoom(zoom); }, {key});
  action->setCheckable(true);
  zooms_->addAction(action);
  return action;
}

void TPreviewWindow::Run() {
  QEventLoop loop;
  loop_ = &loop;
  UpdatePage();
  showMaximized();
  // The first page is painted before the rest is prepared, and the preview's own input is taken
  // between slices of preparation.
  QElapsedTimer slice;
  const TOtherWindowsWait wait(this);
  while (!closed_ && !preparation_.Finished()) {
    // Input comes last in a pass of the event loop: what it posted (the repaint of a page moved
    // to) is sent before the next slice, not after it.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    slice.start();
    while (!preparation_.Finished() && slice.nsecsElapsed() < kSlice)
      preparation_.PrepareRows(kRowsAStep);
  }
  if (!closed_) loop.exec();
  loop_ = nullptr;
}

bool TPreviewWindow::Prepared() const {
  return pages_->Prepared();
}

void TPreviewWindow::FinishPreparation() {
  pages_->Finish();
}

int TPreviewWindow::PageCount() const {
  return pages_->PageCount();
}

const TPreparedDocument& TPreviewWindow::Document() const {
  return pages_->Document();
}

double TPreviewWindow::Scale() const {
  const TPreparedDocument& document = Document();
  // The room as if no scroll bar were shown; a page as wide as that room is taller than it, so
  // page width leaves the vertical bar its place and needs no horizontal one.
  const QSize room = scroll_->maximumViewportSize() - QSize(2 * kPageMargin, 2 * kPageMargin);
  const double width = std::max(1, room.width()) / document.PaperWidth;
  switch (zoom_) {
  case pzPageWidth:
    if (document.PaperLength * width <= room.height()) return width;
    return std::max(1, room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / document.PaperWidth;
  case pzWholePage:
    return std::min(width, std::max(1, room.height()) / document.PaperLength);
  case pz100Percent:
    return logicalDpiX() / 254.0;
  }
  return width;
}

void TPreviewWindow::ShowPage(int page) {
  page = std::clamp(page, 1, std::max(1, PageCount()));
  if (page != page_) ShowTopOf(page);
}

void TPreviewWindow::ShowTopOf(int page) {
  page_ = page;
  UpdatePage();
  scroll_->verticalScrollBar()->setValue(0);
}

void TPreviewWindow::SetZoom(TPreviewZoom zoom) {
  zoom_ = zoom;
  UpdatePage();
}

void TPreviewWindow::UpdatePage() {
  const auto [document, page] = pages_->Page(page_);
  view_->Show(*document, page, Scale());
  UpdateStatus();
}

// The page number is also the page area's description, read with the page area, and a screen
// reader speaks it as it changes.
void TPreviewWindow::UpdateStatus() {
  status_->SetPage(page_, PageCount());
  if (scroll_->accessibleDescription() != status_->text()) scroll_->setAccessibleDescription(status_->text());
}

void TPreviewWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange)
    for (const auto& [action, icon] : icons_)
      action->setIcon(PreviewIcon(icon, tools_->palette()));
}

bool TPreviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress)
    if (auto* button = qobject_cast<QAbstractButton*>(watched)) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        button->click();
        return true;
      }
    }
  return QMainWindow::eventFilter(watched, event);
}

void TPreviewWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  UpdatePage();
}

void TPreviewWindow::closeEvent(QCloseEvent* event) {
  closed_ = true;
  if (loop_) loop_->quit();
  event->accept();
}

bool TPreviewWindow::SaveTo(const QString& fileName) {
  FinishPreparation();
  const QString error = SavePreparedDocument(Document(), fileName);
  if (!error.isEmpty()) Dialogs().ShowMessage(error);
  return error.isEmpty();
}

bool TPreviewWindow::LoadFrom(const QString& fileName) {
  TPreparedDocument document;
  const QString error = LoadPreparedDocument(fileName, document);
  if (!error.isEmpty()) {
    Dialogs().ShowMessage(error);
    return false;
  }
  pages_->Load(std::move(document));
  ShowTopOf(1);
  return true;
}

bool TPreviewWindow::WritePdfTo(const QString& fileName) {
  FinishPreparation();
  if (WritePdf(Document(), fileName)) return true;
  Dialogs().ShowMessage(QString("NE MOGU DA UPISEM %1").arg(fileName));
  return false;
}

QString TPreviewWindow::AskSaveName(const QString& title, const QString& filter, const QString& suffix) {
  QFileDialog dialog(this, title, FileDialogFolder(), filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(suffix);
  const QString fileName = dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  FileChosen(fileName);
  return fileName;
}

void TPreviewWindow::Save() {
  const QString fileName = AskSaveName("SACUVAJ STRANE", kPagesFilter, "qrp");
  if (!fileName.isEmpty()) SaveTo(fileName);
}

void TPreviewWindow::Load() {
  const QString fileName =
      QFileDialog::getOpenFileName(this, "UCITAJ STRANE", FileDialogFolder(), kPagesFilter);
  FileChosen(fileName);
  if (!fileName.isEmpty()) LoadFrom(fileName);
}

void TPreviewWindow::SavePdf() {
  const QString fileName = AskSaveName("PDF", kPdfFilter, "pdf");
  if (!fileName.isEmpty()) WritePdfTo(fileName);
}

void TPreviewWindow::PrinterSetup() {
  FinishPreparation();
  TPrinterSettings& settings = report_.PrinterSettings;
  QPrinter printer(QPrinter::HighResolution);
  if (!settings.PrinterName.isEmpty()) printer.setPrinterName(settings.PrinterName);
  if (!settings.OutputFileName.isEmpty()) printer.setOutputFileName(settings.OutputFileName);
  printer.setCopyCount(settings.Copies);
  printer.setPageRanges(settings.Pages);
  printer.setPrintRange(settings.Pages.isEmpty() ? QPrinter::AllPages : QPrinter::PageRange);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(1, std::max(1, PageCount()));
  if (dialog.exec() != QDialog::Accepted) return;
  settings.PrinterName = printer.printerName();
  settings.OutputFileName = printer.outputFileName();
  settings.Copies = printer.copyCount();
  // Exactly the pages listed print, as the dialog offers a list.
  settings.Pages = printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
}

// Printing prepares the pages again, which moves the report's data source: the preview's own
// preparation ends first.
void TPreviewWindow::Print() {
  FinishPreparation();
  if (pages_->Loaded())
    report_.PrintDocument(Document());
  else
    report_.Print();
}
