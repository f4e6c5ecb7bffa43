// Finding a row far into a large filtered view without reading the rows before it, what the
// cursor does from there, and the indexes that make the finding quick.
#include "Fixture.h"
#include "platform/db/TTable.h"

#include <QTest>

namespace {

// 5000 items N1..N5000; every fifth (N5, N10, ...) is incoming, so the view of incoming items
// holds 1000 rows and item N<i> is its row i / 5.
void FiveThousand(const Fixture& store) {
  store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
            "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC) "
            "SELECT 'N' || i, '1-VV', CASE WHEN i % 5 = 0 THEN 'P' || i END FROM n");
}

void OpenIncoming(TTable& table) {
  table.SetTableName("PISMA.DB");
  table.SetFilter("PRIMALAC <> ''");
  table.SetFiltered(true);
  table.Open();
}

QString Number(TTable& table) {
  return table.FieldByName("BROJPOSILJKE")->AsString();
}

QStringList Indexes(const Fixture& store) {
  return store.Sql("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name");
}

} // namespace

class Test_locate : public QObject {
  Q_OBJECT

private slots:
  void aFarRowIsFoundWithoutReadingTheRowsBeforeIt() {
    Fixture store;
    FiveThousand(store);
    TTable table("Table1");
    OpenIncoming(table);
    QVERIFY(table.Locate("PRIMALAC", "P4000"));
    QCOMPARE(Number(table), QString("N4000"));
    QVERIFY2(table.ReadRecordCount() < 100, "the rows before it are not read");
    QCOMPARE(table.RecNo(), 800);
    QCOMPARE(table.RecordCount(), 1000);
    QVERIFY(!table.Locate("BROJPOSILJKE", "N4001")); // an outgoing item
    QCOMPARE(Number(table), QString("N4000"));
  }

  // The rows before a far row are counted from the start, or from the end of the view where the
  // row lies nearer it.
  void aFarRowKnowsItsNumberFromEitherEnd_data() {
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<int>("recNo");
    QTest::newRow("nearer the start") << "P1500" << 300;
    QTest::newRow("nearer the end") << "P4500" << 900;
    QTest::newRow("the last row") << "P5000" << 1000;
  }
  void aFarRowKnowsItsNumberFromEitherEnd() {
    QFETCH(QString, recipient);
    QFETCH(int, recNo);
    Fixture store;
    FiveThousand(store);
    TTable table("Table1");
    OpenIncoming(table);
    QVERIFY(table.Locate("PRIMALAC", recipient));
    QCOMPARE(table.RecNo(), recNo);
    table.Next();
    QCOMPARE(table.RecNo(), std::min(recNo + 1, 1000));
  }

