// The desk and its tools as programs, started the way a user or a session starts them.
#include "RawTables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

namespace {

const QString desk = DESK_PROGRAM;

// The environment of a start, without a display unless the offscreen platform is given. Its home,
// data, settings, runtime and temporary folders are `dataHome`, so that it neither reads the user's
// settings nor leaves a desk's socket outside the test's folder.
QProcessEnvironment Environment(const QString& dataHome, bool display = true) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name :
       {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "POSTDESK_DIR", "POSTDESK_DATABASE"})
    environment.remove(name);
  if (display) environment.insert("QT_QPA_PLATFORM", "offscreen");
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
    environment.insert(name, dataHome);
  environment.insert("XDG_CONFIG_HOME", dataHome + "/.config");
  return environment;
}

// A desk started in the background, on its own or on the user's data folder as from the menu.
struct RunningDesk {
  QProcess process;

  RunningDesk(const QProcessEnvironment& environment, const QStringList& arguments, const QString& folder) {
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(desk, arguments);
  }
  ~RunningDesk() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished();
  }
  // Waits until the desk has taken its tables up: it holds their logs open, made when it opened them
  // for writing. (A killed desk leaves its logs behind, so that they exist says nothing.)
  bool Working(const QString& folder) {
    const QDir open(QStringLiteral("/proc/%1/fd").arg(process.processId()));
    const auto holds = [&](const QString& file) {
      const QString path = QFileInfo(folder + file).canonicalFilePath();
      if (path.isEmpty()) return false;
      for (const QString& fd : open.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFile::symLinkTarget(open.filePath(fd)) == path) return true;
      return false;
    };
    return QTest::qWaitFor([&] { return holds("/PISMA.DB-wal") && holds("/VRECE.DB-wal"); }, 30000);
  }
  int Ended(int signal) {
    ::kill(pid_t(process.processId()), signal);
    if (!process.waitForFinished(30000)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
};

} // namespace

