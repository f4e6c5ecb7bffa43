/*
 * Brings up Xvfb and then openbox on it, and lets the constructor return only once the window
 * manager has announced itself. DISPLAY is set between the two starts, because openbox inherits it
 * from this process. A step that fails throws std::runtime_error.
 */
#include "DisplayServer.h"
#include "Spawn.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// A window manager that follows the desktop conventions names itself on the root window.
bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  // A missing property also returns Success, but with a count of 0, so both are tested.
  const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                        &type, &format, &count, &after, &data) == Success &&
                     count == 1;
  if (data) XFree(data);
  return found;
}

} // namespace

DisplayServer::DisplayServer(QSize screen) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("no pipe");
  const std::string geometry = std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24";
  xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", geometry, "-nolisten",
                 "tcp", "-noreset"},
                pipeEnds[1]);
  // While this copy of the write end stayed open, ReadLine would never see end of file if Xvfb
  // died without answering.
  close(pipeEnds[1]);
  // Xvfb picks the number itself: "99" gives ":99", and no answer leaves ":".
  name_ = ":" + QByteArray::fromStdString(ReadLine(pipeEnds[0]));
  close(pipeEnds[0]);
  if (name_ == ":") throw std::runtime_error("Xvfb did not start (scripts/install-deps installs it)");
  setenv("DISPLAY", name_.constData(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);

  windowManager_ = Spawn({"openbox", "--sm-disable"});
  Display* display = XOpenDisplay(name_.constData());
  if (!display) throw std::runtime_error("cannot connect to " + name_.toStdString());
  // 500 tries 10 ms apart give openbox about five seconds.
  for (int tries = 0; tries < 500 && !WindowManagerRuns(display); ++tries)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool managed = WindowManagerRuns(display);
  XCloseDisplay(display);
  if (!managed) throw std::runtime_error("openbox did not start");
}

DisplayServer::~DisplayServer() {
  Stop(windowManager_);
  Stop(xvfb_);
}
