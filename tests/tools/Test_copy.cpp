// postdesk-copy and postdesk-init on a server, as a user runs them: copies between folders and
// servers that keep every value and the row order, refusals that write nothing, a copy of a
// folder that a desk is writing to meanwhile, the days a server keeps and their restoring, the
// rights given to a counter and a supervisor, and the desk's check of its settings.
#include "store/CreateTables.h"
#include "store/ServerArchive.h"
#include "store/ServerLink.h"
#include "store/ServerSetup.h"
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
#include <optional>
#include <sqlite3.h>
#include <thread>

namespace {

// Runs the copy, init and desk programs as child processes and judges them from outside, by exit
// code, by what they print and by what the stores hold afterwards. Folder stores are filled and
// read back through raw SQLite, server stores through the ServerLink of a ServerSchema. A test
// builds its stores in a temporary folder or a schema of its own, starts a program on them and
// compares the contents before and after, or source and target. Tests that need a server skip
// themselves when none is configured.
struct Outcome {
  // A program that crashed reports -1, which matches none of the codes the tests expect (0, 1 and
  // 2).
  int code = -1;
  QString errors;
  QString printed;
};

// Runs the program with the test's environment, `store` as POSTDESK_DATABASE when given.
Outcome Run(const QString& program, const QStringList& arguments, const std::optional<QString>& store = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without `store` the variable is left as the test itself inherited it, so a call that counts on
  // no server being named needs it unset there too.
  if (store) environment.insert("POSTDESK_DATABASE", *store);
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  // Waits up to two minutes, since a copy of tens of thousands of rows runs through here. The call
  // blocks the calling thread only, so a writer thread goes on meanwhile.
  process.waitForFinished(120000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          QString::fromLocal8Bit(process.readAllStandardError()),
          QString::fromLocal8Bit(process.readAllStandardOutput())};
}

// Runs one or more statements separated by semicolons. sqlite3_open creates a missing file, which
// the refusal test uses to build a table of its own. A failing statement ends the whole test
// program through qFatal, not just the current test.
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
  // The flags leave out SQLITE_OPEN_CREATE, so looking at a store that does not exist does not
  // make its file. The refusal test depends on this when it checks that no target appeared.
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
  // When the open or the prepare failed, `stmt` is null and the step does not return SQLITE_ROW,
  // so a missing file or table gives an empty list.
  while (sqlite3_step(stmt) == SQLITE_ROW)
    rows << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// concat_ws drops NULL arguments, but quote() turns NULL into the text NULL, so the columns keep
// their places and NULL stays apart from an empty text: the first two rows of MakeFolderStore end
// their third column as NULL and as ''. The row ids order the rows without being printed, so two
// stores match even when one has a gap in its ids.
const char kItems[] = "SELECT concat_ws('|', quote(BROJPOSILJKE), quote(VRSTA), quote(VRSTAR), quote(DATUM), "
                      "quote(PRPOSTA), quote(PRIMALAC), quote(VREDNOST), quote(OTKUPNINA), quote(ZADUZENJE), "
                      "quote(\"VAN VRECE\"), quote(REDNIBROJ)) FROM PISMA ORDER BY rowid";
const char kBags[] =
    "SELECT concat_ws('|', quote(VVRECE), quote(ZVRECE), quote(MALOZVRECE), quote(\"PE PAKETI\"), "
    "quote(\"PE VRECE\")) FROM VRECE ORDER BY rowid";
// Rows with N = 0 are left out, so a group whose items were deleted compares equal to one that
// never existed. Sorting by the joined text makes the order in which the counts were first written
// irrelevant.
const char kCounts[] = "SELECT concat_ws('|', VRSTA, \"VAN VRECE\", BROJPOSILJKE, PRIMALAC, PRPOSTA, N) FROM "
                       "\"PISMA COUNTS\" WHERE N <> 0 ORDER BY 1";

// Everything a folder store holds, for comparing two of them.
QStringList FolderContents(const QString& dir) {
  // The "--" entries keep a row of one table from passing for a row of the next. A folder that
  // does not exist gives only these two entries, the same as an empty store, so a caller that must
  // tell them apart has to look at the files as well.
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
  // The third of five inserts is deleted at the end, which leaves the gap in the row ids. The
  // numbers sit at the edges of a double: 5e-324 is the smallest positive one, 1e308 is near the
  // largest, 0.1 and 1.0 / 3 have no exact binary form, and -0.0 differs from 0.0 only in its
  // sign. Tab, backslash and newline in the fourth row are what COPY must escape. The server
  // checks below quote these rows, so a change here changes them too.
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
  // Covers the largest 32-bit integer, a negative number, a row of NULLs only, and both a zero and
  // a NULL in the same row.
  Exec(QDir(dir).filePath("VRECE.DB"), "INSERT INTO VRECE VALUES (2, 3, 0, NULL, 1); "
                                       "INSERT INTO VRECE VALUES (NULL, NULL, NULL, NULL, NULL); "
                                       "INSERT INTO VRECE VALUES (2147483647, -1, 5, 6, 7);");
}

// A failed query returns the server's error text in place of a value, so the comparison that
// follows fails and shows the reason.
QString Scalar(ServerLink& link, const QString& sql) {
  const ServerResult result = link.Run(sql);
  return result.Ok() ? result.Text(0, 0) : result.Error();
}

// Lists ordinary tables only, since relkind 'r' leaves out indexes, sequences and views.
// string_agg over no rows is NULL, and coalesce turns that into an empty text, so a schema without
// tables compares equal to QString().
QString TablesOf(ServerSchema& schema) {
  return Scalar(schema.Admin(),
                "SELECT coalesce(string_agg(relname, ',' ORDER BY relname), '') FROM pg_class "
                "WHERE relkind = 'r' AND relnamespace = '" +
                    schema.Name() + "'::regnamespace");
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot named without that ending, which then runs once per row and fetches the columns by name, so
// a column renamed in one must be renamed in the other.
class Test_copy : public QObject {
  Q_OBJECT

private slots:
  void usage() {
    // Code 2 means the number of arguments is wrong, code 1 that the arguments were accepted but
    // the copy failed.
    QCOMPARE(Run(COPY_TOOL, {}).code, 2);
    QCOMPARE(Run(COPY_TOOL, {"a"}).code, 1); // from the server the settings name: none here
    QCOMPARE(Run(COPY_TOOL, {"a", "b", "c"}).code, 2);
  }

  void initCreatesTheTablesOnAServerOnce() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    const Outcome first = Run(INIT_TOOL, {schema.ConnectionString()});
    QVERIFY2(first.code == 0, qPrintable(first.errors));
    QCOMPARE(TablesOf(schema),
             QString("ARCHIVE DAYS,ITEM EVENTS,PISMA,PISMA ARCHIVE,PISMA COUNTS,VRECE,VRECE ARCHIVE"));
    QCOMPARE(CheckServerTables(schema.Admin()), QString());
    // This row is the witness for the second run: init must refuse tables that exist already and
    // leave what they hold, so the count below is still 1.
    QVERIFY(schema.Admin().RunScript("INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (1)").Ok());
    const Outcome second = Run(INIT_TOOL, {schema.ConnectionString()});
    QCOMPARE(second.code, 1);
    QVERIFY2(second.errors.startsWith("postdesk-init: tables \"PISMA\" and \"VRECE\" exist already"),
             qPrintable(second.errors));
    QCOMPARE(Scalar(schema.Admin(), "SELECT count(*) FROM \"VRECE\""), QString("1"));
    // A host that starts with a slash names a directory of Unix sockets, so the connection fails
    // at once without a network. Both secrets begin with the same text, and one search of the
    // message covers the two.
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
    // The schemas stay alive past the loop because their contents are checked after the last copy.
    // Held by pointer, they keep their addresses while the vector grows.
    std::vector<std::unique_ptr<ServerSchema>> schemas;
    QString from = first;
    // The target of one step is the source of the next. For the route server, folder, step 0
    // copies "first" into a new schema and step 1 copies that schema into the folder "1". A value
    // lost on the way therefore shows up in the last store.
    for (int step = 0; step < route.size(); ++step) {
      QString to = dir.filePath(QString::number(step));
      if (route[step].endsWith("server")) {
        schemas.push_back(std::make_unique<ServerSchema>());
        to = schemas.back()->ConnectionString();
      }
      if (route[step] == "init folder") QVERIFY(QDir().mkpath(to));
      // For the "init" stops the target already has its tables, but no rows, when the copy starts.
      // The copy has to accept such a store, while it refuses one that holds rows.
      if (route[step].startsWith("init")) QCOMPARE(Run(INIT_TOOL, {to}).code, 0);
      const Outcome copied = Run(COPY_TOOL, {from, to});
      QVERIFY2(copied.code == 0, qPrintable(copied.errors));
      QCOMPARE(copied.errors, QString());
      from = to;
    }
    // Holds only because every route ends in a folder: `from` is then a path and not a connection
    // string.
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
      // string_agg skips NULL, so four items give three numbers. In the query above concat_ws
      // drops NULLs as well: row 1 has no VRSTAR and ends at its type, row 2 holds an empty one
      // and gives t, row 3 holds 'ARS' and gives f, and row 4 lacks the date too. The ids run from
      // 1 to 4 although the folder's had a gap.
      QCOMPARE(Scalar(link, "SELECT string_agg(\"VREDNOST\"::text, ';' ORDER BY rowid) FROM \"PISMA\""),
               QString("0.1;123456789.125;5e-324"));
    }
  }

