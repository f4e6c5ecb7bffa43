// The first start-up on a store of 1,000,000 items made by another tool (its table alone, no
// index, no kept counts) beside a start-up on the same store once the desk has given it its
// additions, both sides taking turns in the same run, with the median and the range (ms): from
// the objects' creation to the main window painted, which is what the clerk waits for before
// the window shows. The additions are made in the background; how long they take after
// start-up is printed too (each first start-up's process ends only when they are done).
//
//   build-release/bench/app/bench_firstopening [items]     default 1000000
//
// Left out: exec and library loading (bench_firstpaint times the whole process); painting to
// a real screen (offscreen platform); the file system cache (the store is read once before the
// runs and copied afresh, untimed, before each first start-up).

#include "app/Desk.h"
#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// The store as another tool makes it: the desk's table and rows, nothing of the desk's own.
bool StripAdditions(const QString& dir) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(dir + "/PISMA.DB").constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  const int rc = sqlite3_exec(db,
                              "DROP TRIGGER \"PISMA COUNTS INSERT\"; DROP TRIGGER \"PISMA COUNTS DELETE\"; "
                              "DROP TRIGGER \"PISMA COUNTS UPDATE\"; DROP TABLE \"PISMA COUNTS\"; "
                              "DROP INDEX \"PISMA VRSTA\"; DROP INDEX \"PISMA BROJPOSILJKE\"; "
                              "DROP INDEX \"PISMA PRIMALAC\"; PRAGMA journal_mode=DELETE; VACUUM;",
                              nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc == SQLITE_OK;
}

bool CopyStore(const QString& from, const QString& to) {
  for (const char* file : {"PISMA.DB", "VRECE.DB"}) {
    QFile::remove(to + '/' + file);
    if (!QFile::copy(from + '/' + file, to + '/' + file)) return false;
  }
  return true;
}

// Start-up to the main window painted on the store in `dir`; the desk is destroyed after, and
// `afterwards` gets the milliseconds that takes.
double StartUp(TApplication& application, const QString& dir, double& afterwards) {
  QDir::setCurrent(dir);
  const double ms = ElapsedMs([&] {
    CreateDesk(application);
    NAVIGATOR->Show();
    QCoreApplication::processEvents();
    NAVIGATOR->repaint();
  });
  afterwards = ElapsedMs([&] { application.DestroyForms(); });
  return ms;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const QString previous = QDir::currentPath();
  QTemporaryDir elsewhere, first, upgraded;
  if (!MakeSampleStore(elsewhere.path(), items) || !StripAdditions(elsewhere.path()) ||
      !CopyStore(elsewhere.path(), upgraded.path()))
    return 1;
  double unused = 0;
  StartUp(application, upgraded.path(), unused); // gives it the additions
  std::vector<double> upgrades;
  const std::vector<Figures> figures =
      AlternatingTimed(7, {[&] {
                             CopyStore(elsewhere.path(), first.path());
                             double upgrade = 0;
                             const double ms = StartUp(application, first.path(), upgrade);
                             upgrades.push_back(ms + upgrade);
                             return ms;
                           },
                           [&] { return StartUp(application, upgraded.path(), unused); }});
  const Figures upgrade = FiguresOf(upgrades);
  std::printf("start-up to the main window painted, %d items      median [low..high] ms\n", items);
  std::printf("first, on the store made elsewhere               %9.1f [%9.1f..%9.1f]\n", figures[0].median,
              figures[0].low, figures[0].high);
  std::printf("on the same store once upgraded                  %9.1f [%9.1f..%9.1f]   ratio %.2f\n",
              figures[1].median, figures[1].low, figures[1].high, figures[0].median / figures[1].median);
  std::printf("its upgrade done, after start-up began           %9.1f [%9.1f..%9.1f]\n", upgrade.median,
              upgrade.low, upgrade.high);
  QDir::setCurrent(previous);
  return 0;
}
