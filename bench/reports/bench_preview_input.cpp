// bench_preview_input: how soon the preview of a long item list answers the clerk's first Page
// Down when the key comes through the window system's input queue, as a real key does, beside the
// preview of a two-page list in the same run, the sides taking turns. The key is queued once the
// preview has painted its first page and holds a second one, by a thread of the benchmark at a
// random moment up to 3 ms later; each run times from the key queued to the preview repainted on
// page 2. Every store holds N value letters ("1-VV", the long list)
// and 75 packages ("2-CC", the two-page list), made once.
//
//   bench_preview_input [items...] [--runs R]     default: 1000000 3000000 items, 7 runs
//
// Then, three times each: the preview's whole preparation of the long list, from its first page
// painted to its last page prepared, beside the same report prepared alone (no window, no input
// taken), which is the cost of answering at once.
//
// Left out: the time from the menu command to the first page (bench_commands), the display
// server (offscreen platform: the window system's queue is filled by the program itself) and
// the screen's flush.

#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit10.h"
#include "reports/frame/TPreviewWindow.h"
#include "support/PreviewWatch.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputDevice>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <qpa/qwindowsysteminterface.h>
#include <random>
#include <thread>

namespace {

// Notes the preview's paints: the first page, then the page the key moved to.
class PaintWatch : public QObject {
public:
  PaintWatch() {
    clock.start();
    qApp->installEventFilter(this);
  }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      if (auto* widget = qobject_cast<QWidget*>(receiver))
        if (auto* window = qobject_cast<TPreviewWindow*>(widget->window())) {
          painted = true;
          if (keyQueuedAt >= 0 && window->PageNumber() == 2 && answeredMs < 0)
            answeredMs = (clock.nsecsElapsed() - keyQueuedAt) / 1e6;
        }
    return false;
  }
  QElapsedTimer clock;
  bool painted = false;
  std::atomic<qint64> keyQueuedAt{-1}; // nanoseconds on `clock`
  double answeredMs = -1;
};

// Runs the command; once its preview has painted and holds two pages, a thread of its own
// queues Page Down in the window system's queue at a moment of its choosing (up to 3 ms later,
// so the key falls anywhere in what the program is doing, as a real key does), and the program
// waits for page 2 painted. The milliseconds from the key queued to that paint.
double FirstPageDown(void (TNAVIGATOR::*command)(), std::mt19937& random) {
  PaintWatch paint;
  std::thread keyboard;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TPreviewWindow* window = OpenPreview();
    if (!window) return;
    if (!keyboard.joinable()) {
      if (!paint.painted || window->PageCount() < 2) return;
      const int delayUs = std::uniform_int_distribution<int>(0, 3000)(random);
      keyboard = std::thread([&paint, target = window->windowHandle(), delayUs] {
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
        paint.keyQueuedAt = paint.clock.nsecsElapsed();
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
          QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
              target, type, Qt::Key_PageDown, Qt::NoModifier);
      });
      return;
    }
    if (paint.answeredMs < 0) return;
    poll.stop();
    window->close();
  });
  poll.start();
  (NAVIGATOR->*command)();
  keyboard.join();
  return paint.answeredMs;
}

// Runs the command and lets the preview prepare every page: the milliseconds from its first
// page painted to the last page prepared.
double WholePreparation(void (TNAVIGATOR::*command)()) {
  PaintWatch paint;
  QElapsedTimer prepared;
  double ms = -1;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TPreviewWindow* window = OpenPreview();
    if (!window || !paint.painted) return;
    if (!prepared.isValid()) prepared.start();
    if (!window->Prepared()) return;
    ms = prepared.nsecsElapsed() / 1e6;
    poll.stop();
    window->close();
  });
  poll.start();
  (NAVIGATOR->*command)();
  return ms;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const int runs = RunsFrom(argc, argv, 7);
  const std::vector<int> sizes = SizesFrom(argc, argv, {1000000, 3000000});
  // The keyboard the window system's queue names, made here rather than by the first key the
  // benchmark's thread queues.
  QInputDevice::primaryKeyboard();
  std::mt19937 random(19);

  std::printf("first Page Down through the window system, from the key queued to page 2 painted, ms: "
              "median [range], %d runs\n",
              runs);
  for (const int items : sizes) {
    QTemporaryDir dir;
    FillValueLetters(dir.path(), items, 75);
    QDir::setCurrent(dir.path());
    application.CreateForm(NAVIGATOR);
    application.CreateForm(POPIS);
    const std::vector<Figures> figures =
        AlternatingTimed(runs, {[&] { return FirstPageDown(&TNAVIGATOR::VREDNOSNAPISMA2Click, random); },
                                [&] { return FirstPageDown(&TNAVIGATOR::PAKETI2Click, random); }});
    std::printf(
        "  %8d items %9.2f [%7.2f..%8.2f]   two-page list %7.2f [%6.2f..%7.2f]   ratio %.2f (target at "
        "most 2)\n",
        items, figures[0].median, figures[0].low, figures[0].high, figures[1].median, figures[1].low,
        figures[1].high, figures[0].median / figures[1].median);
    const std::vector<Figures> whole =
        AlternatingTimed(3, {[&] { return WholePreparation(&TNAVIGATOR::VREDNOSNAPISMA2Click); },
                             [&] { return ElapsedMs([] { POPIS->Prepare(); }); }});
    std::printf(
        "  %8d items: every page prepared in the preview %8.0f [%6.0f..%6.0f], alone %8.0f [%6.0f..%6.0f], "
        "ratio %.2f\n",
        items, whole[0].median, whole[0].low, whole[0].high, whole[1].median, whole[1].low, whole[1].high,
        whole[0].median / whole[1].median);
    std::fflush(stdout);
    application.DestroyForms();
    QDir::setCurrent(QDir::tempPath());
  }
  return 0;
}
