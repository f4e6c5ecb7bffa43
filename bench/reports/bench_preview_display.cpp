// bench_preview_display: how soon the preview of a long item list shows page 2 and its last
// page on a display server, opened as a clerk opens it by keys, beside the preview of a two-page
// list in the same run, the sides taking turns. Keys go through the X server (XTest) at a
// person's pace: Alt, four times Right and Down to POPISI › VREDNOSNA PISMA (PAKETI for the
// two-page list), a Return released 15 ms after its press, so that its release reaches the main
// window; once the preview has the focus, Page Down, then Home, End, Page Up, Ctrl+2 (whole page)
// and Esc. Each figure runs from a key pressed to the first repaint of the preview window
// (XDamage) after it painted the page the key goes to; Esc's, to the window gone (the keyboard's
// thread polls for it every 2 ms). Every store holds N value letters ("1-VV", the long list) and 75 packages
// ("2-CC").
//
//   bench_preview_display [items...] [--runs R]     default: 1000000 3000000 items, 5 runs
//
// Runs on the X display of DISPLAY, else on an Xvfb with openbox it starts itself
// (scripts/install-deps --bench). Left out: the time the menu takes to open the preview
// (bench_commands), and a compositor's frame.

#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit10.h"
#include "reports/frame/TPageBreaks.h"
#include "reports/frame/TPreviewPage.h"
#include "reports/frame/TPreviewWindow.h"
#include "support/DisplayServer.h"
#include "support/SampleStores.h"
#include "support/Timing.h"
#include "support/XInput.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <atomic>
#include <cstdio>
#include <thread>

namespace {

using Clock = XInput::Clock;
using namespace std::chrono_literals;

// What the GUI thread tells the keyboard's thread: the preview on screen, and when it painted
// the page the keyboard waits for.
class PreviewState : public QObject {
public:
  PreviewState() { qApp->installEventFilter(this); }
  ~PreviewState() override { qApp->removeEventFilter(this); }

  bool eventFilter(QObject* receiver, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(receiver);
    auto* preview = widget ? qobject_cast<TPreviewWindow*>(widget->window()) : nullptr;
    if (event->type() == QEvent::WindowActivate && widget == NAVIGATOR) mainActive = true;
    if (event->type() == QEvent::WindowDeactivate && widget == NAVIGATOR) mainActive = false;
    if (!preview) return false;
    if (event->type() == QEvent::WindowActivate && widget == preview) window = preview->winId();
    if (event->type() == QEvent::Hide && widget == preview) window = 0;
    if (event->type() == QEvent::Paint && qobject_cast<TPreviewPage*>(widget)) {
      painted = true;
      if (preview->PageNumber() == wanted && paintedAt.load() == Clock::time_point()) {
        paintedAt = Clock::now();
        preparing = !preview->Prepared();
      }
    }
    return false;
  }

  std::atomic<bool> mainActive{false}, painted{false};
  // Whether the pages were still being prepared when the wanted page was painted.
  std::atomic<bool> preparing{false};
  std::atomic<unsigned long> window{0};
  std::atomic<int> wanted{0};
  std::atomic<Clock::time_point> paintedAt{};
};

struct Times {
  double pageTwo = -1, lastPage = -1, pageUp = -1, zoom = -1, close = -1;
  // Page Up and the zoom were answered while the pages were still being prepared.
  bool preparing = false;
};

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 60s) {
  const Clock::time_point end = Clock::now() + timeout;
  while (!done() && Clock::now() < end)
    std::this_thread::sleep_for(2ms);
  return done();
}

// Milliseconds from the key sent to the repaint after the preview painted page `page`.
double KeyToPage(XInput& keys, PreviewState& state, const char* key, int page) {
  state.paintedAt = Clock::time_point();
  state.wanted = page;
  keys.DropRepaints();
  const Clock::time_point sent = Clock::now();
  keys.Key(key, true);
  Clock::time_point at;
  const bool shown =
      keys.WaitForRepaint([&] { return state.paintedAt.load() != Clock::time_point(); }, 60s, &at);
  keys.Key(key, false);
  return shown ? std::chrono::duration<double, std::milli>(at - sent).count() : -1;
}

