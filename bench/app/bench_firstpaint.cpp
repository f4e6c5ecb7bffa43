// Start-up as a whole process, from exec to the main window's first paint, on a store of
// 1,000,000 items, beside a bare Qt Widgets program showing a window of the same size with the
// same menu tree; both end right after their first paint (POSTDESK_EXIT_AFTER_FIRST_PAINT=1)
// and take turns in the same run. Wall time (fork to exit) and peak memory (the child's
// ru_maxrss) with their median, range and ratio; target: at most 1.25 times, both.
//
//   build-release/bench/app/bench_firstpaint [items]     default 1000000
//
// Left out: a real display server (both run on the offscreen platform, so neither connects to
// one or has its frame composed); the cold start of a file system cache (the store and the
// programs are read once before the runs); the first opening of an older store.

#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
  double ms;
  double peakMb;
};

// Runs `program` in `dir` to its end.
Run Spawn(const QByteArray& program, const QByteArray& dir) {
  QElapsedTimer timer;
  timer.start();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.constData()) != 0) _exit(127);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("POSTDESK_EXIT_AFTER_FIRST_PAINT", "1", 1);
    execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double ms = timer.nsecsElapsed() / 1e6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%s failed\n", program.constData());
  return {ms, usage.ru_maxrss / 1024.0};
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const QString here = QCoreApplication::applicationDirPath();
  const QByteArray desk = QDir(here).absoluteFilePath("../../src/postdesk").toLocal8Bit();
  const QByteArray bare = QDir(here).absoluteFilePath("bare_window").toLocal8Bit();
  QTemporaryDir store;
  if (!MakeSampleStore(store.path(), items)) return 1;
  const QByteArray dir = store.path().toLocal8Bit();
  Spawn(desk, dir); // the first opening, and the programs read into the cache
  Spawn(bare, dir);
  std::vector<double> deskMb, bareMb;
  const std::vector<Figures> wall = AlternatingTimed(15, {[&] {
                                                            const Run run = Spawn(desk, dir);
                                                            deskMb.push_back(run.peakMb);
                                                            return run.ms;
                                                          },
                                                          [&] {
                                                            const Run run = Spawn(bare, dir);
                                                            bareMb.push_back(run.peakMb);
                                                            return run.ms;
                                                          }});
  const Figures deskMemory = FiguresOf(deskMb), bareMemory = FiguresOf(bareMb);
  std::printf("start-up on %d items    %-10s median [low..high]      %-10s median [low..high]     ratio "
              "(target <= 1.25)\n",
              items, "desk", "bare Qt");
  std::printf("wall time ms            %10.1f [%7.1f..%7.1f]   %10.1f [%7.1f..%7.1f]   %6.3f\n",
              wall[0].median, wall[0].low, wall[0].high, wall[1].median, wall[1].low, wall[1].high,
              wall[0].median / wall[1].median);
  std::printf("peak memory MB          %10.1f [%7.1f..%7.1f]   %10.1f [%7.1f..%7.1f]   %6.3f\n",
              deskMemory.median, deskMemory.low, deskMemory.high, bareMemory.median, bareMemory.low,
              bareMemory.high, deskMemory.median / bareMemory.median);
  return 0;
}
