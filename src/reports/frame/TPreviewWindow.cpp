#include "TPreviewWindow.h"

#include "TPageFile.h"
#include "TPagePainter.h"
#include "TPreviewPage.h"
#include "TQuickRep.h"
#include "TReportPreparation.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// Room around the page in the preview, in pixels.
constexpr int kPageMargin = 12;
// How long a slice of preparation may hold up painting, in milliseconds.
constexpr int kPreparationSlice = 20;

const char* const kPagesFilter = "Pripremljene strane (*.qrp)";
const char* const kPdfFilter = "PDF (*.pdf)";

} // namespace

TPreviewWindow::TPreviewWindow(TQuickRep& report, TReportPreparation& preparation)
    : report_(report), preparation_(preparation) {
  setWindowTitle("PREGLED");
  auto* buttons = new QHBoxLayout;
  auto addButton = [&](const QString& text, std::function<void()> action) {
    auto* button = new QPushButton(text);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, std::move(action));
    buttons->addWidget(button);
  };
  addButton("SIRINA STRANE", [this] { SetZoom(pzPageWidth); });
  addButton("CELA STRANA", [this] { SetZoom(pzWholePage); });
  addButton("100 %", [this] { SetZoom(pz100Percent); });
  addButton("PRVA", [this] { ShowPage(1); });
  addButton("PRETHODNA", [this] { ShowPage(page_ - 1); });
  addButton("SLEDECA", [this] { ShowPage(page_ + 1); });
  addButton("POSLEDNJA", [this] { ShowPage(PageCount()); });
  addButton("STAMPAC", [this] { PrinterSetup(); });
  addButton("STAMPAJ", [this] { Print(); });
  addButton("SACUVAJ", [this] { Save(); });
  addButton("UCITAJ", [this] { Load(); });
  addButton("PDF", [this] { SavePdf(); });
  addButton("ZATVORI", [this] { close(); });
  buttons->addStretch(1);

  scroll_ = new QScrollArea;
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  scroll_->setFocusPolicy(Qt::NoFocus);
  view_ = new TPreviewPage(this);
  scroll_->setWidget(view_);
  status_ = new QLabel;

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addLayout(buttons);
  layout->addWidget(scroll_, 1);
  layout->addWidget(status_);

  auto addKey = [this](QKeySequence key, std::function<void()> action) {
    connect(new QShortcut(key, this), &QShortcut::activated, this, std::move(action));
  };
  addKey(QKeySequence(Qt::Key_PageUp), [this] { ShowPage(page_ - 1); });
  addKey(QKeySequence(Qt::Key_PageDown), [this] { ShowPage(page_ + 1); });
  addKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] { ShowPage(1); });
  addKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { ShowPage(PageCount()); });
  addKey(QKeySequence(Qt::Key_Home), [this] { ShowPage(1); });
  addKey(QKeySequence(Qt::Key_End), [this] { ShowPage(PageCount()); });
  UpdatePage();
}

TPreviewWindow::~TPreviewWindow() = default;

void TPreviewWindow::Run() {
  QEventLoop loop;
  loop_ = &loop;
  preparation_.PrepareUntil(1);
  UpdatePage();
  showMaximized();
  // The first page is painted before the rest is prepared; the clerk's input waits until all
  // pages are there, so nothing can move the report's data source meanwhile.
  QElapsedTimer slice;
  while (!closed_ && !preparation_.Finished()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    slice.start();
    while (!preparation_.Finished() && slice.elapsed() < kPreparationSlice)
      preparation_.PrepareUntil(preparation_.Document().PageCount() + 1);
    UpdatePage();
  }
  if (!closed_) loop.exec();
  loop_ = nullptr;
}

bool TPreviewWindow::Prepared() const {
  return loaded_ || preparation_.Finished();
}

int TPreviewWindow::PageCount() const {
  return Document().PageCount();
}

