// Start-up of the desk (creating all thirteen objects and opening their lists) on stores of
// growing size, beside raw SQLite doing the same reads in the same run.
//
//   build/bench/app/bench_startup [sizes...]     default sizes: 0 10000 100000 1000000

#include "app/Desk.h"
#include "platform/ui/TApplication.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// The reads start-up makes, each to its first row: three cursors on PISMA (one of them on
// incoming items), the two lists with the kind "0", and two cursors on VRECE.
void RawStartupReads() {
  const char* pisma[] = {
      "SELECT rowid, * FROM PISMA ORDER BY rowid",
      "SELECT rowid, * FROM PISMA WHERE VRSTA = ?1 AND (PRIMALAC IS NULL OR PRIMALAC = '') AND PRPOSTA IS "
      "NOT "
      "NULL ORDER BY rowid",
      "SELECT rowid, * FROM PISMA ORDER BY rowid",
      "SELECT rowid, * FROM PISMA WHERE PRIMALAC IS NOT NULL AND PRIMALAC <> '' ORDER BY rowid",
      "SELECT rowid, * FROM PISMA WHERE VRSTA = ?1 ORDER BY rowid",
  };
  const char* vrece[] = {"SELECT rowid, * FROM VRECE ORDER BY rowid",
                         "SELECT rowid, * FROM VRECE ORDER BY rowid"};
  auto run = [](const char* file, const char* const* statements, size_t count) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
    for (size_t i = 0; i < count; ++i) {
      sqlite3_stmt* statement = nullptr;
      sqlite3_prepare_v2(db, statements[i], -1, &statement, nullptr);
      sqlite3_bind_text(statement, 1, "0", -1, SQLITE_STATIC);
      sqlite3_step(statement);
      sqlite3_finalize(statement);
    }
    sqlite3_close(db);
  };
  run("PISMA.DB", pisma, std::size(pisma));
  run("VRECE.DB", vrece, std::size(vrece));
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const std::vector<int> sizes = SizesFrom(argc, argv, {0, 10000, 100000, 1000000});

  double emptyStartup = 0;
  std::printf("%10s %14s %14s %10s %16s\n", "items", "startup ms", "raw reads ms", "ratio", "vs empty store");
  for (int size : sizes) {
    QTemporaryDir dir;
    if (!MakeSampleStore(dir.path(), size)) return 1;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const int runs = size >= 1000000 ? 5 : 11;
    const double startup = MedianMs(runs, [&] {
      CreateDesk(application);
      application.DestroyForms();
    });
    const double raw = MedianMs(runs, RawStartupReads);
    if (size == 0) emptyStartup = startup;
    std::printf("%10d %14.2f %14.2f %10.2f %16.2f\n", size, startup, raw, startup / raw,
                emptyStartup > 0 ? startup / emptyStartup : 0.0);
    QDir::setCurrent(previous);
  }
  return 0;
}
