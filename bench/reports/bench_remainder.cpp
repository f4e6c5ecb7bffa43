// bench_remainder: the remainder list of "1-VV" over a store of N value letters (default
// 100000), prepared and written as PDF, each timed beside its baseline in the same run: a
// QTextDocument HTML table of the same lines (running number, item number, office) on A4, laid
// out and printed to PDF. Sides alternate run by run; each figure is the median with the range.
//
//   bench_remainder [N] [runs]

#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit8.h"
#include "reports/frame/TPagePainter.h"
#include "reports/frame/TPreviewService.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>
#include <vector>

namespace {

void Print(const char* what, const Figures& ours, const char* baseline, const Figures& theirs,
           double target) {
  std::printf("  %-12s %9.1f ms [%.1f-%.1f]   %-22s %9.1f ms [%.1f-%.1f]   ratio %6.1fx (target >= %g)\n",
              what, ours.median, ours.low, ours.high, baseline, theirs.median, theirs.low, theirs.high,
              theirs.median / ours.median, target);
}

// Lets a command configure its report without showing it.
struct NoPreview : TPreviewService {
  void Show(TQuickRep&, TReportPreparation&) override {}
};

// The same lines as an HTML table of the three columns.
QString HtmlTable(int items) {
  QString html = "<table><tr><th></th><th>BROJ PISMA</th><th>PR.POSTA</th></tr>";
  for (int i = 1; i <= items; ++i)
    html += QString("<tr><td>%1</td><td>RR%2RS</td><td>24680</td></tr>").arg(i).arg(i, 9, 10, QChar('0'));
  return html + "</table>";
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const int items = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

  QTemporaryDir root;
  FillValueLetters(root.path(), items);
  QDir::setCurrent(root.path());
  Application->CreateForm(NAVIGATOR);
  Application->CreateForm(OSTATAK);
  NoPreview noPreview;
  SetPreviewService(&noPreview);
  const QString html = HtmlTable(items);
  const QString pdf = root.path() + "/remainder.pdf";
  const QString htmlPdf = root.path() + "/html.pdf";

  std::vector<double> prepare, layout, pdfOut, print;
  TPreparedDocument prepared;
  int htmlPages = 0;
  for (int run = 0; run < runs; ++run) {
    // The command "VREDNOSNA PISMA" opens its queries afresh before each preparation, untimed.
    NAVIGATOR->VREDNOSNAPISMA1Click();
    prepare.push_back(ElapsedMs([&] { prepared = OSTATAK->Prepare(); }));
    QTextDocument document;
    layout.push_back(ElapsedMs([&] {
      document.setHtml(html);
      document.setPageSize(QPageSize(QPageSize::A4).size(QPageSize::Point));
      htmlPages = document.pageCount();
    }));
    pdfOut.push_back(ElapsedMs([&] { WritePdf(prepared, pdf); }));
    print.push_back(ElapsedMs([&] {
      QPrinter printer(QPrinter::HighResolution);
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(htmlPdf);
      printer.setPageSize(QPageSize(QPageSize::A4));
      document.print(&printer);
    }));
  }
  SetPreviewService(nullptr);
  Application->DestroyForms();
  QDir::setCurrent(QDir::tempPath());

  std::printf("remainder list of %d items, %d runs: %d pages; QTextDocument: %d pages\n", items, runs,
              prepared.PageCount(), htmlPages);
  Print("preparation", FiguresOf(prepare), "QTextDocument layout", FiguresOf(layout), 30);
  Print("PDF output", FiguresOf(pdfOut), "QTextDocument print", FiguresOf(print), 3);
  return 0;
}