  // After finding a far row (`target`), `operation` leaves `current` current at `recNo`, and the
  // view reads through from the first row to the last as `rows` rows in store order.
  void fromAFarRow_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("rows");
    // clang-format off
    QTest::newRow("next")                   << "N4000" << "next"      << "N4005" << 801  << 1000;
    QTest::newRow("next past a page")       << "N4000" << "next x300" << "N5000" << 1000 << 1000;
    QTest::newRow("prior")                  << "N4000" << "prior"     << "N3995" << 799  << 1000;
    QTest::newRow("delete")                 << "N4000" << "delete"    << "N4005" << 800  << 999;
    QTest::newRow("delete the last row")    << "N5000" << "delete"    << "N4995" << 999  << 999;
    QTest::newRow("send back")              << "N4000" << "send back" << "N4005" << 800  << 999;
    QTest::newRow("send back the last row") << "N5000" << "send back" << "N4995" << 999  << 999;
    QTest::newRow("refresh")                << "N4000" << "refresh"   << "N4000" << 800  << 1000;
    QTest::newRow("a row near the start")   << "N4000" << "find N10"  << "N10"   << 2    << 1000;
    QTest::newRow("the first row")          << "N4000" << "first"     << "N5"    << 1    << 1000;
    QTest::newRow("the last row")           << "N4000" << "last"      << "N5000" << 1000 << 1000;
    // clang-format on
  }
  void fromAFarRow() {
    QFETCH(QString, target);
    QFETCH(QString, operation);
    QFETCH(QString, current);
    QFETCH(int, recNo);
    QFETCH(int, rows);
    Fixture store;
    FiveThousand(store);
    TTable table("Table1");
    OpenIncoming(table);
    QVERIFY(table.Locate("BROJPOSILJKE", target));
    if (operation == "next") table.Next();
    if (operation == "next x300")
      for (int i = 0; i < 300; ++i)
        table.Next();
    if (operation == "prior") table.Prior();
    if (operation == "delete") table.Delete();
    if (operation == "send back") {
      table.Edit();
      table.FieldByName("PRIMALAC")->SetAsString("");
      table.Post();
    }
    if (operation == "refresh") table.Refresh();
    if (operation == "find N10") QVERIFY(table.Locate("BROJPOSILJKE", "N10"));
    if (operation == "first") table.First();
    if (operation == "last") table.Last();
    QCOMPARE(Number(table), current);
    QCOMPARE(table.RecNo(), recNo);
    QStringList seen;
    for (table.First(); !table.Eof(); table.Next())
      seen << Number(table);
    QCOMPARE(seen.size(), rows);
    QCOMPARE(table.RecordCount(), rows);
    QCOMPARE(seen.front(), QString("N5"));
    QCOMPARE(seen.back(), target == "N5000" && rows == 999 ? QString("N4995") : QString("N5000"));
  }

  // Refresh keeps a far current row, or takes the following one when it went meanwhile.
  void refreshFindsTheCurrentRowWhereItWas() {
    Fixture store;
    FiveThousand(store);
    TTable table("Table1");
    OpenIncoming(table);
    QVERIFY(table.Locate("BROJPOSILJKE", "N4000"));
    store.Sql("DELETE FROM PISMA WHERE BROJPOSILJKE IN ('N4000', 'N5')");
    table.Refresh();
    QCOMPARE(Number(table), QString("N4005"));
    QCOMPARE(table.RecNo(), 799); // N5 and N4000 went before it
    QVERIFY(table.ReadRecordCount() < 100);
  }

  void theFirstMatchInStoreOrderIsFound() {
    Fixture store;
    FiveThousand(store);
    store.Sql("UPDATE PISMA SET PRIMALAC = 'ISTI' WHERE BROJPOSILJKE IN ('N3000', 'N4500', 'N2000')");
    TTable table("Table1");
    OpenIncoming(table);
    table.Last();
    QVERIFY(table.Locate("PRIMALAC", "ISTI"));
    QCOMPARE(Number(table), QString("N2000"));
    QCOMPARE(table.RecNo(), 400);
  }

  // A store made before the number and recipient were indexed gets the indexes when opened,
  // with its table as it was; a table without one of the fields goes without its index.
  void anOlderStoreGetsItsIndexesWhenOpened_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("indexes");
    QTest::newRow("previous version")
        << "" << QStringList{"PISMA BROJPOSILJKE", "PISMA PRIMALAC", "PISMA VRSTA"};
    QTest::newRow("no recipient field") << "CREATE TABLE PISMA (BROJPOSILJKE VARCHAR(50), VRSTA VARCHAR(50))"
                                        << QStringList{"PISMA BROJPOSILJKE", "PISMA VRSTA"};
  }
  void anOlderStoreGetsItsIndexesWhenOpened() {
    FOLDER_ONLY("a table file of an earlier version");
    QFETCH(QString, table);
    QFETCH(QStringList, indexes);
    Fixture store;
    QCOMPARE(store.Sql("DROP INDEX \"PISMA BROJPOSILJKE\""), QStringList()); // a new store has them
    QCOMPARE(store.Sql("DROP INDEX \"PISMA PRIMALAC\""), QStringList());
    if (!table.isEmpty()) {
      store.Sql("DROP TABLE PISMA");
      store.Sql(table);
      store.Sql("CREATE INDEX \"PISMA VRSTA\" ON PISMA (VRSTA)");
    }
    store.Sql("INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('A', '1-VV')");
    const QStringList tables = store.Sql("SELECT sql FROM sqlite_master WHERE type = 'table'");
    QCOMPARE(Indexes(store), QStringList{"PISMA VRSTA"});
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    QCOMPARE(Indexes(store), indexes);
    QCOMPARE(store.Sql("SELECT sql FROM sqlite_master WHERE type = 'table'"), tables);
    QCOMPARE(Number(items), QString("A"));
  }
};

QTEST_GUILESS_MAIN(Test_locate)
#include "Test_locate.moc"
