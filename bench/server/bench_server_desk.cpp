// One desk of bench_server_desks: the dispatch registration window on the store POSTDESK_DATABASE
// names, pressing UNOS on a timer, each item numbered with the desk's own two-letter prefix.
// Prints the milliseconds of every UNOS (the store, the lists and the count re-read and the
// window repainted), one a line, and then "done N failed F": the items registered and the UNOS
// that failed (their errors go to standard error).
//
//   bench_server_desk PREFIX SECONDS INTERVAL_MS

#include "app/Desk.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/ui/TApplication.h"
#include "support/Timing.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: bench_server_desk PREFIX SECONDS INTERVAL_MS\n");
    return 2;
  }
  const QString prefix = QString::fromLatin1(argv[1]);
  const QDeadlineTimer end(std::atoi(argv[2]) * 1000);
  CreateDesk(application);
  KARTOVANJEUNOS->Show();
  KARTOVANJEUNOS->ComboBox1->SetText("1-VV");
  KARTOVANJEUNOS->ComboBox1Change();

  int registered = 0, failed = 0;
  QTimer timer;
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(std::atoi(argv[3]));
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (end.hasExpired()) {
      timer.stop();
      QCoreApplication::quit();
      return;
    }
    const int item = registered + failed + 1;
    try {
      const double ms = ElapsedMs([&] {
        KARTOVANJE->DBEdit4->SetText(QStringLiteral("%1%2RS").arg(prefix).arg(item, 9, 10, QChar('0')));
        KARTOVANJE->DBEdit5->SetText("24680");
        KARTOVANJE->BitBtn1Click();
        KARTOVANJE->repaint();
      });
      ++registered;
      std::printf("%.3f\n", ms);
    } catch (const std::exception& error) {
      // The event boundary: a failed UNOS is counted and the desk goes on.
      ++failed;
      std::fprintf(stderr, "bench_server_desk %s: %s\n", argv[1], error.what());
    }
  });
  timer.start();
  QCoreApplication::exec();
  std::printf("done %d failed %d\n", registered, failed);
  application.DestroyForms();
  return 0;
}
