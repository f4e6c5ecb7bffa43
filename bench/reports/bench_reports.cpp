// bench_reports: the item list's preparation, PDF output and preview, each beside its baseline
// in the same run: a QTextDocument HTML table of the same three columns on A4, laid out and
// printed to PDF; per-page cost and first-page time at different lengths; peak memory of the
// preview measured in child processes of this program.
//
//   bench_reports            runs everything and prints figures and ratios
//   bench_reports --preview-child DIR   (internal) previews the store in DIR and exits

#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit10.h"
#include "reports/frame/TPagePainter.h"
#include "reports/frame/TPreviewWindow.h"
#include "support/DeskParts.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

namespace {

// Items on a list of `pages` pages: 37 fit the first page and 39 each further one, and the total
// needs room below the last item.
int ItemsFor(int pages) {
  return 36 + 39 * (pages - 1);
}

// The same rows as an HTML table of the three columns.
QString HtmlTable(int items) {
  QString html = "<table><tr><th>RED.BR.</th><th>BROJ PISMA</th><th>PRIJEMNI BROJ</th></tr>";
  for (int i = 1; i <= items; ++i)
    html += QString("<tr><td>%1</td><td>RR%2RS</td><td>24680</td></tr>").arg(i).arg(i, 9, 10, QChar('0'));
  return html + "</table>";
}

void LayOut(QTextDocument& document, const QString& html) {
  document.setHtml(html);
  document.setPageSize(QPageSize(QPageSize::A4).size(QPageSize::Point));
  document.pageCount();
}

// Milliseconds from the start of the preview to the first painted page, then closes it.
double FirstPageMs() {
  QElapsedTimer timer;
  double firstPaint = -1;
  struct Watcher : QObject {
    std::function<void()> painted;
    bool eventFilter(QObject* object, QEvent* event) override {
      if (event->type() == QEvent::Paint && object->inherits("TPreviewPage")) painted();
      return false;
    }
  } watcher;
  watcher.painted = [&] {
    if (firstPaint >= 0) return;
    firstPaint = timer.nsecsElapsed() / 1e6;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TPreviewWindow*>(widget))
        QTimer::singleShot(0, window, &QWidget::close);
  };
  qApp->installEventFilter(&watcher);
  timer.start();
  POPIS->Preview();
  qApp->removeEventFilter(&watcher);
  return firstPaint;
}

// The child's peak resident memory in KiB, from the kernel's high-water mark.
long PeakKiB() {
  QFile status("/proc/self/status");
  status.open(QIODevice::ReadOnly);
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// The child: previews the whole list in DIR, closes it once every page is prepared.
int PreviewChild(const QString& dir) {
  QDir::setCurrent(dir);
  Application->CreateForm(POPIS);
  OpenValueLetterList();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* window = qobject_cast<TPreviewWindow*>(widget); window && window->Prepared()) {
        window->ShowPage(window->PageCount());
        window->close();
      }
  });
  poll.start(1);
  POPIS->Preview();
  Application->DestroyForms();
  std::printf("%ld\n", PeakKiB());
  return 0;
}

