// The two tools as a user runs them.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

int Run(const QString& program, const QStringList& arguments, QString* errors = nullptr) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(120000);
  if (errors) *errors = QString::fromLocal8Bit(process.readAllStandardError());
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QString Scalar(const QString& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  QString value;
  if (sqlite3_step(stmt) == SQLITE_ROW)
    value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return value;
}

} // namespace

class Test_tools : public QObject {
  Q_OBJECT

private slots:
  void initCreatesBothTables() {
    QTemporaryDir dir;
    QCOMPARE(Run(INIT_TOOL, {dir.path()}), 0);
    QCOMPARE(Scalar(dir.filePath("PISMA.DB"), "SELECT count(*) FROM PISMA"), QString("0"));
    QCOMPARE(Scalar(dir.filePath("VRECE.DB"), "SELECT count(*) FROM VRECE"), QString("0"));
  }

  void initRefusesToOverwrite() {
    QTemporaryDir dir;
    QFile existing(dir.filePath("PISMA.DB"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("the desk's items");
    existing.close();
    QString errors;
    QVERIFY(Run(INIT_TOOL, {dir.path()}, &errors) != 0);
    QVERIFY2(errors.contains("PISMA.DB"), qPrintable(errors));
    QVERIFY(!QFile::exists(dir.filePath("VRECE.DB")));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("the desk's items"));
  }

  void sampleStoreHasNRealisticItems() {
    QTemporaryDir dir;
    QCOMPARE(Run(SAMPLE_TOOL, {dir.path(), "2000"}), 0);
    const QString items = dir.filePath("PISMA.DB");
    QCOMPARE(Scalar(items, "SELECT count(*) FROM PISMA"), QString("2000"));
    QCOMPARE(Scalar(items, "SELECT count(DISTINCT VRSTA) FROM PISMA"), QString("5"));
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE PRIMALAC IS NULL").toInt() > 0);
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE PRIMALAC IS NOT NULL").toInt() > 0);
    QVERIFY(Scalar(items, "SELECT count(DISTINCT DATUM) FROM PISMA").toInt() > 3);
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE PRPOSTA IS NULL").toInt() > 0);
    QVERIFY(Scalar(items, "SELECT count(*) FROM PISMA WHERE BROJPOSILJKE IS NULL").toInt() > 0);
    QCOMPARE(Scalar(items, "SELECT group_concat(DISTINCT coalesce(\"VAN VRECE\", '-')) FROM "
                           "(SELECT \"VAN VRECE\" FROM PISMA WHERE VRSTA = '4-PE' ORDER BY 1)"),
             QString("-,DA,NE"));
    QVERIFY(Scalar(dir.filePath("VRECE.DB"), "SELECT count(*) FROM VRECE").toInt() > 0);
  }

  void sampleStoreTakesTheShareOfIncomingItems() {
    QTemporaryDir dir;
    QCOMPARE(Run(SAMPLE_TOOL, {dir.path(), "2000", "20"}), 0);
    const int incoming = Scalar(dir.filePath("PISMA.DB"), "SELECT count(PRIMALAC) FROM PISMA").toInt();
    QVERIFY2(incoming > 300 && incoming < 500, qPrintable(QString::number(incoming)));
    QVERIFY(Run(SAMPLE_TOOL, {dir.path(), "10", "101"}) != 0);
  }
};

QTEST_GUILESS_MAIN(Test_tools)
#include "Test_tools.moc"
