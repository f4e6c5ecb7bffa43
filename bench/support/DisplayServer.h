#pragma once

#include <QByteArray>
#include <QProcess>

// The X display a benchmark runs its programs on, and what serves it: the display of DISPLAY
// when one is set; else a private Xvfb with a window manager (openbox, or another installed
// one), ended with the benchmark; else none (Xvfb not installed or not starting).
class DisplayServer {
public:
  DisplayServer();
  ~DisplayServer();
  DisplayServer(const DisplayServer&) = delete;
  DisplayServer& operator=(const DisplayServer&) = delete;

  // Empty: no display server; the offscreen platform is left.
  const QByteArray& Display() const { return display_; }
  const QByteArray& Description() const { return description_; }

private:
  QProcess server_, manager_;
  QByteArray display_;
  QByteArray description_;
};
