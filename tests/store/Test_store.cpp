/*
 * Checks the store that CreateEmptyStore writes as two SQLite files, PISMA.DB and VRECE.DB. The
 * file tests work in a temporary folder of their own and read the result back through the SQLite
 * library, not through the store's code: StoredColumns for a table's fields, SchemaEntries for
 * what the schema holds. The expected lists come from the data slots and are compared exactly,
 * order included. Two further tests need no file and fix the kind codes and the rule that tells
 * outgoing from incoming items. The last makes sure that creation leaves an existing file alone.
 */
#include "store/CreateTables.h"
#include "store/ItemState.h"
#include "store/KindCodes.h"
#include "store/Layout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

// "name TYPE" of every column, as the table file declares it.
QStringList StoredColumns(const QString& path, const QString& table) {
  QStringList columns;
  sqlite3* db = nullptr;
  // Opened read-only and without SQLITE_OPEN_CREATE, so reading cannot change the file or bring a
  // missing one into being.
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // table_info gives one row for each field in declared order, with the name in column 1 and the
  // type in column 2. The type is the text of the declaration, so VARCHAR(50) comes back with its
  // width although SQLite does not enforce it.
  sqlite3_prepare_v2(db, QStringLiteral("PRAGMA table_info(\"%1\")").arg(table).toUtf8().constData(), -1,
                     &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    columns << QStringLiteral("%1 %2").arg(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                           reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)));
  // The statement goes first, since sqlite3_close refuses a connection that still has one open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return columns;
}

// "type name" of every entry of the file's schema but SQLite's own, sorted.
QStringList SchemaEntries(const QString& path) {
  QStringList entries;
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  // Sorting by the joined text puts indexes first, then tables, then triggers, which is the order
  // the expected lists have to follow.
  sqlite3_prepare_v2(
      db, "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY 1", -1,
      &stmt, nullptr);
  while (sqlite3_step(stmt) == SQLITE_ROW)
    entries << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return entries;
}

} // namespace

class Test_store : public QObject {
  Q_OBJECT

private slots:
  void layouts_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("items: eleven fields in the forms' order")
        << "PISMA.DB" << QStringList{"BROJPOSILJKE VARCHAR(50)", "VRSTA VARCHAR(50)",
                                     "VRSTAR VARCHAR(30)",       "DATUM DATE",
                                     "PRPOSTA DOUBLE",           "PRIMALAC VARCHAR(30)",
                                     "VREDNOST DOUBLE",          "OTKUPNINA DOUBLE",
                                     "ZADUZENJE DOUBLE",         "VAN VRECE VARCHAR(30)",
                                     "REDNIBROJ VARCHAR(30)"};
    QTest::newRow("bag counts: five whole numbers")
        << "VRECE.DB"
        << QStringList{"VVRECE INTEGER", "ZVRECE INTEGER", "MALOZVRECE INTEGER", "PE PAKETI INTEGER",
                       "PE VRECE INTEGER"};
  }
  void layouts() {
    QFETCH(QString, file);
    QFETCH(QStringList, columns);
    QTemporaryDir dir;
    QCOMPARE(CreateEmptyStore(dir.path()), QString());
    // The table bears its file's name without the ending, so completeBaseName turns PISMA.DB into
    // PISMA.
    QCOMPARE(StoredColumns(dir.filePath(file), QFileInfo(file).completeBaseName()), columns);
  }

  // Beside its table a new item file holds the indexes of the desk's lists, the counts it keeps
  // of its rows with their three triggers, the marks of its history with their trigger, and the
  // items' events with their cause, their host and their three triggers; the bag-count file holds
  // its table and its marks.
  void schema_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("items") << "PISMA.DB"
                           << QStringList{"index PISMA BROJPOSILJKE",
                                          "index PISMA PRIMALAC",
                                          "index PISMA VRSTA",
                                          "table ITEM EVENT CAUSE",
                                          "table ITEM EVENT HOST",
                                          "table ITEM EVENTS",
                                          "table PISMA",
                                          "table PISMA COUNTS",
                                          "table PISMA MARKS",
                                          "trigger ITEM EVENTS DELETE",
                                          "trigger ITEM EVENTS INSERT",
                                          "trigger ITEM EVENTS UPDATE",
                                          "trigger PISMA COUNTS DELETE",
                                          "trigger PISMA COUNTS INSERT",
                                          "trigger PISMA COUNTS UPDATE",
                                          "trigger PISMA MARKS"};
    QTest::newRow("bag counts") << "VRECE.DB"
                                << QStringList{"table VRECE", "table VRECE MARKS", "trigger VRECE MARKS"};
  }
  void schema() {
    QFETCH(QString, file);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    QCOMPARE(CreateEmptyStore(dir.path()), QString());
    QCOMPARE(SchemaEntries(dir.filePath(file)), entries);
  }

  void kindCodesInChooserOrder() {
    QStringList codes, names;
    for (const KindCode& kind : KindCodes()) {
      codes << kind.code;
      names << kind.name;
    }
    QCOMPARE(codes, (QStringList{"1-VV", "2-CC", "3-RR", "4-PE", "5-R UPS"}));
    QCOMPARE(names, (QStringList{"VREDNOSNA PISMA", "PAKETI", "R INO", "POST EKSPRES", "R UPS"}));
    QCOMPARE(KindName("4-PE"), QString("POST EKSPRES"));
    QVERIFY(!IsKindCode("0"));
    // Differs from "1-VV" only in case, so the lookup must not ignore case.
    QVERIFY(!IsKindCode("1-vv"));
  }

  void itemState() {
    QVERIFY(IsOutgoing(QString()));
    QVERIFY(IsOutgoing(""));
    // "0" and a single blank are incoming, so the value must not be trimmed or read as a number
    // before the test for emptiness.
    QVERIFY(IsIncoming("0"));
    QVERIFY(IsIncoming(" "));
  }

  void creationRefusesAnExistingFile() {
    QTemporaryDir dir;
    // VRECE.DB is in the way while PISMA.DB could still be created, so a creation that took the
    // files one by one, without looking ahead or clearing up, would leave a lone PISMA.DB.
    QFile existing(dir.filePath("VRECE.DB"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    const QString error = CreateEmptyStore(dir.path());
    QVERIFY(error.contains("VRECE.DB"));
    QVERIFY2(!QFile::exists(dir.filePath("PISMA.DB")), "neither table is created");
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
    // CreateTableFile refuses by itself as well, and like CreateEmptyStore it reports a problem as
    // a text that is not empty.
    QVERIFY(!CreateTableFile(dir.filePath("VRECE.DB"), VreceLayout()).isEmpty());
  }
};

QTEST_GUILESS_MAIN(Test_store)
#include "Test_store.moc"
