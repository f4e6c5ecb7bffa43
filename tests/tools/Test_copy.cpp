// postdesk-copy and postdesk-init on a server, as a user runs them: copies between folders and
// servers that keep every value and the row order, refusals that write nothing, and a copy of a
// folder that a desk is writing to meanwhile.
#include "store/CreateTables.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/ServerCounts.h"
#include "support/ServerSchema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <sqlite3.h>
#include <thread>

namespace {

struct Outcome {
  int code = -1;
  QString errors;
};

Outcome Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardError())};
}

void Exec(const QString& path, const QString& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(QFile::encodeName(path).constData(), &db);
  char* message = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
    qFatal("%s: %s", qPrintable(sql), message);
  sqlite3_close(db);
}

// Every row of a table file in its order, each value with its type as SQLite's quote() gives it.
// Opened for writing, so that closing it removes its log again.
QStringList Dump(const QString& path, const QString& sql) {
  QStringList rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

const char kItems[] = "SELECT concat_ws('|', quote(BROJPOSILJKE), quote(VRSTA), quote(VRSTAR), quote(DATUM), "
                      "quote(PRPOSTA), quote(PRIMALAC), quote(VREDNOST), quote(OTKUPNINA), quote(ZADUZENJE), "
                      "quote(\"VAN VRECE\"), quote(REDNIBROJ)) FROM PISMA ORDER BY rowid";
const char kBags[] =
    "SELECT concat_ws('|', quote(VVRECE), quote(ZVRECE), quote(MALOZVRECE), quote(\"PE PAKETI\"), "
    "quote(\"PE VRECE\")) FROM VRECE ORDER BY rowid";
const char kCounts[] = "SELECT concat_ws('|', VRSTA, \"VAN VRECE\", BROJPOSILJKE, PRIMALAC, PRPOSTA, N) FROM "
                       "\"PISMA COUNTS\" WHERE N <> 0 ORDER BY 1";

// Everything a folder store holds, for comparing two of them.
QStringList FolderContents(const QString& dir) {
  QStringList contents = Dump(QDir(dir).filePath("PISMA.DB"), kItems);
  contents << "--" << Dump(QDir(dir).filePath("PISMA.DB"), kCounts);
  contents << "--" << Dump(QDir(dir).filePath("VRECE.DB"), kBags);
  return contents;
}

// A desk's folder: items with NULLs, stored empty texts, dates, numbers of every kind and a text
// with the characters COPY escapes, in an order with a gap where an item was deleted.
void MakeFolderStore(const QString& dir) {
  QDir().mkpath(dir);
  QCOMPARE(CreateEmptyStore(dir), QString());
  Exec(QDir(dir).filePath("PISMA.DB"),
       "INSERT INTO PISMA VALUES ('VV123456789RS', '1-VV', NULL, '2024-05-02', 24680.0, NULL, NULL, NULL, "
       "NULL, "
       "NULL, NULL);"
       "INSERT INTO PISMA VALUES ('PE1', '4-PE', '', '2024-02-29', 11000.0, '', 0.1, 1e-300, -2.5, 'DA', '');"
       "INSERT INTO PISMA VALUES ('GONE', '2-CC', NULL, '2024-05-02', NULL, NULL, NULL, NULL, NULL, NULL, "
       "NULL);"
       "INSERT INTO PISMA VALUES ('', '5-R UPS', 'ARS', '1999-12-31', NULL, 'PETROVIC ČĆŽ''\"' || char(9) || "
       "'\\' || char(10) || 'X', 123456789.125, 1.0 / 3, 0.0, 'NE', '7');"
       "INSERT INTO PISMA VALUES (NULL, NULL, NULL, NULL, 1e308, 'ANA', 5e-324, -0.0, 2.0, NULL, 'Z');"
       "DELETE FROM PISMA WHERE BROJPOSILJKE = 'GONE';");
  Exec(QDir(dir).filePath("VRECE.DB"), "INSERT INTO VRECE VALUES (2, 3, 0, NULL, 1); "
                                       "INSERT INTO VRECE VALUES (NULL, NULL, NULL, NULL, NULL); "
                                       "INSERT INTO VRECE VALUES (2147483647, -1, 5, 6, 7);");
}

QString Scalar(ServerLink& link, const QString& sql) {
  const ServerResult result = link.Run(sql);
  return result.Ok() ? result.Text(0, 0) : result.Error();
}

QString TablesOf(ServerSchema& schema) {
  return Scalar(schema.Admin(),
                "SELECT coalesce(string_agg(relname, ',' ORDER BY relname), '') FROM pg_class "
                "WHERE relkind = 'r' AND relnamespace = '" +
                    schema.Name() + "'::regnamespace");
}

} // namespace

