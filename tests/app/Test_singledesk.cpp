// The single desk's socket: where it lives, and whom the desk and a start take for a desk or a start
// of their own user. The desk's side runs in this process; the other side is a forked child that,
// when a row asks, runs as another user (the tests run as root, which may become any user).
#include "app/SingleDesk.h"
#include "support/DeskTest.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t otherUser = 65534;

// An environment variable set, or unset for a null value, for the object's life.
class Variable {
public:
  Variable(const char* name, const QByteArray& value) : name_(name), previous_(qgetenv(name)) {
    had_ = qEnvironmentVariableIsSet(name);
    Set(value.isNull() ? std::nullopt : std::optional(value));
  }
  ~Variable() { Set(had_ ? std::optional(previous_) : std::nullopt); }

private:
  void Set(const std::optional<QByteArray>& value) {
    if (value)
      qputenv(name_, *value);
    else
      qunsetenv(name_);
  }
  const char* name_;
  QByteArray previous_;
  bool had_ = false;
};

sockaddr_un Address(const QString& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
  return address;
}

// A folder anyone may reach, for a socket that another user's process connects to or listens on.
QString OpenFolder(const QTemporaryDir& dir) {
  ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
  return dir.path();
}

// A forked child as `user`, killed with the object unless it ended; it makes only system calls, as the
// child of a threaded process must, and ends with `_exit`.
class Child {
public:
  template <class Body> Child(uid_t user, Body body) : pid_(::fork()) {
    if (pid_ != 0) return;
    if (user != ::getuid() && (::setgid(user) != 0 || ::setuid(user) != 0)) ::_exit(3);
    ::_exit(body());
  }
  ~Child() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Its exit code, while this process's event loop runs (the desk's side answers there).
  int Ended() {
    int status = 0;
    if (!QTest::qWaitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, 10000)) return -1;
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

private:
  pid_t pid_;
};

// A start as it talks: connects, asks, and then reads the answer (0 when answered, 1 when the desk
// closed without one), or closes at once after connecting or asking.
enum class Start { Waits, ClosesAtOnce, AsksAndCloses };
int AsStart(const sockaddr_un& address, Start how) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return 2;
  if (how == Start::ClosesAtOnce) return 0;
  if (::send(fd, "show\n", 5, MSG_NOSIGNAL) != 5) return 2;
  if (how == Start::AsksAndCloses) return 0;
  pollfd watched{fd, POLLIN, 0};
  char answer[16];
  return ::poll(&watched, 1, 5000) > 0 && ::read(fd, answer, sizeof answer) == 6 ? 0 : 1;
}

} // namespace

Q_DECLARE_METATYPE(Start)

class TestSingleDesk : public QObject {
  Q_OBJECT

private slots:
  // The socket is in the session's runtime folder when it is this user's alone, else in a private
  // folder of mode 0700 in the temporary folder; with neither the user's alone there is no socket,
  // and the start opens a desk of its own.
  void theSocketIsInAFolderOfTheUsersAlone_data() {
    QTest::addColumn<QString>("runtime");  // the session's runtime folder: "" none, else its mode or owner
    QTest::addColumn<QString>("fallback"); // runtime-USER in the temporary folder: "" none yet, else as above
    QTest::addColumn<QString>("socketIn"); // "runtime", "fallback" or "" for none
    // clang-format off
    QTest::newRow("the session's")                 << "0700"  << ""      << "runtime";
    QTest::newRow("none in the session")           << ""      << ""      << "fallback";
    QTest::newRow("the session's open to others")  << "0755"  << ""      << "fallback";
    QTest::newRow("the session's another user's")  << "other" << ""      << "fallback";
    QTest::newRow("the private one another user's") << ""     << "other" << "";
    QTest::newRow("the private one open to others") << ""     << "0755"  << "";
    QTest::newRow("the private one a link")        << ""      << "link"  << "";
    // clang-format on
  }
  void theSocketIsInAFolderOfTheUsersAlone() {
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, socketIn);
    if ((runtime == "other" || fallback == "other") && ::getuid() != 0)
      QSKIP("Only root can give a folder to another user.");
    QTemporaryDir session, temporary, elsewhere;
    // How Qt names the private folder: after the user's name, in the temporary folder.
    const Variable tmp("TMPDIR", QFile::encodeName(temporary.path()));
    const QString privateFolder = [&] {
      const Variable none("XDG_RUNTIME_DIR", {});
      const QString made = QFileInfo(DeskSocketPath("/desk")).path();
      QDir(made).removeRecursively();
      return made;
    }();
    QCOMPARE(QFileInfo(privateFolder).path(), temporary.path());
    const auto prepare = [&](const QString& folder, const QString& how) {
      if (how == "link") {
        QVERIFY(QFile::link(elsewhere.path(), folder));
        return;
      }
      QVERIFY(QDir().mkpath(folder));
      const QByteArray name = QFile::encodeName(folder);
      if (how == "other") QCOMPARE(::chown(name.constData(), otherUser, otherUser), 0);
      QCOMPARE(::chmod(name.constData(), how == "0755" ? 0755 : 0700), 0);
    };
    if (!fallback.isEmpty()) prepare(privateFolder, fallback);
    const QString runtimeFolder = session.filePath("run");
    if (!runtime.isEmpty()) prepare(runtimeFolder, runtime);
    const Variable xdg("XDG_RUNTIME_DIR",
                       runtime.isEmpty() ? QByteArray() : QFile::encodeName(runtimeFolder));

