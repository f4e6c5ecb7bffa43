// A start that fails for a cause outside the tables names that cause and what puts it right, and
// calls a table damaged only when it is no database or fails its check: a clerk told "damaged" may
// put an old copy in place of a sound table and lose the day. A failed start changes no table and
// leaves nothing beside them, and a sound table opens once the cause is gone.
#include "app/Desk.h"
#include "support/DeskTest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <linux/capability.h>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The folder's entries with a digest of each file, so a failed start is seen to change nothing.
QStringList FolderState(const QString& path) {
  QStringList state;
  for (const QFileInfo& entry :
       QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
    QFile file(entry.filePath());
    QByteArray digest;
    if (file.open(QIODevice::ReadOnly))
      digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    state << entry.fileName() + ' ' + digest.toHex();
  }
  return state;
}

// A cause of a failed start, set up while it lives.
class Cause {
public:
  virtual ~Cause() = default;
};

// The folder made read-only. A test run as root would write into it anyway, so this thread's
// capability to override the modes of files is dropped meanwhile; a user without it needs nothing.
class ReadOnlyFolder : public Cause {
public:
  explicit ReadOnlyFolder(const QString& path) : path_(path) {
    QVERIFY(QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QCOMPARE(syscall(SYS_capget, &header_, saved_), 0L);
    __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
    dropped[CAP_TO_INDEX(CAP_DAC_OVERRIDE)].effective &= ~CAP_TO_MASK(CAP_DAC_OVERRIDE);
    QCOMPARE(syscall(SYS_capset, &header_, dropped), 0L);
    dropped_ = true;
    QFile probe(path_ + "/probe");
    QVERIFY2(!probe.open(QIODevice::WriteOnly), "the folder is still writable");
  }
  ~ReadOnlyFolder() override {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

private:
  QString path_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

// A full disk, as the desk meets it: no file may grow beyond 16 KiB (RLIMIT_FSIZE), so the first
// write of a table's log index fails as on a disk without room. The limit is set on this process
// alone and lifted again; a write past it fails instead of ending the process.
class FullDisk : public Cause {
public:
  FullDisk() {
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved_), 0);
    rlimit limit = saved_;
    limit.rlim_cur = 16 * 1024;
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
    limited_ = true;
  }
  ~FullDisk() override {
    if (limited_) setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

private:
  rlimit saved_{};
  bool limited_ = false;
  void (*previous_)(int) = SIG_DFL;
};

// Another program (SQLite's own shell) holds the items' table in exclusive locking mode, having
// written to it, until the object goes.
class TableHeldElsewhere : public Cause {
public:
  TableHeldElsewhere() {
    const QString shell = QStandardPaths::findExecutable("sqlite3");
    QVERIFY2(!shell.isEmpty(), "sqlite3 (scripts/install-deps installs it)");
    shell_.start(shell, {"PISMA.DB"});
    QVERIFY(shell_.waitForStarted());
    shell_.write("PRAGMA locking_mode=EXCLUSIVE;\n"
                 "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('RR1', '1-VV');\n"
                 ".print held\n");
    QByteArray said;
    while (!(said += shell_.readAllStandardOutput()).contains("held"))
      QVERIFY(shell_.waitForReadyRead(10000));
  }
  ~TableHeldElsewhere() override {
    shell_.closeWriteChannel();
    shell_.waitForFinished(10000);
  }

private:
  QProcess shell_;
};

// The desk set to a folder that does not exist.
class MissingFolder : public Cause {
public:
  explicit MissingFolder(const QString& path) { qputenv("POSTDESK_DIR", QFile::encodeName(path)); }
  ~MissingFolder() override { qunsetenv("POSTDESK_DIR"); }
};

// The working folder removed while the desk is in it, as a shell's may be.
class RemovedWorkingFolder : public Cause {
public:
  explicit RemovedWorkingFolder(const QString& path) : path_(path) {
    QVERIFY(QDir(path_).mkdir("gone"));
    QVERIFY(QDir::setCurrent(path_ + "/gone"));
    QVERIFY(QDir(path_).rmdir("gone"));
  }
  ~RemovedWorkingFolder() override { QDir::setCurrent(path_); }

private:
  QString path_;
};

// The items' file damaged: put in place by bytes that are no database, or cut to half its length.
void Damage(const QString& how) {
  QFile table("PISMA.DB");
  if (how == "garbage") {
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    table.write(QByteArray(8192, 'x'));
  } else {
    QVERIFY(table.open(QIODevice::ReadWrite));
    QVERIFY(table.resize(table.size() / 2));
  }
}

} // namespace

class TestFailedStart : public QObject {
  Q_OBJECT

private slots:
  void init() { dialogs = std::make_unique<ScriptedDialogs>(); }
  void cleanup() {
    Application->DestroyForms();
    QCoreApplication::processEvents();
    dialogs.reset();
  }

