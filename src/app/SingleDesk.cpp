#include "SingleDesk.h"

#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The starts talk over a Unix socket of the operating system's own, watched by a socket notifier,
// so that the desk needs no network library loaded at every start. Every write is a send without
// SIGPIPE: a peer that closed early costs its answer, never the process that answers.

namespace {

constexpr int kWaitMs = 2000;

// The address of the socket at `path`; false when the path is too long for one.
bool AddressOf(const QString& path, sockaddr_un& address) {
  const QByteArray name = QFile::encodeName(path);
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (name.size() >= qsizetype(sizeof address.sun_path)) return false;
  std::memcpy(address.sun_path, name.constData(), name.size());
  return true;
}

// Whether the process at the other end of a connected socket runs as this process's user, as the
// kernel tells (for a start, the desk as it listened; for the desk, the start as it connected).
bool SameUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
         peer.uid == ::getuid();
}

// Waits up to kWaitMs for `fd` to become readable (or writable).
bool Ready(int fd, short events) {
  pollfd watched{fd, events, 0};
  return ::poll(&watched, 1, kWaitMs) > 0;
}

bool Send(int fd, QByteArrayView text) {
  return ::send(fd, text.data(), size_t(text.size()), MSG_NOSIGNAL) == text.size();
}

// Show alone leaves a minimised window minimised, and the start asked to see it.
void BringMainWindowToFront() {
  TForm* main = Application ? Application->MainForm() : nullptr;
  if (!main) return;
  main->setWindowState(main->windowState() & ~Qt::WindowMinimized);
  main->Show();
}

// A socket the desk owns, watched for reading: `Readable` runs when it may be read. Its notifier
// is disabled before the socket is closed, so that Qt never watches a closed descriptor.
class WatchedSocket : public QObject {
public:
  WatchedSocket(int fd, QObject* parent) : QObject(parent), fd_(fd), readable_(fd, QSocketNotifier::Read) {
    connect(&readable_, &QSocketNotifier::activated, this, [this] { Readable(); });
  }
  ~WatchedSocket() override {
    readable_.setEnabled(false);
    ::close(fd_);
  }

protected:
  virtual void Readable() = 0;
  int Fd() const { return fd_; }
  void StopWatching() { readable_.setEnabled(false); }

private:
  int fd_;
  QSocketNotifier readable_;
};

// One start's connection: its request read, the main window brought to the front and the answer
// given. A request read after the start gave up waiting (the desk was busy) is still granted; the
// answer is then lost.
class StartRequest : public WatchedSocket {
public:
  using WatchedSocket::WatchedSocket;

private:
  void Readable() override {
    StopWatching();
    char text[16];
    const ssize_t asked = ::read(Fd(), text, sizeof text);
    if (asked > 0 && QByteArrayView(text, asked).startsWith("show")) {
      BringMainWindowToFront();
      Send(Fd(), "shown\n");
    }
    deleteLater();
  }
};

// The desk's listening socket, taking this user's starts while it lives.
class StartListener : public WatchedSocket {
public:
  using WatchedSocket::WatchedSocket;

private:
  void Readable() override {
    const int start = ::accept4(Fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (start < 0) return;
    if (SameUser(start))
      new StartRequest(start, this);
    else
      ::close(start);
  }
};

} // namespace

QString DeskSocketPath(const QString& folder) {
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (runtime.isEmpty()) return {};
  const QByteArray key = QDir::cleanPath(folder).toUtf8();
  return QDir(runtime).filePath(
      QStringLiteral("postdesk-") +
      QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()));
}

bool AskToComeToFront(const QString& path) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return false;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool desk =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && SameUser(fd);
  if (desk) {
    // The running desk answers once its window is in front; a desk that hangs still counts as running.
    char answer[16];
    if (Ready(fd, POLLOUT) && Send(fd, "show\n") && Ready(fd, POLLIN)) {
      [[maybe_unused]] const ssize_t answered = ::read(fd, answer, sizeof answer);
    }
  }
  ::close(fd);
  return desk;
}

QObject* ListenForStarts(const QString& path, QObject* parent) {
  sockaddr_un address;
  if (!AddressOf(path, address)) return nullptr;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return nullptr;
  ::unlink(address.sun_path);
  // Only this user may connect; the folder is private already, the peer's user is checked too.
  const mode_t previous = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::umask(previous);
  if (!bound || ::listen(fd, 4) != 0) {
    ::close(fd);
    return nullptr;
  }
  return new StartListener(fd, parent);
}

bool HandOverToRunningDesk(const QString& folder) {
  const QString path = DeskSocketPath(folder);
  if (path.isEmpty()) return false;
  // Two starts at once take turns, so that only one of them becomes the desk.
  QLockFile lock(path + ".lock");
  lock.tryLock(kWaitMs);
  if (AskToComeToFront(path)) return true;
  ListenForStarts(path, QCoreApplication::instance());
  return false;
}