    const QString path = DeskSocketPath("/desk");
    const QString expected = socketIn == "runtime"    ? runtimeFolder
                             : socketIn == "fallback" ? privateFolder
                                                      : "";
    QCOMPARE(path.isEmpty() ? QString() : QFileInfo(path).path(), expected);
    if (expected.isEmpty()) return;
    struct stat folder {};
    QCOMPARE(::lstat(QFile::encodeName(expected).constData(), &folder), 0);
    QVERIFY(S_ISDIR(folder.st_mode));
    QCOMPARE(folder.st_mode & 0777, mode_t(0700));
    QCOMPARE(folder.st_uid, ::getuid());
  }

  // A start that connects and closes, or asks and closes before the answer, costs the desk nothing: it
  // still answers the next start. (A write to the closed peer once ended the desk with SIGPIPE.)
  void aStartThatClosesEarlyLeavesTheDeskAnswering_data() {
    QTest::addColumn<Start>("how");
    QTest::newRow("connects and closes") << Start::ClosesAtOnce;
    QTest::newRow("asks and closes before the answer") << Start::AsksAndCloses;
  }
  void aStartThatClosesEarlyLeavesTheDeskAnswering() {
    QFETCH(Start, how);
    QTemporaryDir folder;
    const QString path = folder.filePath("desk");
    const std::unique_ptr<QObject> desk(ListenForStarts(path, nullptr));
    QVERIFY(desk);
    const sockaddr_un address = Address(path);
    for (int start = 0; start < 3; ++start)
      QCOMPARE(Child(::getuid(), [&] { return AsStart(address, how); }).Ended(), 0);
    QCOMPARE(Child(::getuid(), [&] { return AsStart(address, Start::Waits); }).Ended(), 0);
  }

  // The desk answers only the starts of its own user; another user's connection is closed unanswered,
  // even where the socket's mode would let it in.
  void theDeskAnswersOnlyItsOwnUser_data() {
    QTest::addColumn<bool>("otherUserStarts");
    QTest::addColumn<int>("result");
    QTest::newRow("a start of the desk's user") << false << 0;
    QTest::newRow("a start of another user") << true << 1;
  }
  void theDeskAnswersOnlyItsOwnUser() {
    QFETCH(bool, otherUserStarts);
    if (otherUserStarts && ::getuid() != 0) QSKIP("Only root can start a process of another user.");
    QTemporaryDir folder;
    const QString path = QDir(OpenFolder(folder)).filePath("desk");
    const std::unique_ptr<QObject> desk(ListenForStarts(path, nullptr));
    QVERIFY(desk);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    const sockaddr_un address = Address(path);
    const uid_t user = otherUserStarts ? otherUser : ::getuid();
    QTEST(Child(user, [&] { return AsStart(address, Start::Waits); }).Ended(), "result");
  }

  // A start takes only a desk of its own user for the running desk: a socket another user listens on,
  // however it answers, is none, and the start goes on to open its own.
  void aStartTakesOnlyADeskOfItsOwnUser_data() {
    QTest::addColumn<bool>("otherUserListens");
    QTest::addColumn<bool>("handedOver");
    QTest::newRow("a desk of the start's user") << false << true;
    QTest::newRow("a socket of another user") << true << false;
  }
  void aStartTakesOnlyADeskOfItsOwnUser() {
    QFETCH(bool, otherUserListens);
    if (otherUserListens && ::getuid() != 0) QSKIP("Only root can start a process of another user.");
    QTemporaryDir folder;
    const QString path = QDir(OpenFolder(folder)).filePath("desk");
    // Bound and listening under another name first, so that the socket is there only once it takes starts.
    const QString binding = path + ".new";
    const sockaddr_un address = Address(binding);
    const Child listener(otherUserListens ? otherUser : ::getuid(), [&] {
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      ::umask(0);
      if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
          ::listen(fd, 4) != 0 ||
          ::rename(QFile::encodeName(binding).constData(), QFile::encodeName(path).constData()) != 0)
        return 2;
      for (;;) {
        const int start = ::accept(fd, nullptr, nullptr);
        char request[16];
        if (::read(start, request, sizeof request) > 0) ::send(start, "shown\n", 6, MSG_NOSIGNAL);
        ::close(start);
      }
    });
    QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(path); }, 10000));
    QTEST(AskToComeToFront(path), "handedOver");
  }
};

POSTDESK_TEST_MAIN(TestSingleDesk)
#include "Test_singledesk.moc"
