// The two tools as a user runs them.
#include "RawTables.h"
#include "store/CreateTables.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Runs a program to its end, waiting up to two minutes (120000 ms), and gives its exit code. A
// crashed program gives -1, which matches neither the 0 nor the 1 that the tests expect. When
// errors is given, it receives everything the program wrote to standard error.
int Run(const QString& program, const QStringList& arguments, QString* errors = nullptr) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(120000);
  if (errors) *errors = QString::fromLocal8Bit(process.readAllStandardError());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// Each test runs a tool as a separate process on a temporary folder that is removed afterwards, so
// the tests share no state and do not depend on their order.
class Test_tools : public QObject {
  Q_OBJECT

private slots:
  void initCreatesBothTables() {
    QTemporaryDir dir;
    QCOMPARE(Run(INIT_TOOL, {dir.path()}), 0);
    // Counting rows checks two things at once: the query fails unless the table is in the file,
    // and "0" means that it is empty.
    QCOMPARE(Scalar(dir.filePath("PISMA.DB"), "SELECT count(*) FROM PISMA"), QString("0"));
    QCOMPARE(Scalar(dir.filePath("VRECE.DB"), "SELECT count(*) FROM VRECE"), QString("0"));
  }

  void initRefusesToOverwrite() {
    QTemporaryDir dir;
    QFile existing(dir.filePath("PISMA.DB"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // Plain text rather than a database, so that any write by the tool shows up in the byte
    // comparison at the end.
    existing.write("the desk's items");
    existing.close();
    QString errors;
    QVERIFY(Run(INIT_TOOL, {dir.path()}, &errors) != 0);
    QVERIFY2(errors.contains("PISMA.DB"), qPrintable(errors));
    // The refusal has to come before anything is created: the second table must not appear beside
    // the file that was found.
    QVERIFY(!QFile::exists(dir.filePath("VRECE.DB")));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("the desk's items"));
  }

  // Killed at any moment, the tool leaves a folder that its next run completes.
  void aKilledInitIsCompletedByTheNextRun() {
    // Forty rounds, each on a new folder, kill the tool 0, 250, 500 and so on up to 9750
    // microseconds after its start, to hit different steps of its work.
    for (int delay = 0; delay < 40; ++delay) {
      QTemporaryDir dir;
      QProcess process;
      process.start(INIT_TOOL, {dir.path()});
      // The delay counts from the moment the process runs, so starting it must not use up part of
      // the delay.
      QVERIFY(process.waitForStarted());
      QThread::usleep(delay * 250);
      process.kill();
      // The killed process must be gone before the next run, or two tools could work in the same
      // folder.
      process.waitForFinished();
      QString errors;
      const int code = Run(INIT_TOOL, {dir.path()}, &errors);
      // With a long delay the first run may have finished before the kill. The second then refuses
      // because the tables exist, which is as good an outcome as completing them.
      QVERIFY2(code == 0 || errors.contains("exist already"),
               qPrintable(QString("after %1 us: %2").arg(delay * 250).arg(errors)));
      // The whole folder is compared, so a ".part", ".ready" or log file left behind fails the
      // test too. QDir sorts by name, hence PISMA before VRECE.
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"PISMA.DB", "VRECE.DB"}));
      QCOMPARE(Scalar(dir.filePath("PISMA.DB"), "SELECT count(*) FROM PISMA"), QString("0"));
      QCOMPARE(Scalar(dir.filePath("VRECE.DB"), "SELECT count(*) FROM VRECE"), QString("0"));
    }
  }

  // Each state a killed run can leave, built by hand: a ".part" is incomplete and built again,
  // a ".ready" or a final file is complete and is kept as it is (each carries a mark to tell).
  void anInterruptedInitIsFinishedByTheNextRun_data() {
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QStringList>("kept"); // the tables that are the files left, not built again
    // clang-format off
    QTest::newRow("killed building the first")            << QStringList{"PISMA.DB.part"}                     << QStringList{};
    // The part comes before its logs in the list, so that it is created through SQLite before the
    // made-up log files stand beside it.
    QTest::newRow("killed building the first, its log")   << QStringList{"PISMA.DB.part", "PISMA.DB.part-wal", "PISMA.DB.part-shm"} << QStringList{};
    QTest::newRow("the first ready")                      << QStringList{"PISMA.DB.ready"}                    << QStringList{"PISMA.DB"};
    QTest::newRow("the first ready, killed on the second") << QStringList{"PISMA.DB.ready", "VRECE.DB.part"} << QStringList{"PISMA.DB"};
    QTest::newRow("both ready")                           << QStringList{"PISMA.DB.ready", "VRECE.DB.ready"}  << QStringList{"PISMA.DB", "VRECE.DB"};
    QTest::newRow("killed between the two renames")       << QStringList{"PISMA.DB", "VRECE.DB.ready"}        << QStringList{"PISMA.DB", "VRECE.DB"};
    // The two final names can appear in either order, so neither file alone tells that the work is
    // done.
    QTest::newRow("the other one renamed first")          << QStringList{"VRECE.DB", "PISMA.DB.ready"}        << QStringList{"PISMA.DB", "VRECE.DB"};
    // clang-format on
  }
  void anInterruptedInitIsFinishedByTheNextRun() {
    QFETCH(QStringList, left);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const QDir folder(dir.path());
    for (const QString& name : left) {
      const QString path = folder.filePath(name);
      // The logs are written as plain bytes, since they are no databases, and carry no mark. The
      // next run must clear them away with their part.
      if (name.endsWith("-wal") || name.endsWith("-shm")) {
        QFile log(path);
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write("half a log");
        continue;
      }
      // A complete table file, or for a part one without its table yet.
      if (!name.endsWith(".part")) {
        // The table's name is the text before the first dot: "PISMA.DB.ready" gives "PISMA".
        const TableLayout* layout = LayoutNamed(name.section('.', 0, 0));
        // CreateTableFile reports an error as text, so an empty string means that it succeeded.
        QCOMPARE(CreateTableFile(path, *layout), QString());
      }
      // The mark that tells a kept file from a new one. It works as long as no layout has version
      // 7 itself.
      Exec(path, "PRAGMA user_version = 7");
    }
    QString errors;
    QCOMPARE(Run(INIT_TOOL, {dir.path()}, &errors), 0);
    QCOMPARE(folder.entryList(QDir::Files), (QStringList{"PISMA.DB", "VRECE.DB"}));
    for (const QString table : {"PISMA", "VRECE"}) {
      const QString path = folder.filePath(table + ".DB");
      QCOMPARE(Scalar(path, qPrintable("SELECT count(*) FROM " + table)), QString("0"));
      // A file built anew records its layout's version.
      QCOMPARE(Scalar(path, "PRAGMA user_version"),
               kept.contains(table + ".DB") ? QString("7")
                                            : QString::number(LayoutVersion(*LayoutNamed(table))));
    }
  }

  // One table file without the other, as an earlier tool left it when killed: nothing is
  // created, and the message says what to delete unless the file holds rows.
  void aHalfMadeFolderIsReported_data() {
    QTest::addColumn<QByteArray>("sql"); // run on PISMA.DB; empty: a file of zero bytes
    // A piece of the expected message. A file with rows must not be met with advice to delete it,
    // so its row looks for other words.
    QTest::addColumn<QString>("said");
    // clang-format off
    QTest::newRow("a file without its table") << QByteArray()                                                                   << "delete " ;
    QTest::newRow("an empty table")           << QByteArray("CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(50))")                    << "delete ";
    QTest::newRow("a table holding items")    << QByteArray("CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(50)); INSERT INTO PISMA VALUES ('RR1')") << "no table was created";
    // clang-format on
  }
  void aHalfMadeFolderIsReported() {
    QFETCH(QByteArray, sql);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath("PISMA.DB");
    QFile file(path);
    // Opening for writing and closing leaves a file of zero bytes, which SQLite accepts as an
    // empty database, so the statements below can run on it.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    if (!sql.isEmpty()) Exec(path, sql.constData());
    QString errors;
    QCOMPARE(Run(INIT_TOOL, {dir.path()}, &errors), 1);
    QVERIFY2(errors.contains(said), qPrintable(errors));
    // The message must give the file's full path, so that the user knows which file is meant.
    QVERIFY2(errors.contains(path), qPrintable(errors));
    QVERIFY(!QFile::exists(dir.filePath("VRECE.DB")));
  }

  void sampleStoreHasNRealisticItems() {
    QTemporaryDir dir;
    QCOMPARE(Run(SAMPLE_TOOL, {dir.path(), "2000"}), 0);
    const QString items = dir.filePath("PISMA.DB");
    QCOMPARE(Scalar(items, "SELECT count(*) FROM PISMA"), QString("2000"));
    // count(DISTINCT) skips NULL, so exactly five different kinds must occur.
    QCOMPARE(Scalar(items, "SELECT count(DISTINCT VRSTA) FROM PISMA"), QString("5"));
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE PRIMALAC IS NULL").toInt() > 0);
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE PRIMALAC IS NOT NULL").toInt() > 0);
    QVERIFY(Scalar(items, "SELECT count(DISTINCT DATUM) FROM PISMA").toInt() > 3);
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE PRPOSTA IS NULL").toInt() > 0);
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE BROJPOSILJKE IS NULL").toInt() > 0);
    // SQLite sorts NULL first, and coalesce shows it as "-". The expected "-,DA,NE" therefore
    // means that items of this kind occur with a blank, with DA and with NE.
    QCOMPARE(Scalar(items, "SELECT group_concat(DISTINCT coalesce(\"VAN VRECE\", '-')) FROM "
                           "(SELECT \"VAN VRECE\" FROM PISMA WHERE VRSTA = '4-PE' ORDER BY 1)"),
             QString("-,DA,NE"));
    QVERIFY(Scalar(dir.filePath("VRECE.DB"), "SELECT count(*) FROM VRECE").toInt() > 0);
  }

  void sampleStoreTakesTheShareOfIncomingItems() {
    QTemporaryDir dir;
    QCOMPARE(Run(SAMPLE_TOOL, {dir.path(), "2000", "20"}), 0);
    const int incoming = Scalar(dir.filePath("PISMA.DB"), "SELECT count(PRIMALAC) FROM PISMA").toInt();
    // count(PRIMALAC) skips NULL and so counts the items with a recipient. 20 percent of 2000 is
    // 400, and the bounds accept anything between 15 and 25 percent.
    QVERIFY2(incoming > 300 && incoming < 500, qPrintable(QString::number(incoming)));
    QVERIFY(Run(SAMPLE_TOOL, {dir.path(), "10", "101"}) != 0);
  }
};

// The tests open no window themselves, so a QCoreApplication is enough and no display is needed.
QTEST_GUILESS_MAIN(Test_tools)
#include "Test_tools.moc"
