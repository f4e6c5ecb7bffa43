// What writing an item's event costs the registration: one UNOS of the dispatch registration
// window (the row stored with its event, the list and the count re-read) on a store that writes
// item events, beside the same UNOS on a copy of that store whose event triggers do nothing, on
// the folder's store and on a server's. The desk is made anew for each side's round of UNOS (not
// timed), the sides taking turns round by round, each round starting with the other side than the
// one before. Target: within 1.10 times.
//
// Both stores of a pair are made alike by make-sample-store (40 % incoming), and hold the events
// of their items. The server commits as an office's does, waiting for its disk (fsync on), as the
// folder's store waits for its own.
//
//   build-release/bench/dispatch/bench_unos_events [--runs R] [sizes...]   default: 21 rounds, 100000 items

#include "dispatch/Unit6.h"
#include "platform/ui/TApplication.h"
#include "store/ServerLink.h"
#include "support/BenchServer.h"
#include "support/DeskParts.h"
#include "support/SampleStores.h"
#include "support/SilentDialogs.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

const char* const kTriggers[] = {"INSERT", "DELETE", "UPDATE"};
constexpr int kUnosPerRound = 12;

// Where one side's desk works: a folder, or a server's connection string beside an empty folder.
struct Side {
  QString folder;
  QString server;
  int next = 0; // the next item's number
};

// The folder's event triggers made to do nothing, under their names, so the desk finds nothing
// to add to the file.
bool SilenceFolderEvents(const QString& folder) {
  sqlite3* db = nullptr;
  QString sql;
  for (const char* event : kTriggers)
    sql +=
        QStringLiteral("DROP TRIGGER \"ITEM EVENTS %1\"; CREATE TRIGGER \"ITEM EVENTS %1\" AFTER %1 ON PISMA "
                       "WHEN 0 BEGIN SELECT 1; END; ")
            .arg(QLatin1String(event));
  const bool done = sqlite3_open_v2(QFile::encodeName(QDir(folder).filePath("PISMA.DB")).constData(), &db,
                                    SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}

bool SilenceServerEvents(const QString& server) {
  ServerLink link(server);
  QString sql;
  for (const char* event : {"INSERT", "DELETE", "UPDATE", "TRUNCATE"})
    sql += QStringLiteral("ALTER TABLE \"PISMA\" DISABLE TRIGGER \"ITEM EVENTS %1\";\n")
               .arg(QLatin1String(event));
  return link.Connected() && link.RunScript(sql).Ok();
}

// One round on a side: the desk made on its store with the registration window open on the value
// letters, then kUnosPerRound UNOS, each timed, the first two of them left out as the warm-up.
void Round(TApplication& application, Side& side, std::vector<double>& ms) {
  const QString previous = QDir::currentPath();
  QDir::setCurrent(side.folder);
  OpenRegistration(application, side.server);
  for (int i = 0; i < kUnosPerRound; ++i) {
    const QString number = QStringLiteral("EV%1RS").arg(++side.next, 9, 10, QChar('0'));
    const double taken = ElapsedMs([&] {
      KARTOVANJE->DBEdit4->SetText(number);
      KARTOVANJE->DBEdit5->SetText("24680");
      KARTOVANJE->BitBtn1Click();
    });
    if (i >= 2) ms.push_back(taken);
  }
  application.DestroyForms();
  QDir::setCurrent(previous);
}

void Compare(TApplication& application, const char* store, int size, int rounds, Side& with, Side& without) {
  std::vector<double> withMs, withoutMs;
  for (int round = 0; round < rounds; ++round) {
    Side* sides[] = {&with, &without};
    if (round % 2) std::swap(sides[0], sides[1]);
    for (Side* side : sides)
      Round(application, *side, side == &with ? withMs : withoutMs);
  }
  const Figures a = FiguresOf(withMs), b = FiguresOf(withoutMs);
  std::printf("%-8s %9d %9.3f [%7.3f..%8.3f] %9.3f [%7.3f..%8.3f] %7.3f   target 1.10\n", store, size,
              a.median, a.low, a.high, b.median, b.low, b.high, a.median / b.median);
  std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  SilentDialogs dialogs;
  const int rounds = RunsFrom(argc, argv, 21);
  const std::vector<int> sizes = SizesFrom(argc, argv, {100000});
  BenchServer server;
  if (!server.Started()) return 1;
  server.WaitForDisk();
  std::printf("UNOS milliseconds: median [range] of %d rounds of %d; ratio = with events / without\n", rounds,
              kUnosPerRound - 2);
  std::printf("%-8s %9s %30s %30s %7s\n", "store", "items", "with events", "without", "ratio");
  for (int size : sizes) {
    QTemporaryDir withDir, withoutDir, empty;
    if (!MakeSampleStore(withDir.path(), size) || !MakeSampleStore(withoutDir.path(), size) ||
        !SilenceFolderEvents(withoutDir.path()))
      return 1;
    Side with{withDir.path(), {}}, without{withoutDir.path(), {}};
    Compare(application, "folder", size, rounds, with, without);
    Side onServer{empty.path(), server.CopyOf(withDir.path(), QStringLiteral("with%1").arg(size))};
    Side offServer{empty.path(), server.CopyOf(withoutDir.path(), QStringLiteral("without%1").arg(size))};
    if (onServer.server.isEmpty() || offServer.server.isEmpty() || !SilenceServerEvents(offServer.server))
      return 1;
    Compare(application, "server", size, rounds, onServer, offServer);
  }
  return 0;
}
