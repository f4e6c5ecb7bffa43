// The export of 1,000,000 item events by postdesk-events, as a collector runs it (a process, its
// JSON Lines to /dev/null), on a folder and on a server, beside bench_events_raw doing the same
// work by a minimal loop on SQLite or libpq (the same rows read the same way, the same lines
// through the same buffer), the sides taking turns. Before timing, both export the last 10,000
// events to files, which must be the same. Target: under 5 s, however far from the baseline.
//
// The throwaway server runs on this machine, without fsync (which a read does not wait for).
//
//   build-release/bench/tools/bench_events [EVENTS [RUNS]]   default 1000000 5

#include "store/CreateTables.h"
#include "store/ServerLink.h"
#include "support/BenchServer.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace {

// Accepted and sent items of every kind, one in a thousand events a correction, a few counters
// with a quote in their name, a second apart.
QString FolderEventsSql(qint64 events) {
  return QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO \"ITEM EVENTS\" SELECT i, printf('RR%09dRS', (i + 1) / 2), "
             "CASE i % 5 WHEN 0 THEN '1-VV' WHEN 1 THEN '2-CC' WHEN 2 THEN '3-RR' WHEN 3 THEN '4-PE' "
             "ELSE '5-R UPS' END, "
             "CASE WHEN i % 1000 = 0 THEN 'corrected' WHEN i % 2 = 1 THEN 'accepted' ELSE 'sent' END, "
             "CASE WHEN i % 2 = 1 THEN 'EMA' ELSE '' END, '24680', "
             "strftime('%Y-%m-%dT%H:%M:%S', 1798761600 + i, 'unixepoch') || '+01:00', "
             "CASE WHEN i % 97 = 0 THEN 'desk \"a\"' ELSE 'counter' || (i % 4 + 1) END, "
             "CASE WHEN i % 1000 = 0 THEN printf('RR%09dRS', i / 2 + 7) END, "
             "CASE WHEN i % 1000 = 0 THEN '3-RR' END FROM n")
      .arg(events);
}

QString ServerEventsSql(qint64 events) {
  return QStringLiteral(
             "INSERT INTO \"ITEM EVENTS\" SELECT i, 'RR' || lpad(((i + 1) / 2)::text, 9, '0') || 'RS', "
             "CASE i % 5 WHEN 0 THEN '1-VV' WHEN 1 THEN '2-CC' WHEN 2 THEN '3-RR' WHEN 3 THEN '4-PE' "
             "ELSE '5-R UPS' END, "
             "CASE WHEN i % 1000 = 0 THEN 'corrected' WHEN i % 2 = 1 THEN 'accepted' ELSE 'sent' END, "
             "CASE WHEN i % 2 = 1 THEN 'EMA' ELSE '' END, '24680', "
             "to_char(timestamp '2027-01-02 00:00:00' + i * interval '1 second', "
             "'YYYY-MM-DD\"T\"HH24:MI:SS') || '+01:00', "
             "CASE WHEN i % 97 = 0 THEN 'desk \"a\"' ELSE 'counter' || (i % 4 + 1) END, "
             "CASE WHEN i % 1000 = 0 THEN 'RR' || lpad((i / 2 + 7)::text, 9, '0') || 'RS' END, "
             "CASE WHEN i % 1000 = 0 THEN '3-RR' END FROM generate_series(1, %1) AS i; "
             "ANALYZE \"ITEM EVENTS\"")
      .arg(events);
}

// Runs a program with its standard output into `output`; false when it fails.
bool Export(const QString& program, const QStringList& arguments, const QString& output) {
  QProcess process;
  process.setStandardOutputFile(output);
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
    return false;
  }
  return true;
}

QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Times both sides on one store; false when they do not print the same.
bool Measure(const char* title, const QString& store, const QStringList& raw, qint64 events, int runs,
             const QString& scratch) {
  const QString tail = QString::number(std::max<qint64>(0, events - 10000));
  const QString mine = scratch + "/tool.jsonl", theirs = scratch + "/raw.jsonl";
  if (!Export(EVENTS_TOOL, {"--after", tail, store}, mine) ||
      !Export(EVENTS_RAW, raw + QStringList{tail}, theirs))
    return false;
  if (Contents(mine) != Contents(theirs) || Contents(mine).isEmpty()) {
    std::fprintf(stderr, "%s: postdesk-events and the baseline print different lines\n", title);
    return false;
  }
  bool ok = true;
  const std::vector<Figures> figures =
      Alternating(runs, {[&] { ok = Export(EVENTS_TOOL, {store}, "/dev/null") && ok; },
                         [&] { ok = Export(EVENTS_RAW, raw + QStringList{"0"}, "/dev/null") && ok; }});
  std::printf("%s, %lld events                  median [low..high] ms\n", title,
              static_cast<long long>(events));
  std::printf("postdesk-events                        %9.1f [%9.1f..%9.1f]   %s 5 s\n", figures[0].median,
              figures[0].low, figures[0].high, figures[0].high < 5000 ? "under" : "NOT under");
  std::printf("baseline: the same by a minimal loop   %9.1f [%9.1f..%9.1f]   ratio %.2f\n", figures[1].median,
              figures[1].low, figures[1].high, figures[0].median / figures[1].median);
  std::fflush(stdout);
  return ok;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const qint64 events = argc > 1 ? std::atoll(argv[1]) : 1000000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
  QTemporaryDir folder, scratch;
  if (const QString error = CreateEmptyStore(folder.path()); !error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  const QString file = QDir(folder.path()).filePath("PISMA.DB");
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(file).constData(), &db);
  char* message = nullptr;
  if (sqlite3_exec(db, FolderEventsSql(events).toUtf8().constData(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    std::fprintf(stderr, "%s\n", message);
    return 1;
  }
  sqlite3_close(db);
  if (!Measure("folder", folder.path(), {"folder", file}, events, runs, scratch.path())) return 1;

  BenchServer server;
  if (!server.Started()) return 1;
  const QString store = server.EmptyStore("events");
  if (store.isEmpty()) return 1;
  {
    ServerLink link(store);
    if (const ServerResult filled = link.RunScript(ServerEventsSql(events)); !filled.Ok()) {
      std::fprintf(stderr, "%s\n", qPrintable(filled.Error()));
      return 1;
    }
  }
  return Measure("server", store, {"server", store}, events, runs, scratch.path()) ? 0 : 1;
}