// One opening of a list by keys (`down` times Down in POPISI), on the keyboard's thread.
Times OpenByKeys(XInput& keys, PreviewState& state, int down, int lastPage) {
  Times times;
  if (!WaitFor([&] { return state.mainActive && !state.window; })) return times;
  state.painted = false;
  keys.Tap("Alt_L");
  for (int i = 0; i < 4; ++i)
    keys.Tap("Right");
  for (int i = 0; i < down; ++i)
    keys.Tap("Down");
  keys.Tap("Return", 15, 0);
  if (!WaitFor([&] { return state.window && state.painted; })) return times;
  keys.WatchRepaints(state.window);
  times.pageTwo = KeyToPage(keys, state, "Page_Down", 2);
  KeyToPage(keys, state, "Home", 1);
  times.lastPage = KeyToPage(keys, state, "End", lastPage);
  times.pageUp = KeyToPage(keys, state, "Page_Up", lastPage - 1);
  times.preparing = state.preparing;
  keys.Key("Control_L", true);
  times.zoom = KeyToPage(keys, state, "2", lastPage - 1);
  keys.Key("Control_L", false);
  times.preparing = times.preparing && state.preparing;
  const Clock::time_point sent = Clock::now();
  keys.Key("Escape", true);
  if (WaitFor([&] { return !state.window; }))
    times.close = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  keys.Key("Escape", false);
  return times;
}

// Runs the menu on the GUI thread while the keyboard's thread opens the list and pages in it.
Times Run(XInput& keys, PreviewState& state, int down, int lastPage) {
  QEventLoop loop;
  Times times;
  std::thread keyboard([&] {
    times = OpenByKeys(keys, state, down, lastPage);
    WaitFor([&] { return !state.window; });
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  keyboard.join();
  return times;
}

void Print(const char* what, const Figures& list, const Figures& baseline) {
  std::printf("    %-10s %8.1f [%7.1f..%7.1f]   two-page list %6.1f [%5.1f..%6.1f]   ratio %.2f\n", what,
              list.median, list.low, list.high, baseline.median, baseline.low, baseline.high,
              list.median / baseline.median);
}

} // namespace

int main(int argc, char** argv) {
  const DisplayServer server;
  if (server.Display().isEmpty()) {
    std::printf("no display server: %s\n", server.Description().constData());
    return 1;
  }
  qputenv("DISPLAY", server.Display());
  qputenv("QT_QPA_PLATFORM", "xcb");
  TApplication application(argc, argv);
  const int runs = RunsFrom(argc, argv, 5);
  const std::vector<int> sizes = SizesFrom(argc, argv, {1000000, 3000000});
  XInput keys(server.Display().toStdString());
  if (!keys.Ready()) {
    std::printf("%s has no XTest or XDamage\n", server.Description().constData());
    return 1;
  }
  constexpr int kPackages = 75;
  std::printf("on %s: from a key sent to the preview repainted on the page it goes to, ms: median [range], "
              "%d runs\n",
              server.Description().constData(), runs);
  for (const int items : sizes) {
    QTemporaryDir dir;
    FillValueLetters(dir.path(), items, kPackages);
    QDir::setCurrent(dir.path());
    application.CreateForm(NAVIGATOR);
    application.CreateForm(POPIS);
    NAVIGATOR->show();
    PreviewState state;
    const TPageBreaks breaks(*POPIS);
    std::vector<double> longTwo, longLast, shortTwo, shortLast, longUp, shortUp, longZoom, shortZoom,
        longClose, shortClose;
    int preparing = 0;
    for (int run = 0; run < runs; ++run)
      for (int side = 0; side < 2; ++side) {
        const bool longList = (run + side) % 2 == 0;
        const Times times = longList ? Run(keys, state, 1, breaks.PageCount(items))
                                     : Run(keys, state, 2, breaks.PageCount(kPackages));
        (longList ? longTwo : shortTwo).push_back(times.pageTwo);
        (longList ? longLast : shortLast).push_back(times.lastPage);
        (longList ? longUp : shortUp).push_back(times.pageUp);
        (longList ? longZoom : shortZoom).push_back(times.zoom);
        (longList ? longClose : shortClose).push_back(times.close);
        if (longList && times.preparing) ++preparing;
      }
    std::printf("  %8d items, %d pages\n", items, breaks.PageCount(items));
    Print("page 2", FiguresOf(longTwo), FiguresOf(shortTwo));
    Print("last page", FiguresOf(longLast), FiguresOf(shortLast));
    Print("Page Up", FiguresOf(longUp), FiguresOf(shortUp));
    Print("Ctrl+2", FiguresOf(longZoom), FiguresOf(shortZoom));
    Print("Esc", FiguresOf(longClose), FiguresOf(shortClose));
    std::printf("    the long list was still being prepared at Page Up and Ctrl+2 in %d of %d runs\n",
                preparing, runs);
    std::fflush(stdout);
    application.DestroyForms();
    QDir::setCurrent(QDir::tempPath());
  }
  return 0;
}
