// Four desks registering at once on one server store, beside one desk alone, in the same run:
// each desk a process (bench_server_desk) with the dispatch registration window open on the
// server, pressing UNOS every 100 ms for a minute. The sides take turns: one desk, then four,
// then four, then one, and so on. Each desk's median UNOS is set against the median of the
// desks alone (target: within 1.5 times); at the end every desk's items are counted on the
// server: each must be stored once.
//
// The figures leave out the desks' start-up, and the server's disk: the throwaway server runs
// without fsync, so a commit does not wait for the disk. The desks and the server share this
// machine's cores with whatever else runs on it.
//
//   build-release/bench/server/bench_server_desks [SECONDS [INTERVAL_MS [ROUNDS]]]
//                                                  default 60 100 2

#include "store/ServerLink.h"
#include "support/BenchServer.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Desk {
  QString prefix;
  std::vector<double> ms;
  int registered = -1, failed = -1;
};

// Runs `count` desks at once, each with a prefix of its own; what each one printed.
std::vector<Desk> RunDesks(const QString& store, int count, int& next, const QStringList& timing) {
  std::vector<std::unique_ptr<QProcess>> processes;
  std::vector<Desk> desks(count);
  for (Desk& desk : desks) {
    desk.prefix = QStringLiteral("D%1").arg(QChar('A' + next++));
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("POSTDESK_DATABASE", store);
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(BENCH_SERVER_DESK, QStringList{desk.prefix} + timing);
    processes.push_back(std::move(process));
  }
  for (size_t i = 0; i < desks.size(); ++i) {
    QProcess& process = *processes[i];
    process.waitForFinished(-1);
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
      if (line.startsWith("done ")) {
        const QList<QByteArray> words = line.split(' ');
        desks[i].registered = words.value(1).toInt();
        desks[i].failed = words.value(3).toInt();
      } else if (!line.isEmpty()) {
        desks[i].ms.push_back(line.toDouble());
      }
    }
  }
  return desks;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const int interval = argc > 2 ? std::atoi(argv[2]) : 100;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 2;
  const QStringList timing = {QString::number(seconds), QString::number(interval)};

  BenchServer server;
  if (!server.Started()) return 1;
  QTemporaryDir folder;
  if (!MakeSampleStore(folder.path(), 10000)) return 1;
  const QString store = server.CopyOf(folder.path(), "desks");
  if (store.isEmpty()) return 1;

  std::printf("a store of 10000 items; UNOS every %d ms for %d s; sides alternating over %d rounds\n",
              interval, seconds, rounds);
  int next = 0;
  std::vector<Desk> alone, together;
  for (int run = 0; run < 2 * rounds; ++run) {
    const bool four = (run % 4 == 1) || (run % 4 == 2);
    std::printf("  %s...\n", four ? "four desks" : "one desk");
    std::fflush(stdout);
    for (Desk& desk : RunDesks(store, four ? 4 : 1, next, timing))
      (four ? together : alone).push_back(std::move(desk));
  }

  std::vector<double> aloneMs;
  for (const Desk& desk : alone)
    aloneMs.insert(aloneMs.end(), desk.ms.begin(), desk.ms.end());
  const Figures one = FiguresOf(aloneMs);
  std::printf("%-26s %8s %28s %8s %8s %8s\n", "", "UNOS", "ms: median [range]", "ratio", "stored", "target");
  std::printf("%-26s %8zu %9.2f [%7.2f..%8.2f]\n", "one desk alone, pooled", aloneMs.size(), one.median,
              one.low, one.high);

  ServerLink link(store);
  bool allMet = true;
  auto report = [&](const char* side, const std::vector<Desk>& desks) {
    for (const Desk& desk : desks) {
      const ServerResult rows = link.Run(
          R"(SELECT count(*), count(DISTINCT "BROJPOSILJKE") FROM "PISMA" WHERE "BROJPOSILJKE" LIKE $1)",
          {desk.prefix + "%"});
      const int stored = rows.Ok() ? rows.Text(0, 0).toInt() : -1;
      const int distinct = rows.Ok() ? rows.Text(0, 1).toInt() : -1;
      const bool once = desk.failed == 0 && stored == desk.registered && distinct == stored;
      if (desk.ms.empty()) {
        std::printf("%-14s desk %s  no UNOS timed\n", side, qPrintable(desk.prefix));
        allMet = false;
        continue;
      }
      const Figures figures = FiguresOf(desk.ms);
      const double ratio = figures.median / one.median;
      const bool met = ratio <= 1.5 && once;
      allMet = allMet && met;
      std::printf("%-14s desk %s     %8zu %9.2f [%7.2f..%8.2f] %8.2f %8d %8s\n", side,
                  qPrintable(desk.prefix), desk.ms.size(), figures.median, figures.low, figures.high, ratio,
                  stored, met ? "met" : (once ? "missed" : "NOT ONCE"));
    }
  };
  report("one desk", alone);
  report("four desks", together);
  std::printf("ratio = the desk's median / one desk's; stored = its items on the server (each must be there "
              "once, as many as it registered, with no UNOS failed)\n");
  std::printf("%s\n", allMet ? "every target met" : "a target missed");
  return 0;
}