  // Refused with one line on standard error, exit code 1, and nothing written anywhere.
  void refusalsWriteNothing_data() {
    // The words in `source` and `target` are compared literally in the test below, and one that
    // contains "server" makes the row need a test server. A new word does nothing until a branch
    // there handles it.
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
    // Row 2 is the item of kind '4-PE', the second one MakeFolderStore inserts; the statements
    // that spoil a value pick it by that kind.
    QTest::newRow("a date that is none")           << "bad date"            << "new server"           << "PISMA, row 2: \"DATUM\" holds 'abc', which is not a date";
    QTest::newRow("a date that is none, to a new folder") << "bad date"     << "new folder"           << "which is not a date";
    QTest::newRow("text in a number field")        << "text in a number"    << "new server"           << "\"PRPOSTA\" holds 'x', which is not a number";
    QTest::newRow("a text too long for the server") << "long text"          << "new server"           << "\"PRIMALAC\" holds a text longer than its 30 characters";
    QTest::newRow("a text with a NUL")           << "NUL in a text"       << "new server"           << "\"PRIMALAC\" holds a text with a NUL character";
    // A value that is refused on the way to a server is refused on the way to a folder too, though
    // SQLite itself could store it.
    QTest::newRow("a text with a NUL, to a folder") << "NUL in a text"     << "new folder"           << "\"PRIMALAC\" holds a text with a NUL character";
    QTest::newRow("a server without tables")       << "empty server"        << "new folder"           << "table \"PISMA\" does not exist in schema";
    QTest::newRow("a wrong password")              << "folder"              << "wrong password"       << "password authentication failed for user \"postdesk_pw\"";
    // clang-format on
  }
  void refusalsWriteNothing() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(QString, said);
    // "wrong password" does not contain "server" but connects to one, so it is named separately.
    if ((source + target).contains("server") || target == "wrong password") SKIP_WITHOUT_TEST_SERVER();
    QTemporaryDir dir;
    QString from = dir.filePath("source");
    MakeFolderStore(from);
    const QString items = QDir(from).filePath("PISMA.DB");
    // Points into `schemaA` without owning it, and stays null unless the source is a server;
    // `targetSchema` does the same for `schemaB`. The checks at the end use the pointers to tell
    // whether there is a schema to look at.
    ServerSchema* sourceSchema = nullptr;
    std::unique_ptr<ServerSchema> schemaA, schemaB;
    if (source == "missing") from = dir.filePath("nowhere");
    if (source == "no bag counts") QVERIFY(QFile::remove(QDir(from).filePath("VRECE.DB")));
    if (source == "lacking a field") {
      // The file has to go first: Exec then creates it again with only two of the fields, so the
      // missing VRSTAR is noticed although the table has the right name.
      QVERIFY(QFile::remove(items));
      Exec(items, "CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(50), VRSTA VARCHAR(50)); INSERT INTO PISMA "
                  "VALUES ('A', 'B')");
    }
    // SQLite does not enforce declared column types, so a text such as 'abc' or 'x' can sit in a
    // date or number column. A server column would reject it, and the tool has to find it and name
    // the row.
    if (source == "bad date") Exec(items, "UPDATE PISMA SET DATUM = 'abc' WHERE VRSTA = '4-PE'");
    if (source == "text in a number") Exec(items, "UPDATE PISMA SET PRPOSTA = 'x' WHERE VRSTA = '4-PE'");
    if (source == "NUL in a text")
      Exec(items, "UPDATE PISMA SET PRIMALAC = 'A' || char(0) || 'B' WHERE VRSTA = '4-PE'");
    // With a precision, SQLite's printf repeats the character, here to 31 letters: one more than
    // the 30 the server column takes.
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
      // Only VRECE gets a row and PISMA stays empty. The tool must look at both tables before it
      // writes either, which the count of 0 in PISMA checks after the run.
      QVERIFY(targetSchema->Admin().RunScript("INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (1)").Ok());
    }
    if (target == "folder holding rows") MakeFolderStore(to);
    if (target == "folder without bags") {
      MakeFolderStore(to);
      // The items are emptied as well as the bag counts removed, so the refusal can only come from
      // the missing file and not from rows in the target.
      QVERIFY(QFile::remove(QDir(to).filePath("VRECE.DB")));
      Exec(QDir(to).filePath("PISMA.DB"), "DELETE FROM PISMA");
    }
    // In a libpq connection string a later keyword replaces an earlier one of the same name, so
    // these two win over whatever the string holds already.
    if (target == "wrong password") to += " user=postdesk_pw password=wrong-Pw-31";
    // Taken before the run and compared after it. For a server target this folder does not exist,
    // and the lists must stay empty, which also catches a tool that writes a stray folder.
    const QStringList folderBefore = QDir(dir.filePath("target")).entryList(QDir::Files);
    const QStringList contentsBefore = FolderContents(dir.filePath("target"));
    const QString tablesBefore = targetSchema ? TablesOf(*targetSchema) : QString();

    Outcome copied = Run(COPY_TOOL, {from, to});
    QCOMPARE(copied.code, 1);
    // A password on the command line is warned of first (aPasswordOnTheCommandLineIsWarnedOf).
    if (target == "wrong password") copied.errors = copied.errors.section('\n', 1);
    // Exactly one newline, with the tool's name at the start, means one complete line and nothing
    // after it.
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
    // The numbers run from 1 to 50000 in insertion order, so an item's number equals its row id.
    // The check at the end of the test rests on this, and the many rows give the copy time to
    // overlap with the writer.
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
      // Goes on from 50001 to keep number and row id equal. A failed insert would still use up a
      // number and leave a gap, which is why `failed` must be 0 before the ids mean anything.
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
    // Copying starts only once the writer has committed 20 items, so it is known to be running.
    while (written < 20)
      QThread::msleep(1);
    ServerSchema schema;
    const int before = written;
    const Outcome copied = Run(COPY_TOOL, {dir.path(), schema.ConnectionString()});
    const int during = written - before;
    stop = true;
    desk.join();
    // The outcome is checked only after the join. A failing QVERIFY returns from the function, and
    // destroying a thread that is still joinable would end the whole program.
    QVERIFY2(copied.code == 0, qPrintable(copied.errors));
    QCOMPARE(failed.load(), 0);
    QVERIFY2(during > 0, "the desk wrote while the folder was copied");
    ServerLink& link = schema.Admin();
    const int rows = Scalar(link, "SELECT count(*) FROM \"PISMA\"").toInt();
    // With 25 items written before the copy and 300 during it, the copy must hold between 50025
    // and 50325 rows: everything committed before it began, and nothing beyond what was written by
    // its end.
    QVERIFY2(rows >= 50000 + before && rows <= 50000 + before + during, qPrintable(QString::number(rows)));
    // The server hands out ids in the order the rows arrive. One item skipped or out of place
    // would shift an id away from its number.
    QCOMPARE(Scalar(link, "SELECT count(*) FROM \"PISMA\" WHERE \"BROJPOSILJKE\"::int <> rowid"),
             QString("0"));
    QCOMPARE(CountsDisagreement(link), QStringList());
  }

  // The tables go into the schema the search path names, made when missing; a store made before the
  // day's copies were kept on the server gets their tables from postdesk-init, and only then is
  // refused as existing.
  void initMakesTheSearchPathsSchemaAndCompletesAnOlderStore() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    // This schema does not exist yet, and the connection names it only in its search path, so init
    // has to create it.
    const QString office = schema.Name() + "_office";
    const QString connection =
        qEnvironmentVariable("POSTDESK_TEST_SERVER") + QString(" options='-c search_path=%1'").arg(office);
    const Outcome made = Run(INIT_TOOL, {connection});
    QVERIFY2(made.code == 0, qPrintable(made.errors));
    ServerLink link(connection);
    // current_schema() gives the first schema of the search path that exists, so this name proves
    // that init made it.
    QCOMPARE(Scalar(link, "SELECT current_schema()"), office);
    QCOMPARE(CheckServerTables(link), QString());
    // Without these three tables the store looks like one made before days were kept. The next run
    // must add them and succeed, and the one after that finds the store complete and is refused.
    QVERIFY(link.RunScript("DROP TABLE \"PISMA ARCHIVE\", \"VRECE ARCHIVE\", \"ARCHIVE DAYS\"").Ok());
    const Outcome completed = Run(INIT_TOOL, {connection});
    QVERIFY2(completed.code == 0, qPrintable(completed.errors));
    QVERIFY(ServerHasArchive(link));
    QCOMPARE(Run(INIT_TOOL, {connection}).code, 1);
    // The schema was made by init under a name of its own, so it is dropped here by hand together
    // with its tables.
    QVERIFY(schema.Admin().RunScript("DROP SCHEMA " + office + " CASCADE").Ok());
  }

  // --days lists what the server's end of day kept, and --restore-day puts that day's rows back with
  // their row ids, whatever the tables hold meanwhile; an unknown moment restores nothing.
  void aDayKeptOnTheServerIsListedAndRestored() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    ServerLink& admin = schema.Admin();
    QCOMPARE(CreateServerTables(admin), QString());
    QVERIFY(admin
                .RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\", \"VRSTA\") VALUES ('A', '1-VV'), "
                           "('B', '3-RR'), ('C', '2-CC'); INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (4)")
                .Ok());
    {
      // Keeping the day and deleting its rows commit together, so a failure in between cannot lose
      // items that were not kept. The inner block ends the transaction before the next statement
      // uses the same link.
      ServerTransaction day(admin);
      QCOMPARE(ArchiveServerDay(admin, 90), QString());
      QVERIFY(
          admin.RunScript("DELETE FROM \"PISMA\" WHERE \"BROJPOSILJKE\" <> 'B'; DELETE FROM \"VRECE\"").Ok());
      QVERIFY(day.Commit().Ok());
    }
    // Takes id 4 while ids 1 and 3 are free, so the restored rows have to fit in beside it.
    QVERIFY(admin.RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ('NEW')").Ok());
    const Outcome listed = Run(COPY_TOOL, {"--days"}, schema.ConnectionString());
    QVERIFY2(listed.code == 0, qPrintable(listed.errors));
    const QStringList lines = listed.printed.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].endsWith("\t3 items\t1 bag counts"), qPrintable(lines[0]));
    // The moment is passed back exactly as the tool printed it, so the listing and --restore-day
    // must agree on one notation.
    const QString closed = lines[0].section('\t', 0, 0);

    const Outcome unknown =
        Run(COPY_TOOL, {"--restore-day", "2001-01-01 00:00:00+00", schema.ConnectionString()});
    QCOMPARE(unknown.code, 1);
    QVERIFY2(unknown.errors.contains("no day closed at 2001-01-01 00:00:00+00 is kept"),
             qPrintable(unknown.errors));
    const Outcome restored = Run(COPY_TOOL, {"--restore-day", closed}, schema.ConnectionString());
    QVERIFY2(restored.code == 0, qPrintable(restored.errors));
    // Three items were kept but two come back: B was never deleted and is still in the table. A
    // and C return under ids 1 and 3, which gives the order A,B,C,NEW below.
    QVERIFY2(restored.printed.startsWith("2 items and 1 bag counts of the day closed at " + closed),
             qPrintable(restored.printed));
    QCOMPARE(Scalar(admin, "SELECT string_agg(\"BROJPOSILJKE\", ',' ORDER BY rowid) FROM \"PISMA\""),
             QString("A,B,C,NEW"));
    QCOMPARE(Scalar(admin, "SELECT count(*) FROM \"VRECE\""), QString("1"));
    QCOMPARE(CountsDisagreement(admin), QStringList());
  }

  // The rights postdesk-init --grant gives: a counter registers, corrects, deletes and closes the day
  // with its copy; a supervisor reads everything and writes nothing, even after having been a counter;
  // both read the item events, which neither writes but through the items.
  void grantGivesACounterOrASupervisorItsRights_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("rights");
    QTest::newRow("a counter") << false << "counter";
    QTest::newRow("a supervisor, once a counter") << true << "read-only";
  }
  void grantGivesACounterOrASupervisorItsRights() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(bool, readOnly);
    QFETCH(QString, rights);
    ServerSchema schema;
    QCOMPARE(CreateServerTables(schema.Admin()), QString());
    const QString role = schema.Role("desk");
    ServerLink before(schema.ConnectionStringAs(role));
    QStringList missing;
    QCOMPARE(ServerRoleRights(before, missing), QString());
    QVERIFY(missing.contains("SELECT on \"PISMA\""));
    QCOMPARE(Run(INIT_TOOL, {"--grant", role, schema.ConnectionString()}).code, 0);
    // The role already has a counter's rights here, so the read-only grant must also take away
    // what the first one gave; otherwise the insert below would succeed.
    if (readOnly) {
      const Outcome granted = Run(INIT_TOOL, {"--grant", "--read-only", role, schema.ConnectionString()});
      QVERIFY2(granted.code == 0, qPrintable(granted.errors));
    }
    ServerLink desk(schema.ConnectionStringAs(role));
    QCOMPARE(ServerRoleRights(desk, missing), rights);
    const ServerResult registered = desk.Run(
        "INSERT INTO \"PISMA\" (\"BROJPOSILJKE\", \"VRSTA\") VALUES ('RR1RS', '3-RR') RETURNING rowid");
    QCOMPARE(registered.Ok(), !readOnly);
    // 42501 is the SQLSTATE for insufficient privilege, so the insert failed for want of rights
    // and not for another reason.
    if (readOnly) QCOMPARE(registered.SqlState(), QString("42501"));
    // One statement over five tables needs the right to read each of them. The result may well be
    // empty; only its success counts.
    QVERIFY(
        desk.Run("SELECT * FROM \"PISMA\", \"VRECE\", \"PISMA COUNTS\", \"PISMA ARCHIVE\", \"ITEM EVENTS\"")
            .Ok());
    // The events are written by the items' triggers alone, in the writer's name.
    QCOMPARE(desk.Run("INSERT INTO \"ITEM EVENTS\" VALUES (99, 'RR1RS', '3-RR', 'delivered', 'EMI', '24680', "
                      "'2027-01-02T19:07:03+01:00', 'desk', NULL, NULL)")
                 .SqlState(),
             QString("42501"));
    QCOMPARE(desk.Run("DELETE FROM \"ITEM EVENTS\"").SqlState(), QString("42501"));
    if (!readOnly)
      QCOMPARE(Scalar(desk, "SELECT \"COUNTER\" FROM \"ITEM EVENTS\" WHERE \"ITEM\" = 'RR1RS'"), role);
    ServerTransaction day(desk);
    // An empty text means success, so a counter must get one and a supervisor an error. For the
    // supervisor the transaction is then left uncommitted.
    QCOMPARE(ArchiveServerDay(desk, 1).isEmpty(), !readOnly);
    if (!readOnly) {
      QVERIFY(desk.RunScript("UPDATE \"PISMA\" SET \"PRIMALAC\" = 'ANA'; DELETE FROM \"PISMA\"").Ok());
      QVERIFY(day.Commit().Ok());
      QCOMPARE(Scalar(schema.Admin(), "SELECT items FROM \"ARCHIVE DAYS\""), QString("1"));
    }
  }

  // The desk's --check says what the settings name and exits 0 only where a desk can work.
  void checkTellsWhetherTheSettingsWork_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("said");
    // clang-format off
    QTest::newRow("a folder with tables")      << "folder"        << 0 << "rights: read and write";
    QTest::newRow("a folder without tables")   << "empty folder"  << 1 << "tables: PISMA.DB is missing";
    QTest::newRow("a counter on the server")   << "counter"       << 0 << "rights: a counter's";
    QTest::newRow("a server keeping events")   << "counter"       << 0 << "events: \"ITEM EVENTS\" is written with every change of the items";
    QTest::newRow("a server without events")   << "no events"     << 0 << "events: the items' events are not kept; postdesk-init on the server adds them";
    QTest::newRow("a supervisor on the server") << "supervisor"   << 0 << "rights: read only";
    // The check names the missing right on the schema first; the role in the next row has that one
    // and is told about the tables instead.
    QTest::newRow("a role without rights")     << "no rights"     << 1 << "rights: missing USAGE on schema";
    QTest::newRow("a role that may only use the schema") << "usage only" << 1 << "rights: missing SELECT on \"PISMA\"";
    QTest::newRow("a server without tables")   << "no tables"     << 1 << "tables: table \"PISMA\" does not exist";
    QTest::newRow("a server out of reach")     << "out of reach"  << 1 << "connection: cannot connect";
    QTest::newRow("a misspelt key")            << "misspelt"      << 1 << "invalid connection option \"pasword\"";
    // clang-format on
  }
  void checkTellsWhetherTheSettingsWork() {
    QFETCH(QString, store);
    QFETCH(int, exit);
    QFETCH(QString, said);
    QTemporaryDir dir;
    // Without a value the desk is to use the folder. The first line it prints is checked against
    // the same variable further down.
    std::optional<QString> server;
    std::unique_ptr<ServerSchema> schema;
    if (store == "folder") QCOMPARE(CreateEmptyStore(dir.path()), QString());
    if (store != "folder" && store != "empty folder") {
      SKIP_WITHOUT_TEST_SERVER();
      schema = std::make_unique<ServerSchema>();
      if (store != "no tables") QCOMPARE(CreateServerTables(schema->Admin()), QString());
      // CASCADE drops the triggers that call the function along with it, so items can still be
      // written but leave no events. The check reports that and still exits 0.
      if (store == "no events")
        QVERIFY(schema->Admin().RunScript("DROP FUNCTION \"ITEM EVENTS\"() CASCADE").Ok());
      server = schema->ConnectionString();
    }
    if (store == "counter" || store == "supervisor" || store == "no rights" || store == "usage only") {
      const QString role = schema->Role("desk");
      if (store == "usage only")
        QVERIFY(schema->Admin()
                    .RunScript(QString("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema->Name(), role))
                    .Ok());
      else if (store != "no rights")
        QCOMPARE(GrantServerRights(schema->Admin(), role, store == "supervisor"), QString());
      // Replaces the connection of the schema's owner, so the desk is judged by the rights of the
      // new role.
      server = schema->ConnectionStringAs(role);
    }
    if (store == "out of reach") server = "host=/nonexistent dbname=x password=s3cr3t-Pw";
    if (store == "misspelt") server = "host=/nonexistent dbname=x pasword=s3cr3t-Pw";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set in every case, so a server named in the test's own environment cannot take the place of
    // the store under test.
    environment.insert("POSTDESK_DATABASE", server.value_or(QString()));
    environment.insert("POSTDESK_DIR", dir.path());
    process.setProcessEnvironment(environment);
    process.start(DESK_PROGRAM, {"--check"});
    QVERIFY(process.waitForFinished(30000));
    const QString printed = QString::fromLocal8Bit(process.readAllStandardOutput());
    QVERIFY2(process.exitCode() == exit, qPrintable(printed));
    QVERIFY2(printed.startsWith(server ? "store: the server " : "store: the folder "), qPrintable(printed));
    QVERIFY2(printed.contains(said), qPrintable(printed));
    QVERIFY2(!printed.contains("s3cr3t"), qPrintable(printed));
  }

  // A password on the command line draws a warning (the process list shows it to every user); the
  // same store named by POSTDESK_DATABASE does not. A misspelt key is named, the password never.
  void aPasswordOnTheCommandLineIsWarnedOf() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    QCOMPARE(CreateServerTables(schema.Admin()), QString());
    QTemporaryDir dir;
    const QString withPassword = schema.ConnectionString() + " password=s3cr3t-Pw";
    const Outcome warned = Run(COPY_TOOL, {withPassword, dir.filePath("a")});
    QVERIFY2(warned.code == 0, qPrintable(warned.errors));
    QVERIFY2(
        warned.errors.startsWith("postdesk-copy: warning: the connection string on the command line holds a "
                                 "password"),
        qPrintable(warned.errors));
    QVERIFY(!warned.errors.contains("s3cr3t"));
    // With a single argument the tool takes that as the target and reads its source from the
    // settings, here the same store with the same password.
    const Outcome quiet = Run(COPY_TOOL, {dir.filePath("b")}, withPassword);
    QVERIFY2(quiet.code == 0 && quiet.errors.isEmpty(), qPrintable(quiet.errors));
    QCOMPARE(FolderContents(dir.filePath("b")), FolderContents(dir.filePath("a")));
    // The URI form hides the password in its user part, and the warning has to come even though
    // the connection then fails.
    QVERIFY(Run(INIT_TOOL, {"postgresql://u:s3cr3t-Pw@/x?host=/nonexistent"}).errors.contains("warning"));
    QCOMPARE(Run(INIT_TOOL, {}, withPassword).errors.contains("warning"), false);

    // libpq accepts both keyword strings and URIs, and the tool must name the wrong key in either
    // without showing the value behind it.
    for (const QString& misspelt : {QString("host=/nonexistent pasword=s3cr3t-Pw"),
                                    QString("postgresql:///x?host=/nonexistent&pasword=s3cr3t-Pw")}) {
      const Outcome refused = Run(INIT_TOOL, {misspelt});
      QCOMPARE(refused.code, 1);
      QVERIFY2(refused.errors.contains("\"pasword\"") && !refused.errors.contains("s3cr3t"),
               qPrintable(refused.errors));
    }
  }
};

// Supplies a main with a QCoreApplication and no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(Test_copy)
#include "Test_copy.moc"
