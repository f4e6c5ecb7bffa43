#pragma once

#include <chrono>
#include <functional>
#include <string>

struct _XDisplay;

// Keys sent through the X server's XTest extension, as a keyboard sends them, and the repaints
// of one window as the X server sees them (XDamage), on a connection of its own: one thread uses
// it. Times are of std::chrono::steady_clock.
class XInput {
public:
  using Clock = std::chrono::steady_clock;

  // Fails (Ready() false) when the display cannot be opened or lacks XTest or XDamage.
  explicit XInput(const std::string& display);
  ~XInput();
  XInput(const XInput&) = delete;
  XInput& operator=(const XInput&) = delete;
  bool Ready() const { return display_ != nullptr; }

  // A key by its keysym name ("Page_Down", "Alt_L"), pressed or released.
  void Key(const char* keysym, bool press);
  // Pressed, held for `holdMs`, released, then a pause of `pauseMs`, as fingers do.
  void Tap(const char* keysym, int holdMs = 15, int pauseMs = 40);

  // Reports the repaints of that window from now on.
  void WatchRepaints(unsigned long window);
  // Drops the repaints reported so far.
  void DropRepaints();
  // Waits for a repaint of the watched window for which `wanted` holds at the moment it is
  // reported; its moment, or nothing after `timeout`.
  bool WaitForRepaint(const std::function<bool()>& wanted, std::chrono::milliseconds timeout,
                      Clock::time_point* at);

private:
  _XDisplay* display_ = nullptr;
  int damageEvent_ = 0;
  unsigned long damage_ = 0;
};
