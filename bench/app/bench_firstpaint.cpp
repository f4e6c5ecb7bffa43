// Start-up as a whole process, from fork to the main window's first paint flushed to the display,
// on a store of 1,000,000 items, beside a bare Qt Widgets program showing a window of the same
// size with the same menu tree. Both tell the moment of their first paint on standard output and
// end (POSTDESK_EXIT_AFTER_FIRST_PAINT=1); they take turns in the same run. Figures: the time to
// the first paint and the peak memory (the child's ru_maxrss), median, range and ratio, target at
// most 1.25 times for both; and, without a target, the time to the process's end, which adds the
// winding down of its windows and store that the clerk does not wait for.
//
// Both run where the clerk's desk would: on the X display of DISPLAY when one is set; else on
// an Xvfb with a window manager that the benchmark starts when Xvfb is installed; else, saying
// so, on the offscreen platform, which connects to no display server and composes no frame.
//
//   build-release/bench/app/bench_firstpaint [items]     default 1000000
//
// Left out: the cold start of a file system cache (the store and the programs are read once
// before the runs); the first opening of an older store; the compositor of a desktop session.

#include "support/DisplayServer.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Run {
  double firstPaintMs; // fork to the first paint flushed, as the program tells it
  double exitMs;       // fork to the end of the process, its winding down included
  double peakMb;
};

double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Runs `program` in `dir` to its end, on `display` or, when it is empty, offscreen.
Run Spawn(const QByteArray& program, const QByteArray& dir, const QByteArray& display) {
  int told[2];
  if (pipe(told) != 0) std::abort();
  const double forked = SteadyMs();
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(dir.constData()) != 0) _exit(127);
    if (display.isEmpty()) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
      setenv("QT_QPA_PLATFORM", "xcb", 1);
      setenv("DISPLAY", display.constData(), 1);
    }
    setenv("POSTDESK_EXIT_AFTER_FIRST_PAINT", "1", 1);
    dup2(told[1], STDOUT_FILENO);
    close(told[0]);
    close(told[1]);
    execl(program.constData(), program.constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(told[1]);
  // Read up to the line told, not to the pipe's end: a process the program starts (a session
  // bus, say) may hold the pipe open after the program ends.
  QByteArray output;
  char buffer[256];
  pollfd told0{told[0], POLLIN, 0};
  while (!output.contains('\n') && poll(&told0, 1, 30000) > 0) {
    const ssize_t n = read(told[0], buffer, sizeof buffer);
    if (n <= 0) break;
    output.append(buffer, n);
  }
  close(told[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double exited = SteadyMs();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::printf("%s failed\n", program.constData());
  const qsizetype at = output.indexOf("first paint ");
  if (at < 0) std::printf("%s told no first paint\n", program.constData());
  const double painted = at < 0 ? exited : output.mid(at + 12).trimmed().toLongLong() / 1e6;
  return {painted - forked, exited - forked, usage.ru_maxrss / 1024.0};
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
  const DisplayServer server;
  const QByteArray& display = server.Display();
  Spawn(desk, dir, display); // the first opening, and the programs read into the cache
  Spawn(bare, dir, display);
  std::vector<double> deskMb, bareMb, deskExit, bareExit;
  const std::vector<Figures> wall = AlternatingTimed(15, {[&] {
                                                            const Run run = Spawn(desk, dir, display);
                                                            deskMb.push_back(run.peakMb);
                                                            deskExit.push_back(run.exitMs);
                                                            return run.firstPaintMs;
                                                          },
                                                          [&] {
                                                            const Run run = Spawn(bare, dir, display);
                                                            bareMb.push_back(run.peakMb);
                                                            bareExit.push_back(run.exitMs);
                                                            return run.firstPaintMs;
                                                          }});
  const Figures deskMemory = FiguresOf(deskMb), bareMemory = FiguresOf(bareMb);
  const Figures deskEnd = FiguresOf(deskExit), bareEnd = FiguresOf(bareExit);
  std::printf("both programs on %s\n", server.Description().constData());
  std::printf("start-up on %d items    %-10s median [low..high]      %-10s median [low..high]     ratio "
              "(target <= 1.25)\n",
              items, "desk", "bare Qt");
  const auto line = [](const char* what, const Figures& a, const Figures& b) {
    std::printf("%-24s%10.1f [%7.1f..%7.1f]   %10.1f [%7.1f..%7.1f]   %6.3f\n", what, a.median, a.low, a.high,
                b.median, b.low, b.high, a.median / b.median);
  };
  line("to first paint ms", wall[0], wall[1]);
  line("peak memory MB", deskMemory, bareMemory);
  line("to the end ms (no target)", deskEnd, bareEnd);
  return 0;
}