class TestPrograms : public QObject {
  Q_OBJECT

private slots:
  // Asking a program about itself works without a display. The desk leaves Qt's own options, with
  // one or two dashes and their values, to Qt; a row that expects its first paint starts it on a
  // display, on a data folder of its own, and it ends once its window is painted.
  void eachProgramExplainsItself_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString version = QString(" %1\n").arg(PROJECT_VERSION);
    // clang-format off
    for (const QString& program : {desk, QString(INIT_TOOL), QString(COPY_TOOL), QString(EVENTS_TOOL), QString(SAMPLE_TOOL)}) {
      const QString name = QFileInfo(program).fileName();
      const QString usage = "Usage: " + name;
      QTest::addRow("%s --version", qPrintable(name)) << program << QStringList{"--version"} << 0 << name + version << "";
      QTest::addRow("%s --help", qPrintable(name))    << program << QStringList{"--help"}    << 0 << usage << "";
      QTest::addRow("%s -h", qPrintable(name))        << program << QStringList{"-h"}        << 0 << usage << "";
      QTest::addRow("%s --frobnicate", qPrintable(name)) << program << QStringList{"--frobnicate", "x", "1"} << 2 << ""
                                                      << name + ": Unknown option 'frobnicate'.\n\n" + usage;
    }
    QTest::newRow("postdesk with Qt's own options")  << desk << QStringList{"-session", "1a2b", "-style=fusion", "--version"} << 0 << "postdesk" + version << "";
    QTest::newRow("postdesk with two dashes to Qt's") << desk << QStringList{"--style=fusion", "--version"} << 0 << "postdesk" + version << "";
    QTest::newRow("postdesk restored by a session")   << desk << QStringList{"-session", "1a2b", "--user-data-folder"} << 0 << "first paint " << "";
    QTest::newRow("postdesk restored, with an argument") << desk << QStringList{"-session", "1a2b", "PISMA.DB"} << 2 << "" << "postdesk: Too many arguments.";
    QTest::newRow("postdesk with an argument")   << desk << QStringList{"PISMA.DB"} << 2 << "" << "postdesk: Too many arguments.\n\nUsage: postdesk";
    // Without a store on the command line the tools take the server the settings name; these name none.
    QTest::newRow("postdesk-init without a store")  << QString(INIT_TOOL) << QStringList{} << 1 << "" << "postdesk-init: no store given, and neither POSTDESK_DATABASE nor postdesk.conf names a server\n";
    QTest::newRow("postdesk-init --read-only alone") << QString(INIT_TOOL) << QStringList{"--read-only", "a"} << 2 << "" << "postdesk-init: --read-only goes with --grant ROLE.\n\nUsage: postdesk-init";
    QTest::newRow("postdesk-init --grant on a folder") << QString(INIT_TOOL) << QStringList{"--grant", "counter1", "a"} << 1 << "" << "postdesk-init: --grant works on a server; a is a folder\n";
    QTest::newRow("postdesk-copy with one")      << QString(COPY_TOOL) << QStringList{"a"} << 1 << "" << "postdesk-copy: no store to copy from given, and neither POSTDESK_DATABASE nor postdesk.conf names a server\n";
    QTest::newRow("postdesk-copy with none")     << QString(COPY_TOOL) << QStringList{} << 2 << "" << "postdesk-copy: Too few arguments.\n\nUsage: postdesk-copy [FROM] TO";
    QTest::newRow("postdesk-copy --days of a folder") << QString(COPY_TOOL) << QStringList{"--days", "a"} << 1 << "" << "postdesk-copy: a is a folder; the days are kept on a server\n";
    QTest::newRow("make-sample-store with four") << QString(SAMPLE_TOOL) << QStringList{"a", "1", "2", "3"} << 2 << ""
                                                 << "make-sample-store: Too many arguments.\n\nUsage: make-sample-store DIR N [INCOMING]";
    // clang-format on
  }
  void eachProgramExplainsItself() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir home, data;
    const bool starts = out.startsWith("first paint");
    QProcessEnvironment environment = Environment(starts ? data.path() : home.path(), starts);
    if (starts) {
      environment.insert("POSTDESK_EXIT_AFTER_FIRST_PAINT", "1");
      // What the offscreen platform cannot do (raise a window) it says as Qt's warnings, not the desk's.
      environment.insert("QT_LOGGING_RULES", "default.warning=false");
    }
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(program, arguments);
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QTEST(process.exitCode(), "exit");
    // Each stream holds what the row expects at its start, and nothing when it expects nothing.
    const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString complained = QString::fromLocal8Bit(process.readAllStandardError());
    QVERIFY2(out.isEmpty() ? printed.isEmpty() : printed.startsWith(out), qPrintable(printed));
    QVERIFY2(err.isEmpty() ? complained.isEmpty() : complained.startsWith(err), qPrintable(complained));
    QCOMPARE(QDir(home.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  // Ended by a logout or a shutdown, the desk closes as from its close box: what waited in the logs is
  // in the tables, and the folder holds just the two files.
  void aSignalClosesTheDeskAsItsCloseBox_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
  }
  void aSignalClosesTheDeskAsItsCloseBox() {
    QFETCH(int, signal);
    QTemporaryDir folder;
    QCOMPARE(QProcess::execute(INIT_TOOL, {folder.path()}), 0);
    RunningDesk running(Environment(folder.path()), {}, folder.path());
    QVERIFY(running.Working(folder.path()));
    // Stored by another process while the desk holds the table open, so it stays in the log.
    Exec(folder.filePath("PISMA.DB"),
         "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('RR000000001RS', '1-VV')");
    QVERIFY(QFileInfo(folder.filePath("PISMA.DB-wal")).size() > 0);
    QCOMPARE(running.Ended(signal), 0);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"PISMA.DB", "VRECE.DB"}));
    QCOMPARE(Scalar(folder.filePath("PISMA.DB"), "SELECT BROJPOSILJKE FROM PISMA"), QString("RR000000001RS"));
  }

  // A second start from the menu on the same data folder hands over to the running desk and ends; a
  // start on another data folder, or from a shell, opens a desk of its own.
  void theMenuStartsOneDeskAFolder() {
    QTemporaryDir home, otherHome;
    const QString data = home.filePath("postdesk");
    RunningDesk first(Environment(home.path()), {"--user-data-folder"}, home.path());
    QVERIFY(first.Working(data));

    QProcess second;
    second.setProcessEnvironment(Environment(home.path()));
    second.start(desk, {"--user-data-folder"});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitCode(), 0);

    RunningDesk elsewhere(Environment(otherHome.path()), {"--user-data-folder"}, otherHome.path());
    QVERIFY(elsewhere.Working(otherHome.filePath("postdesk")));
    QProcessEnvironment shell = Environment(home.path());
    shell.insert("POSTDESK_DIR", data);
    RunningDesk fromShell(shell, {}, home.path());
    QVERIFY(!fromShell.process.waitForFinished(2000));

    QCOMPARE(fromShell.Ended(SIGTERM), 0);
    QCOMPARE(elsewhere.Ended(SIGTERM), 0);
    QCOMPARE(first.Ended(SIGTERM), 0);
    // The first desk closed the hand-over's socket after the notifier that watched it, so Qt had no
    // invalid socket to complain of.
    const QByteArray complained = first.process.readAllStandardError();
    QVERIFY2(!complained.contains("QSocketNotifier"), complained.constData());
  }

  // A desk killed without closing leaves its socket behind: the next start from the menu opens the
  // folder's desk, and the start after it hands over to that one.
  void aStartFromTheMenuAfterAKilledDeskBecomesTheDesk() {
    QTemporaryDir home;
    const QString data = home.filePath("postdesk");
    RunningDesk killed(Environment(home.path()), {"--user-data-folder"}, home.path());
    QVERIFY(killed.Working(data));
    QCOMPARE(killed.Ended(SIGKILL), -1);

    RunningDesk next(Environment(home.path()), {"--user-data-folder"}, home.path());
    QVERIFY(next.Working(data));
    QProcess third;
    third.setProcessEnvironment(Environment(home.path()));
    third.start(desk, {"--user-data-folder"});
    QVERIFY(third.waitForFinished(30000));
    QCOMPARE(third.exitCode(), 0);
    QCOMPARE(next.Ended(SIGTERM), 0);
  }
};

QTEST_GUILESS_MAIN(TestPrograms)
#include "Test_programs.moc"