  void aFailedStartNamesItsCause_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<QString>("says"); // %1: the folder
    // clang-format off
    QTest::newRow("a read-only folder")            << "read-only" << false << "Cannot open table %1/PISMA.DB: the folder %1 is read-only, and the desk keeps the table's log beside it. Make the folder writable for this user and try again.";
    QTest::newRow("a full disk")                   << "full"      << false << "Cannot open table %1/PISMA.DB: the disk is full, and the desk needs room beside the table for its log. Free space on the disk (old copies in %1/archive may be removed) and try again.";
    QTest::newRow("a table another program holds") << "held"      << false << "Cannot open table %1/PISMA.DB: another program holds the table (database is locked). Close that program and try again.";
    QTest::newRow("a folder that does not exist")  << "missing"   << false << "The folder %1/gone does not exist.";
    QTest::newRow("a working folder removed")      << "removed"   << false << "The working folder does not exist any more. Start the desk in the folder of its tables.";
    QTest::newRow("a file that is no database")    << "garbage"   << true  << "%1/PISMA.DB is damaged (file is not a database). The desk changed nothing in it.";
    QTest::newRow("a file cut short")              << "truncated" << true  << "%1/PISMA.DB is damaged (database disk image is malformed). The desk changed nothing in it.";
    // clang-format on
  }
  void aFailedStartNamesItsCause() {
    QFETCH(QString, cause);
    QFETCH(bool, damaged);
    QFETCH(QString, says);
    DeskFolder folder;
    if (damaged) Damage(cause);
    if (QTest::currentTestFailed()) return;
    {
      std::unique_ptr<Cause> present;
      if (cause == "read-only") present = std::make_unique<ReadOnlyFolder>(folder.Path());
      if (cause == "full") present = std::make_unique<FullDisk>();
      if (cause == "held") present = std::make_unique<TableHeldElsewhere>();
      if (cause == "missing") present = std::make_unique<MissingFolder>(folder.Path() + "/gone");
      if (cause == "removed") present = std::make_unique<RemovedWorkingFolder>(folder.Path());
      if (QTest::currentTestFailed()) return;
      const QStringList before = FolderState(folder.Path());
      QCOMPARE(StartDesk(*Application), 1);
      QCOMPARE(FolderState(folder.Path()), before);
      QCOMPARE(dialogs->Errors().size(), 1);
      const QString text = dialogs->Errors()[0];
      QVERIFY2(text.contains(says.arg(folder.Path())), qPrintable(text));
      QCOMPARE(text.contains("damaged"), damaged);
    }
    if (damaged || cause == "missing" || cause == "removed") return;
    const QStringList sound = QueryRaw("PISMA.DB", "PRAGMA integrity_check");
    QCOMPARE(sound, QStringList{"ok"});
    QCOMPARE(StartDesk(*Application), 0);
  }

  // A store made by another tool, in a rollback journal, is put in WAL mode when a window first
  // takes it: on a full disk that window's box names the full disk, and no log file is left.
  void aStoreMadeElsewhereMeetsAFullDiskWhenTaken() {
    DeskFolder folder;
    for (const QString file : {"PISMA.DB", "VRECE.DB"})
      QCOMPARE(QueryRaw(file, "PRAGMA journal_mode=DELETE"), QStringList{"delete"});
    const QStringList names = QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    FullDisk full;
    StartDesk(*Application);
    QTRY_VERIFY(!dialogs->Errors().isEmpty());
    const QString text = dialogs->Errors()[0];
    QVERIFY2(
        text.contains(QStringLiteral("Cannot open table %1/PISMA.DB: the disk is full").arg(folder.Path())),
        qPrintable(text));
    QVERIFY(!text.contains("damaged"));
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), names);
  }

private:
  std::unique_ptr<ScriptedDialogs> dialogs;
};

POSTDESK_TEST_MAIN(TestFailedStart)
#include "Test_failed_start.moc"