class Test_copy : public QObject {
  Q_OBJECT

private slots:
  void usage() {
    QCOMPARE(Run(COPY_TOOL, {}).code, 2);
    QCOMPARE(Run(COPY_TOOL, {"a"}).code, 2);
    QCOMPARE(Run(COPY_TOOL, {"a", "b", "c"}).code, 2);
  }

  void initCreatesTheTablesOnAServerOnce() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    const Outcome first = Run(INIT_TOOL, {schema.ConnectionString()});
    QVERIFY2(first.code == 0, qPrintable(first.errors));
    QCOMPARE(TablesOf(schema), QString("PISMA,PISMA COUNTS,VRECE"));
    QCOMPARE(CheckServerTables(schema.Admin()), QString());
    QVERIFY(schema.Admin().RunScript("INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (1)").Ok());
    const Outcome second = Run(INIT_TOOL, {schema.ConnectionString()});
    QCOMPARE(second.code, 1);
    QVERIFY2(second.errors.startsWith("postdesk-init: tables \"PISMA\" and \"VRECE\" exist already"),
             qPrintable(second.errors));
    QCOMPARE(Scalar(schema.Admin(), "SELECT count(*) FROM \"VRECE\""), QString("1"));
    const Outcome unreachable =
        Run(INIT_TOOL, {"host=/nonexistent port=5432 dbname=x password=s3cr3t-Pw sslpassword=s3cr3t-Key"});
    QCOMPARE(unreachable.code, 1);
    QVERIFY2(unreachable.errors.contains("cannot connect to") && !unreachable.errors.contains("s3cr3t"),
             qPrintable(unreachable.errors));
  }

  // Each route copies the folder store from store to store and back into a folder, which then
  // holds exactly what the first one did, row for row in the same order.
  void aCopyKeepsEveryValueAndTheOrder_data() {
    QTest::addColumn<QStringList>("route"); // the stores after the first folder
    QTest::newRow("folder to server to folder") << QStringList{"server", "folder"};
    QTest::newRow("folder to folder") << QStringList{"folder"};
    QTest::newRow("folder to server to server to folder") << QStringList{"server", "server", "folder"};
    QTest::newRow("into empty stores made by postdesk-init") << QStringList{"init server", "init folder"};
  }
  void aCopyKeepsEveryValueAndTheOrder() {
    QFETCH(QStringList, route);
    if (route.join(' ').contains("server")) SKIP_WITHOUT_TEST_SERVER();
    QTemporaryDir dir;
    const QString first = dir.filePath("first");
    MakeFolderStore(first);
    std::vector<std::unique_ptr<ServerSchema>> schemas;
    QString from = first;
    for (int step = 0; step < route.size(); ++step) {
      QString to = dir.filePath(QString::number(step));
      if (route[step].endsWith("server")) {
        schemas.push_back(std::make_unique<ServerSchema>());
        to = schemas.back()->ConnectionString();
      }
      if (route[step] == "init folder") QVERIFY(QDir().mkpath(to));
      if (route[step].startsWith("init")) QCOMPARE(Run(INIT_TOOL, {to}).code, 0);
      const Outcome copied = Run(COPY_TOOL, {from, to});
      QVERIFY2(copied.code == 0, qPrintable(copied.errors));
      QCOMPARE(copied.errors, QString());
      from = to;
    }
    QCOMPARE(FolderContents(from), FolderContents(first));
    for (const auto& schema : schemas) {
      ServerLink& link = schema->Admin();
      QCOMPARE(CountsDisagreement(link), QStringList());
      QVERIFY(ServerKeepsCounts(link, PismaLayout()));
      // On the server the values have the server's types, and the identity gave growing ids.
      QCOMPARE(
          Scalar(link,
                 "SELECT string_agg(concat_ws(',', rowid, \"DATUM\", pg_typeof(\"DATUM\"), \"VRSTAR\" = ''), "
                 "';' ORDER BY rowid) FROM \"PISMA\""),
          QString("1,2024-05-02,date;2,2024-02-29,date,t;3,1999-12-31,date,f;4,date"));
      QCOMPARE(Scalar(link, "SELECT string_agg(\"VREDNOST\"::text, ';' ORDER BY rowid) FROM \"PISMA\""),
               QString("0.1;123456789.125;5e-324"));
    }
  }

  // Refused with one line on standard error, exit code 1, and nothing written anywhere.
  void refusalsWriteNothing_data() {
    QTest::addColumn<QString>("source"); // how the source differs from the folder store
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("said");
    // clang-format off
    QTest::newRow("a server holding rows")         << "folder"              << "server holding rows"  << "table \"VRECE\" of ";
    QTest::newRow("a folder holding rows")         << "folder"              << "folder holding rows"  << "PISMA.DB holds rows; nothing was copied";
    QTest::newRow("a half-made folder")            << "folder"              << "folder without bags"  << "exists without";
    QTest::newRow("a missing source")              << "missing"             << "new server"           << "is not a folder";
    QTest::newRow("a source without bag counts")   << "no bag counts"       << "new server"           << "VRECE.DB does not exist";
    QTest::newRow("a foreign table lacking a field") << "lacking a field"   << "new server"           << "table PISMA has no field VRSTAR";
    QTest::newRow("a date that is none")           << "bad date"            << "new server"           << "PISMA, row 2: \"DATUM\" holds 'abc', which is not a date";
    QTest::newRow("a date that is none, to a new folder") << "bad date"     << "new folder"           << "which is not a date";
    QTest::newRow("text in a number field")        << "text in a number"    << "new server"           << "\"PRPOSTA\" holds 'x', which is not a number";
    QTest::newRow("a text too long for the server") << "long text"          << "new server"           << "\"PRIMALAC\" holds a text longer than its 30 characters";
    QTest::newRow("a server without tables")       << "empty server"        << "new folder"           << "table \"PISMA\" does not exist in schema";
    QTest::newRow("a wrong password")              << "folder"              << "wrong password"       << "password authentication failed for user \"postdesk_pw\"";
    // clang-format on
  }
  void refusalsWriteNothing() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, said);
    if ((source + target).contains("server") || target == "wrong password") SKIP_WITHOUT_TEST_SERVER();
    QTemporaryDir dir;
    QString from = dir.filePath("source");
    MakeFolderStore(from);
    const QString items = QDir(from).filePath("PISMA.DB");
    ServerSchema* sourceSchema = nullptr;
    std::unique_ptr<ServerSchema> schemaA, schemaB;
    if (source == "missing") from = dir.filePath("nowhere");
    if (source == "no bag counts") QVERIFY(QFile::remove(QDir(from).filePath("VRECE.DB")));
    if (source == "lacking a field") {
      QVERIFY(QFile::remove(items));
      Exec(items, "CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(50), VRSTA VARCHAR(50)); INSERT INTO PISMA "
                  "VALUES ('A', 'B')");
    }
    if (source == "bad date") Exec(items, "UPDATE PISMA SET DATUM = 'abc' WHERE VRSTA = '4-PE'");
    if (source == "text in a number") Exec(items, "UPDATE PISMA SET PRPOSTA = 'x' WHERE VRSTA = '4-PE'");
    if (source == "long text")
      Exec(items, "UPDATE PISMA SET PRIMALAC = printf('%.31c', 'A') WHERE VRSTA = '4-PE'");
    if (source == "empty server") {
      schemaA = std::make_unique<ServerSchema>();
      sourceSchema = schemaA.get();
      from = sourceSchema->ConnectionString();
    }
    QString to = dir.filePath("target");
    ServerSchema* targetSchema = nullptr;
    if (target.contains("server") || target == "wrong password") {
      schemaB = std::make_unique<ServerSchema>();
      targetSchema = schemaB.get();
      to = targetSchema->ConnectionString();
    }
    if (target == "server holding rows") {
      QCOMPARE(CreateServerTables(targetSchema->Admin()), QString());
      QVERIFY(targetSchema->Admin().RunScript("INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (1)").Ok());
    }
    if (target == "folder holding rows") MakeFolderStore(to);
    if (target == "folder without bags") {
      MakeFolderStore(to);
      QVERIFY(QFile::remove(QDir(to).filePath("VRECE.DB")));
      Exec(QDir(to).filePath("PISMA.DB"), "DELETE FROM PISMA");
    }
    if (target == "wrong password") to += " user=postdesk_pw password=wrong-Pw-31";
    const QStringList folderBefore = QDir(dir.filePath("target")).entryList(QDir::Files);
    const QStringList contentsBefore = FolderContents(dir.filePath("target"));
    const QString tablesBefore = targetSchema ? TablesOf(*targetSchema) : QString();

    const Outcome copied = Run(COPY_TOOL, {from, to});
    QCOMPARE(copied.code, 1);
    QVERIFY2(copied.errors.startsWith("postdesk-copy: ") && copied.errors.count('\n') == 1,
             qPrintable(copied.errors));
    QVERIFY2(copied.errors.contains(said), qPrintable(copied.errors));
    QVERIFY2(!copied.errors.contains("wrong-Pw-31"), qPrintable(copied.errors));

    QCOMPARE(QDir(dir.filePath("target")).entryList(QDir::Files), folderBefore);
    QCOMPARE(FolderContents(dir.filePath("target")), contentsBefore);
    if (target == "new folder") QVERIFY(!QFileInfo::exists(dir.filePath("target")));
    if (targetSchema) {
      QCOMPARE(TablesOf(*targetSchema), tablesBefore);
      if (target == "server holding rows")
        QCOMPARE(Scalar(targetSchema->Admin(), "SELECT count(*) FROM \"PISMA\""), QString("0"));
    }
    if (sourceSchema) QCOMPARE(TablesOf(*sourceSchema), QString());
  }

  // A desk goes on registering items in the folder while it is copied: the copy holds the items
  // of one moment, the first ones in their order without a gap, with their counts.
  void aFolderIsCopiedConsistentlyWhileADeskWrites() {
    SKIP_WITHOUT_TEST_SERVER();
    QTemporaryDir dir;
    QCOMPARE(CreateEmptyStore(dir.path()), QString());
    const QString items = dir.filePath("PISMA.DB");
    Exec(items, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA) SELECT i, '1-VV', '2024-05-02', "
                "24680 FROM n");
    std::atomic<bool> stop = false;
    std::atomic<int> written = 0, failed = 0;
    std::thread desk([&] {
      sqlite3* db = nullptr;
      sqlite3_open(QFile::encodeName(items).constData(), &db);
      sqlite3_busy_timeout(db, 5000);
      sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
      for (int n = 50001; !stop; ++n) {
        const QByteArray sql =
            QStringLiteral("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC) VALUES ('%1', "
                           "'3-RR', 'ANA')")
                .arg(n)
                .toUtf8();
        (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK ? written : failed)++;
      }
      sqlite3_close(db);
    });
    while (written < 20)
      QThread::msleep(1);
    ServerSchema schema;
    const int before = written;
    const Outcome copied = Run(COPY_TOOL, {dir.path(), schema.ConnectionString()});
    const int during = written - before;
    stop = true;
    desk.join();
    QVERIFY2(copied.code == 0, qPrintable(copied.errors));
    QCOMPARE(failed.load(), 0);
    QVERIFY2(during > 0, "the desk wrote while the folder was copied");
    ServerLink& link = schema.Admin();
    const int rows = Scalar(link, "SELECT count(*) FROM \"PISMA\"").toInt();
    QVERIFY2(rows >= 50000 + before && rows <= 50000 + before + during, qPrintable(QString::number(rows)));
    QCOMPARE(Scalar(link, "SELECT count(*) FROM \"PISMA\" WHERE \"BROJPOSILJKE\"::int <> rowid"),
             QString("0"));
    QCOMPARE(CountsDisagreement(link), QStringList());
  }
};

QTEST_GUILESS_MAIN(Test_copy)
#include "Test_copy.moc"