// Peak resident memory in MiB of a child previewing DIR, as the child reports it (a parent's
// rusage would count the memory of this process, which the child starts as a copy of).
double PreviewPeakMiB(const QString& dir) {
  QProcess child;
  child.start(QCoreApplication::applicationFilePath(), {"--preview-child", dir});
  if (!child.waitForFinished(120000) || child.exitCode() != 0) return -1;
  return child.readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  TApplication application(argc, argv);
  if (argc == 3 && QString(argv[1]) == "--preview-child") return PreviewChild(argv[2]);

  QTemporaryDir root;
  const int listItems = 10000;
  struct Store {
    int pages;
    QString dir;
  };
  std::vector<Store> stores = {
      {1, root.path() + "/p1"}, {100, root.path() + "/p100"}, {1000, root.path() + "/p1000"}};
  const QString tenThousand = root.path() + "/items10000";
  for (const Store& store : stores) {
    QDir().mkpath(store.dir);
    FillValueLetters(store.dir, ItemsFor(store.pages));
  }
  QDir().mkpath(tenThousand);
  FillValueLetters(tenThousand, listItems);

  // 1. Preparation against QTextDocument layout, and 2. PDF output against its print.
  QDir::setCurrent(tenThousand);
  Application->CreateForm(POPIS);
  OpenValueLetterList();
  TPreparedDocument prepared;
  const double prepare = BestMs(5, [&] { prepared = POPIS->Prepare(); });
  const QString pdf = root.path() + "/list.pdf";
  const double pdfOut = BestMs(3, [&] { WritePdf(prepared, pdf); });
  const QString html = HtmlTable(listItems);
  QTextDocument document;
  const double layout = BestMs(3, [&] { LayOut(document, html); });
  const double print = BestMs(3, [&] {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(root.path() + "/html.pdf");
    printer.setPageSize(QPageSize(QPageSize::A4));
    document.print(&printer);
  });
  Application->DestroyForms();
  std::printf("item list of %d items: %d pages; QTextDocument: %d pages\n", listItems, prepared.PageCount(),
              document.pageCount());
  std::printf("  preparation        %9.1f ms   QTextDocument layout %9.1f ms   ratio %6.1fx (target >= 30)\n",
              prepare, layout, layout / prepare);
  std::printf("  PDF output         %9.1f ms   QTextDocument print  %9.1f ms   ratio %6.1fx (target >= 3)\n",
              pdfOut, print, print / pdfOut);

  // 3. Cost per page, 4. time to the first page shown.
  double perPage[3] = {}, readPerPage[3] = {}, firstPage[3] = {};
  for (std::size_t i = 0; i < stores.size(); ++i) {
    QDir::setCurrent(stores[i].dir);
    Application->CreateForm(POPIS);
    // As a command does, each preparation starts from the queries opened afresh, so a small list
    // is not timed from rows the cursor still holds while a large one is read from the store.
    // The opening itself is timed apart and taken off: it is no cost of the pages.
    const double opening = BestMs(5, OpenValueLetterList);
    perPage[i] = (BestMs(5,
                         [] {
                           OpenValueLetterList();
                           POPIS->Prepare();
                         }) -
                  opening) /
                 stores[i].pages;
    readPerPage[i] = (BestMs(5,
                             [] {
                               OpenValueLetterList();
                               ReadListedRows();
                             }) -
                      opening) /
                     stores[i].pages;
    OpenValueLetterList();
    firstPage[i] = 1e300;
    for (int run = 0; run < 15; ++run)
      firstPage[i] = std::min(firstPage[i], FirstPageMs());
    Application->DestroyForms();
  }
  std::printf("preparation per page: 100 pages %.3f ms, 1000 pages %.3f ms   ratio %.2f (target <= 1.2)\n",
              perPage[1], perPage[2], perPage[2] / perPage[1]);
  std::printf("  of which reading the rows: 100 pages %.3f ms, 1000 pages %.3f ms   ratio %.2f\n",
              readPerPage[1], readPerPage[2], readPerPage[2] / readPerPage[1]);
  std::printf("  the rest, preparing pages: 100 pages %.3f ms, 1000 pages %.3f ms   ratio %.2f\n",
              perPage[1] - readPerPage[1], perPage[2] - readPerPage[2],
              (perPage[2] - readPerPage[2]) / (perPage[1] - readPerPage[1]));
  std::printf("preview, first page shown: 1 page %.1f ms, 1000 pages %.1f ms   ratio %.2f (target <= 1.5)\n",
              firstPage[0], firstPage[2], firstPage[2] / firstPage[0]);

  // 5. Peak memory of a whole preview, in fresh processes.
  const double peak100 = PreviewPeakMiB(stores[1].dir);
  const double peak1000 = PreviewPeakMiB(stores[2].dir);
  std::printf("preview peak memory: 100 pages %.1f MiB, 1000 pages %.1f MiB   ratio %.2f (target <= 1.5)\n",
              peak100, peak1000, peak1000 / peak100);
  QDir::setCurrent(QDir::tempPath());
  return 0;
}
