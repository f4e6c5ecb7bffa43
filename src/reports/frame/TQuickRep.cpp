#include "TQuickRep.h"

#include "TPagePainter.h"
#include "TPreviewService.h"
#include "TQtFonts.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/WaitCursor.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintEngine>
#include <QPrinter>
#include <algorithm>

namespace {

// The key under which Qt's CUPS print engine takes extra job options, as name, value, name, ...
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// qrsDateTime leaves the time out at exactly midnight.
TSysDataTexts SysDataNow() {
  const QDateTime now = Now();
  TSysDataTexts texts;
  texts.Date = DateToStr(now.date());
  texts.DateTime = texts.Date;
  if (now.time() != QTime(0, 0)) texts.DateTime += ' ' + TimeToStr(now.time());
  return texts;
}

} // namespace

void TQuickRep::Preview() {
  std::unique_ptr<TReportPreparation> preparation = StartPreparation();
  PreviewService().Show(*this, *preparation);
  if (AfterPreview) AfterPreview();
}

std::unique_ptr<TReportPreparation> TQuickRep::StartPreparation() const {
  return std::make_unique<TReportPreparation>(*this, TQtFonts::Instance(), SysDataNow());
}

TPreparedDocument TQuickRep::Prepare() const {
  return StartPreparation()->TakeDocument();
}

void TQuickRep::Print() const {
  PrintDocument(Prepare());
}

void TQuickRep::PrintDocument(const TPreparedDocument& document) const {
  QList<int> pages;
  for (int page = 1; page <= document.PageCount(); ++page)
    if (PrinterSettings.Pages.isEmpty() || PrinterSettings.Pages.contains(page)) pages << page;
  if (pages.isEmpty()) {
    // Pages chosen for an earlier, longer preparation.
    Dialogs().ShowMessage(QString("NEMA STRANA OD %1 DO %2 (BROJ STRANA: %3)")
                              .arg(PrinterSettings.Pages.firstPage())
                              .arg(PrinterSettings.Pages.lastPage())
                              .arg(document.PageCount()));
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  if (!PrinterSettings.OutputFileName.isEmpty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PrinterSettings.OutputFileName);
  } else if (!PrinterSettings.PrinterName.isEmpty()) {
    printer.setPrinterName(PrinterSettings.PrinterName);
  }
  // One-sided from the first tray, whatever the printer's defaults; set after the printer is
  // chosen, which resets them. Qt's CUPS engine passes no paper source on, so the tray also goes
  // to the queue as the job's media source.
  printer.setDuplex(QPrinter::DuplexNone);
  printer.setPaperSource(QPrinter::Upper);
  printer.printEngine()->setProperty(kCupsOptions, QStringList{"media-col", "{media-source=tray-1}"});
  printer.setFullPage(true);
  printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  printer.setCopyCount(1);
  const WaitCursor wait; // every page is painted before the printer or the file is done
  if (!::PaintDocument(document, printer, printer.resolution(), pages, std::max(1, PrinterSettings.Copies)))
    throw EDatabaseError("Printer selected is not valid");
}
