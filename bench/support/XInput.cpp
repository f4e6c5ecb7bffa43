/*
 * Plays keystrokes into an X display and times the repaints that follow. The key and repaint
 * methods use display_ unchecked, so Ready() must hold first. WatchRepaints subscribes to one
 * window; DropRepaints and WaitForRepaint then consume the same event queue, so dropping before a
 * key keeps older repaints from passing as its result.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <thread>

XInput::XInput(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  int error = 0, major = 0, minor = 0;
  if (!XTestQueryExtension(display_, &error, &error, &major, &minor) ||
      !XDamageQueryExtension(display_, &damageEvent_, &error)) {
    XCloseDisplay(display_);
    display_ = nullptr;
  }
}

XInput::~XInput() {
  if (!display_) return;
  if (damage_) XDamageDestroy(display_, damage_);
  XCloseDisplay(display_);
}

void XInput::Key(const char* keysym, bool press) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, XStringToKeysym(keysym)), press, CurrentTime);
  // Xlib buffers requests: unflushed, a press could still sit here while Tap sleeps through its
  // hold time.
  XFlush(display_);
}

void XInput::Tap(const char* keysym, int holdMs, int pauseMs) {
  Key(keysym, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
  Key(keysym, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
}

void XInput::WatchRepaints(unsigned long window) {
  if (damage_) XDamageDestroy(display_, damage_);
  // Raw rectangles are reported as they occur, with no XDamageSubtract needed before the next one.
  damage_ = XDamageCreate(display_, window, XDamageReportRawRectangles);
  XSync(display_, False);
  DropRepaints();
}

void XInput::DropRepaints() {
  XSync(display_, False);
  while (XPending(display_)) {
    XEvent event;
    XNextEvent(display_, &event);
  }
}

bool XInput::WaitForRepaint(const std::function<bool()>& wanted, std::chrono::milliseconds timeout,
                            Clock::time_point* at) {
  const Clock::time_point end = Clock::now() + timeout;
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  while (Clock::now() < end) {
    while (XPending(display_)) {
      XEvent event;
      XNextEvent(display_, &event);
      // Taken before wanted() runs, so the cost of that check stays out of the reported moment.
      const Clock::time_point now = Clock::now();
      // A caret's blink or a status line is no page: only a repaint of some size counts.
      if (event.type == damageEvent_ + XDamageNotify) {
        const auto& area = reinterpret_cast<XDamageNotifyEvent&>(event).area;
        if (area.width > 100 && area.height > 100 && wanted()) {
          *at = now;
          return true;
        }
      }
    }
    // Sleeps at most 5 ms, so the deadline is checked even when no events come.
    poll(&connection, 1, 5);
  }
  return false;
}
