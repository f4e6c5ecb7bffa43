#include "display/DisplayTest.h"
#include "support/DeskDrive.h"

#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "store/ServerLink.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <atomic>
#include <mutex>

namespace {

// The cursor the display server shows where the pointer is, by its serial: now, or sampled every
// 20 ms from a connection of its own while the desk's own thread is busy.
unsigned long CursorNow(Display* display) {
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  const unsigned long serial = image ? image->cursor_serial : 0;
  XFree(image);
  return serial;
}

class CursorWatch {
public:
  CursorWatch()
      : thread_([this] {
          Display* display = XOpenDisplay(nullptr);
          while (!stop_) {
            const unsigned long serial = CursorNow(display);
            {
              const std::lock_guard lock(mutex_);
              seen_.push_back(serial);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          XCloseDisplay(display);
        }) {}
  ~CursorWatch() { Stop(); }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::vector<unsigned long> Seen() {
    const std::lock_guard lock(mutex_);
    return seen_;
  }

private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<unsigned long> seen_;
  std::thread thread_;
};

} // namespace

class TestWaitDisplay : public QObject {
  Q_OBJECT

private slots:
  // Another session holds the items' table locked while the clerk registers an item: the window
  // shows the wait cursor on the screen while the desk waits, and the clerk's own cursor again
  // once it gave up.
  void theScreenShowsTheWaitCursorWhileTheDeskWaitsForALock() {
    if (!TestStore::OnServer()) QSKIP("a lock another session holds on a server table");
    Desk desk;
    XTestInput input;
    NAVIGATOR->UNOS2->trigger();
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJEUNOS));
    QVERIFY(input.Play(XTestInput::Script().Tap("Tab").Type("1-VV", 40)));
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJE));
    QVERIFY(input.Play(XTestInput::Script().Click(Centre(KARTOVANJE->DBEdit4))));
    Display* display = XOpenDisplay(nullptr);
    const unsigned long idle = CursorNow(display);
    ServerLink holder(CurrentTestStore()->Server());
    QVERIFY(holder.Begin().Ok() && holder.RunScript("LOCK \"PISMA\"").Ok());
    CursorWatch watch;
    QVERIFY(input.Play(XTestInput::Script().Type("RR000000001RS\r\r\r", 40)));
    watch.Stop();
    QVERIFY(holder.Rollback().Ok());
    QCOMPARE(desk.dialogs.Errors().size(), 1);
    const std::vector<unsigned long> seen = watch.Seen();
    const auto waiting =
        std::count_if(seen.begin(), seen.end(), [&](unsigned long serial) { return serial != idle; });
    // Over the 4.5 s of the wait, sampled every 20 ms.
    QVERIFY2(waiting > 100, qPrintable(QString("%1 of %2 samples").arg(waiting).arg(seen.size())));
    QCOMPARE(CursorNow(display), idle);
    XCloseDisplay(display);
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestWaitDisplay)
#include "Test_wait_display.moc"
