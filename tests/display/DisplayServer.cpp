#include "DisplayServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Starts a program whose end the test process need not wait for: it is killed when the test
// process dies, however it dies.
pid_t Spawn(const std::vector<std::string>& command, int keepOpen = -1) {
  std::vector<char*> argv;
  for (const std::string& word : command)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + command.front());
  if (pid > 0) return pid;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepOpen) close(fd);
  execvp(argv[0], argv.data());
  _exit(127);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Xvfb writes its display number to the pipe once it takes connections.
QByteArray ReadDisplayNumber(int fd) {
  std::string digits;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n')
    digits += c;
  return QByteArray::fromStdString(digits);
}

// A window manager that follows the desktop conventions names itself on the root window.
bool WindowManagerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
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
  close(pipeEnds[1]);
  name_ = ":" + ReadDisplayNumber(pipeEnds[0]);
  close(pipeEnds[0]);
  if (name_ == ":") throw std::runtime_error("Xvfb did not start (scripts/install-deps installs it)");
  setenv("DISPLAY", name_.constData(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);

  windowManager_ = Spawn({"openbox", "--sm-disable"});
  Display* display = XOpenDisplay(name_.constData());
  if (!display) throw std::runtime_error("cannot connect to " + name_.toStdString());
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