const TPreparedDocument& TPreviewWindow::Document() const {
  return loaded_ ? *loaded_ : preparation_.Document();
}

double TPreviewWindow::Scale() const {
  const TPreparedDocument& document = Document();
  const QSize room = scroll_->viewport()->size() - QSize(2 * kPageMargin, 2 * kPageMargin);
  const double width = std::max(1, room.width()) / document.PaperWidth;
  switch (zoom_) {
  case pzPageWidth:
    return width;
  case pzWholePage:
    return std::min(width, std::max(1, room.height()) / document.PaperLength);
  case pz100Percent:
    return logicalDpiX() / 254.0;
  }
  return width;
}

void TPreviewWindow::ShowPage(int page) {
  page_ = std::clamp(page, 1, std::max(1, PageCount()));
  UpdatePage();
}

void TPreviewWindow::SetZoom(TPreviewZoom zoom) {
  zoom_ = zoom;
  UpdatePage();
}

void TPreviewWindow::UpdatePage() {
  const TPreparedDocument& document = Document();
  const double scale = Scale();
  view_->setFixedSize(qRound(document.PaperWidth * scale), qRound(document.PaperLength * scale));
  view_->update();
  QString text = QString("STRANA %1 OD %2").arg(page_).arg(PageCount());
  if (!Prepared()) text += " ...";
  status_->setText(text);
}

void TPreviewWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  UpdatePage();
}

void TPreviewWindow::closeEvent(QCloseEvent* event) {
  closed_ = true;
  if (loop_) loop_->quit();
  event->accept();
}

bool TPreviewWindow::SaveTo(const QString& fileName) {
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
  loaded_ = std::move(document);
  ShowPage(1);
  return true;
}

bool TPreviewWindow::WritePdfTo(const QString& fileName) {
  if (WritePdf(Document(), fileName)) return true;
  Dialogs().ShowMessage(QString("NE MOGU DA UPISEM %1").arg(fileName));
  return false;
}

void TPreviewWindow::Save() {
  const QString fileName = QFileDialog::getSaveFileName(this, "SACUVAJ STRANE", {}, kPagesFilter);
  if (!fileName.isEmpty()) SaveTo(fileName);
}

void TPreviewWindow::Load() {
  const QString fileName = QFileDialog::getOpenFileName(this, "UCITAJ STRANE", {}, kPagesFilter);
  if (!fileName.isEmpty()) LoadFrom(fileName);
}

void TPreviewWindow::SavePdf() {
  const QString fileName = QFileDialog::getSaveFileName(this, "PDF", {}, kPdfFilter);
  if (!fileName.isEmpty()) WritePdfTo(fileName);
}

void TPreviewWindow::PrinterSetup() {
  TPrinterSettings& settings = report_.PrinterSettings;
  QPrinter printer(QPrinter::HighResolution);
  if (!settings.PrinterName.isEmpty()) printer.setPrinterName(settings.PrinterName);
  if (!settings.OutputFileName.isEmpty()) printer.setOutputFileName(settings.OutputFileName);
  printer.setCopyCount(settings.Copies);
  printer.setFromTo(settings.FromPage, settings.ToPage);
  printer.setPrintRange(settings.FromPage > 0 ? QPrinter::PageRange : QPrinter::AllPages);
  QPrintDialog dialog(&printer, this);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(1, std::max(1, PageCount()));
  if (dialog.exec() != QDialog::Accepted) return;
  settings.PrinterName = printer.printerName();
  settings.OutputFileName = printer.outputFileName();
  settings.Copies = printer.copyCount();
  const bool range = printer.printRange() == QPrinter::PageRange;
  settings.FromPage = range ? printer.fromPage() : 0;
  settings.ToPage = range ? printer.toPage() : 0;
}

void TPreviewWindow::Print() {
  if (loaded_)
    report_.PrintDocument(*loaded_);
  else
    report_.Print();
}
