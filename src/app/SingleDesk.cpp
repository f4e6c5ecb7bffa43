#include "SingleDesk.h"

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The starts talk over a Unix socket of the operating system's own, watched by a socket notifier,
// so that the desk needs no network library loaded at every start.

namespace {

constexpr int kWaitMs = 2000;

// One socket per user and folder, so that neither another user's desk nor one on another folder
// answers.
QByteArray SocketPath(const QString& folder) {
  const QByteArray key = QByteArray::number(::getuid()) + '\n' + QDir::cleanPath(folder).toUtf8();
  const QString name = QStringLiteral("postdesk-") +
                       QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex());
  return QFile::encodeName(QDir(QDir::tempPath()).filePath(name));
}

// The address of the socket at `path`; false when the path is too long for one.
bool AddressOf(const QByteArray& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, path.constData(), path.size());
  return true;
}

// Waits up to kWaitMs for `fd` to become readable (or writable).
bool Ready(int fd, short events) {
  pollfd watched{fd, events, 0};
  return ::poll(&watched, 1, kWaitMs) > 0;
}

bool AskToComeToFront(const QByteArray& path) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  if (connected) {
    // The running desk answers once its window is in front; a desk that hangs still counts as running.
    char answer[16];
    if (Ready(fd, POLLOUT) && ::write(fd, "show\n", 5) == 5 && Ready(fd, POLLIN)) {
      [[maybe_unused]] const ssize_t answered = ::read(fd, answer, sizeof answer);
    }
  }
  ::close(fd);
  return connected;
}

// A start that asks: its request is read, the main window brought to the front, and the answer
// given.
void Answer(int fd) {
  auto* request = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(request, &QSocketNotifier::activated, request, [request, fd] {
    char text[16];
    [[maybe_unused]] const ssize_t asked = ::read(fd, text, sizeof text);
    if (TForm* main = Application->MainForm()) main->Show();
    [[maybe_unused]] const ssize_t answered = ::write(fd, "shown\n", 6);
    ::close(fd);
    request->deleteLater();
  });
}

void Listen(const QByteArray& path) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // A desk that ended without closing (a crash, a kill) leaves its socket behind.
  ::unlink(path.constData());
  // Only this user may ask.
  const mode_t previous = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(fd, 4) != 0) {
    ::close(fd);
    return;
  }
  auto* starts = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(starts, &QSocketNotifier::activated, starts, [fd] {
    const int start = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (start >= 0) Answer(start);
  });
}

} // namespace

bool HandOverToRunningDesk(const QString& folder) {
  const QByteArray path = SocketPath(folder);
  // Two starts at once take turns, so that only one of them becomes the desk.
  QLockFile lock(QFile::decodeName(path) + ".lock");
  lock.tryLock(kWaitMs);
  if (AskToComeToFront(path)) return true;
  Listen(path);
  return false;
}
