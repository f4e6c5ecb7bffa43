#include "XTestInput.h"

#include "platform/ui/TApplication.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <stdexcept>
#include <time.h>

namespace {

unsigned long KeysymOf(QChar c) {
  if (c == u'\r') return XK_Return;
  // The printable Latin-1 characters are their own keysyms.
  return c.unicode();
}

unsigned long KeysymOf(const QString& name) {
  const QString lower = name.toLower();
  if (lower == "ctrl") return XK_Control_L;
  if (lower == "shift") return XK_Shift_L;
  if (lower == "alt") return XK_Alt_L;
  const KeySym sym = XStringToKeysym(name.toLatin1().constData());
  if (sym == NoSymbol) throw std::invalid_argument("no key " + name.toStdString());
  return sym;
}

// Waits until a moment on the monotonic clock, so that a pace is kept however long a step took.
void SleepUntil(timespec& at, int addMicroseconds) {
  at.tv_nsec += long(addMicroseconds) * 1000;
  at.tv_sec += at.tv_nsec / 1000000000;
  at.tv_nsec %= 1000000000;
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

// The X server's time now, in milliseconds: the time of a property change on a window of this
// connection's own, as the server stamps it.
unsigned long ServerTime(Display* display, Window window) {
  const Atom atom = XInternAtom(display, "POSTDESK_TEST_TIME", False);
  XChangeProperty(display, window, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XWindowEvent(display, window, PropertyChangeMask, &event);
  return event.xproperty.time;
}

} // namespace

void XTestInput::Script::Key(unsigned long keysym, bool press, int waitMicroseconds) {
  steps_.push_back({Step::Key, keysym, press, {}, waitMicroseconds, {}});
}

XTestInput::Script& XTestInput::Script::Type(const QString& text, int perKeyMs) {
  for (const QChar c : text) {
    Key(KeysymOf(c), true, 1000);
    Key(KeysymOf(c), false, perKeyMs * 1000 - 1000);
  }
  return *this;
}

XTestInput::Script& XTestInput::Script::Tap(const QString& keys, int holdMs) {
  const QStringList names = keys.split('+');
  for (const QString& name : names)
    Key(KeysymOf(name), true, 2000);
  steps_.back().waitMicroseconds = holdMs * 1000;
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    Key(KeysymOf(*name), false, 2000);
  return *this;
}

XTestInput::Script& XTestInput::Script::Click(QPoint global, int holdMs) {
  steps_.push_back({Step::Motion, 0, false, global, 20000, {}});
  steps_.push_back({Step::Button, 0, true, {}, holdMs * 1000, {}});
  steps_.push_back({Step::Button, 0, false, {}, 2000, {}});
  return *this;
}

XTestInput::Script& XTestInput::Script::Pause(int ms) {
  if (steps_.empty()) steps_.push_back({Step::Motion, 0, false, QPoint(-1, -1), 0, {}});
  steps_.back().waitMicroseconds += ms * 1000;
  return *this;
}

XTestInput::Script& XTestInput::Script::Then(std::function<void()> check) {
  steps_.push_back({Step::Call, 0, false, {}, 0, std::move(check)});
  return *this;
}

XTestInput::XTestInput() = default;

XTestInput::~XTestInput() {
  if (thread_.joinable()) thread_.join();
}

void XTestInput::Start(Script script) {
  if (thread_.joinable()) thread_.join();
  Display* display = XOpenDisplay(nullptr);
  if (!display) throw std::runtime_error("no X display");
  done_ = false;
  thread_ = std::thread([this, display, steps = std::move(script.steps_)] {
    const Window clock = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, clock, PropertyChangeMask);
    // The server's time just before the last key or click sent: a check waits until the desk has
    // been given that input, however far behind the desk is.
    unsigned long lastSent = 0;
    timespec at;
    clock_gettime(CLOCK_MONOTONIC, &at);
    for (const Script::Step& step : steps) {
      if (step.kind == Script::Step::Key || step.kind == Script::Step::Button)
        lastSent = ServerTime(display, clock);
      switch (step.kind) {
      case Script::Step::Key: {
        const KeyCode code = XKeysymToKeycode(display, step.keysym);
        // A keysym on the shifted level of its key (a capital, '+') is typed with Shift.
        const bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != step.keysym &&
                             XkbKeycodeToKeysym(display, code, 0, 1) == step.keysym;
        const KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
        if (shifted && step.press) XTestFakeKeyEvent(display, shift, True, CurrentTime);
        XTestFakeKeyEvent(display, code, step.press, CurrentTime);
        if (shifted && !step.press) XTestFakeKeyEvent(display, shift, False, CurrentTime);
        break;
      }
      case Script::Step::Button:
        XTestFakeButtonEvent(display, 1, step.press, CurrentTime);
        break;
      case Script::Step::Motion:
        if (step.at.x() >= 0) XTestFakeMotionEvent(display, -1, step.at.x(), step.at.y(), CurrentTime);
        break;
      case Script::Step::Call:
        QMetaObject::invokeMethod(
            qApp,
            [&] {
              // The desk notes the time of every key or click it is given, dropped ones included.
              if (!QTest::qWaitFor([&] { return Application->LastInputTime() >= lastSent; }, 30000))
                qWarning("the desk was not given the input sent before a check");
              QTest::qWait(50);
              step.call();
            },
            Qt::BlockingQueuedConnection);
        clock_gettime(CLOCK_MONOTONIC, &at);
        break;
      }
      XSync(display, False);
      SleepUntil(at, step.waitMicroseconds);
    }
    XDestroyWindow(display, clock);
    XCloseDisplay(display);
    done_ = true;
  });
}

bool XTestInput::Play(Script script, int settleMs) {
  script.Pause(settleMs).Then([] {
    while (QWidget* box = QApplication::activeModalWidget())
      box->close();
  });
  Start(std::move(script));
  return QTest::qWaitFor([this] { return Done(); }, 60000);
}
