#pragma once

#include <QProcess>
#include <QStringList>
#include <sys/types.h>

// The accessibility bus of a session of its own: a session bus for the test process (set in
// DBUS_SESSION_BUS_ADDRESS), on which the accessibility bus starts when it is first asked for,
// with the desk's accessibility on as under a screen reader. Made before the application
// object; it ends with this object, and with the test process should it die first.
class AccessibilityBus {
public:
  AccessibilityBus();
  ~AccessibilityBus();
  AccessibilityBus(const AccessibilityBus&) = delete;
  AccessibilityBus& operator=(const AccessibilityBus&) = delete;

private:
  pid_t sessionBus_ = 0;
};

// A listener on the accessibility bus that hears what a screen reader hears from the desk
// (atspi_listen): the focus, objects shown, text changes. With `holdMs`, it also takes every key
// first and passes it on after that long, as a screen reader busy speaking does.
class ScreenReader {
public:
  explicit ScreenReader(int holdMs = 0);
  ~ScreenReader();

  // Every line heard so far ("focus|ROLE|NAME", "shown|ROLE|NAME", "text|WHAT|NAME"), oldest first;
  // `Forget` drops those heard so far from the next answers.
  QStringList Heard();
  void Forget();

private:
  QProcess listener_;
  QProcess keys_; // with a hold
  QStringList heard_;
  qsizetype forgotten_ = 0;
};
