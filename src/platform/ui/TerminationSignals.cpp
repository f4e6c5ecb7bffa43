#include "TerminationSignals.h"

#include "TApplication.h"
#include "TForm.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A signal handler may do almost nothing: it writes a byte that the event loop reads. It keeps errno
// for the code it interrupted, and never waits: once the socket is full, a byte waiting already says
// enough.
int signalled[2] = {-1, -1};

void Signalled(int) {
  const int kept = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalled[0], &byte, 1);
  errno = kept;
}

// A box waiting for an answer is closed first, answering as its close box does; before the event loop
// runs (a failed start's box), that ends the start.
void CloseMainForm() {
  char byte = 0;
  [[maybe_unused]] const ssize_t read = ::read(signalled[1], &byte, 1);
  for (QWidget* box = QApplication::activeModalWidget(); box; box = QApplication::activeModalWidget()) {
    box->close();
    if (box->isVisible()) break;
  }
  if (TForm* main = Application ? Application->MainForm() : nullptr)
    main->close();
  else
    QCoreApplication::quit();
}

} // namespace

void CloseOnTerminationSignals() {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalled) != 0) return;
  ::fcntl(signalled[0], F_SETFL, ::fcntl(signalled[0], F_GETFL) | O_NONBLOCK);
  auto* notifier = new QSocketNotifier(signalled[1], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { CloseMainForm(); });
  struct sigaction action = {};
  action.sa_handler = &Signalled;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}
