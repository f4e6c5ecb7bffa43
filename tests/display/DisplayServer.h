#pragma once

#include <QByteArray>
#include <QSize>
#include <sys/types.h>

// A private X display for the tests of what depends on a real display server: an Xvfb of the
// given screen size with the openbox window manager, started before the application object
// connects to it. DISPLAY and QT_QPA_PLATFORM are set to it for the process. Both servers end
// with this object, and with the test process should it die first.
class DisplayServer {
public:
  explicit DisplayServer(QSize screen = {1366, 768});
  ~DisplayServer();
  DisplayServer(const DisplayServer&) = delete;
  DisplayServer& operator=(const DisplayServer&) = delete;

  // ":N"
  QByteArray Name() const { return name_; }

private:
  pid_t xvfb_ = 0;
  pid_t windowManager_ = 0;
  QByteArray name_;
};
