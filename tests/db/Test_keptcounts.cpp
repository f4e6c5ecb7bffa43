// The counts the item file keeps for itself: every count of the desk, and the length of every
// list, read through TQuery, equals the plain count of the rows, on random stores after random
// writes by another tool and by the desk, blanks (NULL and '') included.
#include "Fixture.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Values each counted field takes at random: absent, a stored empty text, values.
const QVariantList kNumbers{QVariant(), "", "RR1", "RR2"};
const QVariantList kKinds{QVariant(), "", "1-VV", "2-CC", "4-PE", "0"};
const QVariantList kRecipients{QVariant(), "", "0", "PETROVIC"};
const QVariantList kMarks{QVariant(), "", "DA", "NE"};
const QVariantList kOffices{QVariant(), "", 0.0, 24680.0};
const QStringList kFields{"BROJPOSILJKE", "VRSTA", "PRIMALAC", "\"VAN VRECE\"", "PRPOSTA"};
const QList<const QVariantList*> kValues{&kNumbers, &kKinds, &kRecipients, &kMarks, &kOffices};

QVariant Pick(QRandomGenerator& random, const QVariantList& values) {
  return values[random.bounded(int(values.size()))];
}

void InsertRandomItem(const Fixture& store, QRandomGenerator& random) {
  store.Sql(
      "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC, \"VAN VRECE\", PRPOSTA) VALUES (?, ?, ?, ?, ?)",
      {Pick(random, kNumbers), Pick(random, kKinds), Pick(random, kRecipients), Pick(random, kMarks),
       Pick(random, kOffices)});
}

// One write as another tool would make it: an insert, an update of one or two counted fields of
// a row or of many rows, or a delete.
void RandomWrite(const Fixture& store, QRandomGenerator& random) {
  const int field = random.bounded(int(kFields.size())), other = random.bounded(int(kFields.size()));
  const QString someRow = "rowid = (SELECT rowid FROM PISMA ORDER BY random() LIMIT 1)";
  switch (random.bounded(5)) {
  case 0:
    InsertRandomItem(store, random);
    break;
  case 1:
    store.Sql(QStringLiteral("UPDATE PISMA SET %1 = ? WHERE %2").arg(kFields[field], someRow),
              {Pick(random, *kValues[field])});
    break;
  case 2:
    store.Sql(QStringLiteral("UPDATE PISMA SET %1 = ?, %2 = ? WHERE %3")
                  .arg(kFields[field], kFields[other], someRow),
              {Pick(random, *kValues[field]), Pick(random, *kValues[other])});
    break;
  case 3:
    store.Sql(QStringLiteral("UPDATE PISMA SET %1 = ? WHERE %2 IS ?").arg(kFields[field], kFields[other]),
              {Pick(random, *kValues[field]), Pick(random, *kValues[other])});
    break;
  case 4:
    store.Sql("DELETE FROM PISMA WHERE " + someRow);
    break;
  }
}

// The statements that count, with the plain count of the same rows beside them: B(F) is the
// blank test "(F IS NULL OR F = '')", V the value of the kind parameter.
struct Case {
  QString statement;
  QString plain;
};

QString Blank(const QString& field) {
  // The server compares the text of a field of any type.
  if (TestStore::OnServer()) return QStringLiteral("(%1 IS NULL OR CAST(%1 AS TEXT) = '')").arg(field);
  return QStringLiteral("(%1 IS NULL OR %1 = '')").arg(field);
}

QString Has(const QString& field) {
  return "NOT " + Blank(field);
}

const QString kNumbered = Has("BROJPOSILJKE");

// clang-format off
const QList<Case> kCases{
    {"SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA WHERE  PRIMALAC = '' AND VRSTA =:VRSTA",   kNumbered + " AND " + Blank("PRIMALAC") + " AND VRSTA = :V"},
    {"SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA WHERE  PRIMALAC <> '' AND VRSTA =:VRSTA",  kNumbered + " AND " + Has("PRIMALAC") + " AND VRSTA = :V"},
    {"SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"\"", kNumbered + " AND VRSTA = '1-VV' AND " + Blank("PRIMALAC")},
    {"SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"0\"", kNumbered + " AND VRSTA = '1-VV' AND PRIMALAC = '0'"},
    {"SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA WHERE VRSTA = \"4-PE\"  AND PRIMALAC = \"\"  AND PISMA.\"VAN VRECE\" = \"\"",   kNumbered + " AND VRSTA = '4-PE' AND " + Blank("PRIMALAC") + " AND " + Blank("\"VAN VRECE\"")},
    {"SELECT COUNT(BROJPOSILJKE) AS ZBIR2 FROM PISMA WHERE VRSTA = \"4-PE\"  AND PRIMALAC = \"\"  AND PISMA.\"VAN VRECE\" = \"DA\"", kNumbered + " AND VRSTA = '4-PE' AND " + Blank("PRIMALAC") + " AND \"VAN VRECE\" = 'DA'"},
    {"SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"\"", kNumbered + " AND VRSTA = '4-PE' AND " + Blank("\"VAN VRECE\"")},
    {"SELECT count(brojposiljke) as suma FROM PISMA WHERE VRSTA = \"2-CC\" and brojposiljke <> \"\"", kNumbered + " AND VRSTA = '2-CC'"},
    {"SELECT COUNT(BROJPOSILJKE) AS OSTATAKVV FROM PISMA WHERE VRSTA = '1-VV' ",                 kNumbered + " AND VRSTA = '1-VV'"},
    {"SELECT COUNT(BROJPOSILJKE) AS PAKETI FROM PISMA WHERE VRSTA = '2-CC' AND PRIMALAC = ''",   kNumbered + " AND VRSTA = '2-CC' AND " + Blank("PRIMALAC")},
    {"select count(brojposiljke) as suma from pisma",                                            kNumbered},
    // The length of the lists: every row of the view, numbered or not.
    {"SELECT * FROM PISMA WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''",             "VRSTA = :V AND " + Blank("PRIMALAC") + " AND " + Has("PRPOSTA")},
    {"SELECT * FROM PISMA WHERE VRSTA =:VRSTA AND PRIMALAC <> '' ",                              "VRSTA = :V AND " + Has("PRIMALAC")},
    {"SELECT * FROM PISMA WHERE PRIMALAC <> ''",                                                  Has("PRIMALAC")},
    {"SELECT * FROM PISMA WHERE VRSTA = '' AND PISMA.\"VAN VRECE\" <> ''",                         Blank("VRSTA") + " AND " + Has("\"VAN VRECE\"")},
    {"SELECT * FROM PISMA",                                                                       "1 = 1"},
};
// clang-format on

// Every case for every kind the parameter takes, through TQuery and as the plain count.
void CompareEveryCount(const Fixture& store) {
  for (const Case& test : kCases)
    for (const QString kind : {"1-VV", "4-PE", "0"}) {
      TQuery query("Query2");
      query.SQL()->Add(test.statement);
      if (query.ParamCount() == 0 && kind != "1-VV") continue;
      if (query.ParamCount() > 0) query.ParamByName("VRSTA")->SetAsString(kind);
      query.Open();
      const int counted =
          test.statement.startsWith("SELECT *") ? query.RecordCount() : query.Fields(0)->AsString().toInt();
      QString plain = QStringLiteral("SELECT count(*) FROM PISMA WHERE ") + test.plain;
      plain.replace(":V", "?");
      const QStringList expected =
          store.Sql(plain, plain.contains('?') ? QVariantList{kind} : QVariantList{});
      QVERIFY2(QString::number(counted) == expected.value(0),
               qPrintable(QStringLiteral("%1 [VRSTA %2]: %3, plain %4")
                              .arg(test.statement, kind)
                              .arg(counted)
                              .arg(expected.value(0))));
    }
}

// A store as the desk made it before it kept counts (or the marks of its history).
void ForgetCounts(const Fixture& store) {
  for (const char* sql : {"DROP TRIGGER \"PISMA COUNTS INSERT\"", "DROP TRIGGER \"PISMA COUNTS DELETE\"",
                          "DROP TRIGGER \"PISMA COUNTS UPDATE\"", "DROP TABLE \"PISMA COUNTS\"",
                          "DROP TRIGGER \"PISMA MARKS\"", "DROP TABLE \"PISMA MARKS\""})
    QCOMPARE(store.Sql(sql), QStringList{});
}

// A store of `items` items as another tool makes it: the desk's table alone, without the
// indexes and counts the desk adds.
void MakeStoreMadeElsewhere(const Fixture& store, int items = 30000) {
  ForgetCounts(store);
  for (const char* index : {"PISMA VRSTA", "PISMA BROJPOSILJKE", "PISMA PRIMALAC"})
    QCOMPARE(store.Sql(QStringLiteral("DROP INDEX \"%1\"").arg(index)), QStringList{});
  QCOMPARE(store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                     "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC, \"VAN VRECE\", PRPOSTA) SELECT "
                     "CASE i % 4 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'RR' || i END, "
                     "CASE i % 6 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '1-VV' WHEN 3 THEN '2-CC' "
                     "WHEN 4 THEN '4-PE' ELSE '0' END, "
                     "CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN '0' ELSE 'PETROVIC' END, "
                     "CASE i % 7 WHEN 0 THEN NULL WHEN 1 THEN '' WHEN 2 THEN 'DA' ELSE 'NE' END, "
                     "CASE i % 3 WHEN 0 THEN NULL WHEN 1 THEN 0 ELSE 24680 END FROM n",
                     {items}),
           QStringList{});
}

// How many of the desk's additions the item file holds.
const QString kAdditions = "SELECT count(*) FROM sqlite_master WHERE name LIKE 'PISMA %'";

// Waits until the desk's connection has taken over what the upgrade added: a count kept a
// hundred too high shows through a counting statement, and is put right again.
void WaitForTheUpgrade(const Fixture& store) {
  QTRY_COMPARE_WITH_TIMEOUT(store.Sql(kAdditions), QStringList{"9"}, 60000);
  store.Sql("UPDATE \"PISMA COUNTS\" SET N = N + 100");
  TQuery count("Query2");
  count.SQL()->Add("select count(brojposiljke) as suma from pisma");
  const QString plain = store.Sql("SELECT count(*) FROM PISMA WHERE " + kNumbered).value(0);
  QTRY_VERIFY_WITH_TIMEOUT((count.Close(), count.Open(), count.Fields(0)->AsString().toInt() > plain.toInt()),
                           10000);
  store.Sql("UPDATE \"PISMA COUNTS\" SET N = N - 100");
}

} // namespace

class Test_keptcounts : public QObject {
  Q_OBJECT

private slots:
  void countsEqualThePlainCount_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("earlierStore");
    QTest::newRow("new store, seed 1") << 1u << false;
    QTest::newRow("new store, seed 2") << 2u << false;
    QTest::newRow("store of an earlier version, seed 3") << 3u << true;
    QTest::newRow("store of an earlier version, seed 4") << 4u << true;
  }
  void countsEqualThePlainCount() {
    QFETCH(quint32, seed);
    QFETCH(bool, earlierStore);
    QRandomGenerator random(seed);
    Fixture store;
    if (earlierStore) {
      FOLDER_ONLY("a table file of an earlier version");
      ForgetCounts(store);
    }
    for (int i = 0; i < 120; ++i)
      InsertRandomItem(store, random);
    const QStringList tables = store.Sql("SELECT sql FROM sqlite_master WHERE name = 'PISMA'");
    for (int round = 0; round < 6; ++round) {
      CompareEveryCount(store);
      if (QTest::currentTestFailed()) return;
      for (int i = 0; i < 25; ++i)
        RandomWrite(store, random);
      // The desk's own writes: the end of day's delete, and a row entered in a table object.
      TQuery endOfDay("Query1");
      endOfDay.SQL()->Add(round % 2 ? "DELETE FROM PISMA WHERE PRIMALAC = ''"
                                    : "DELETE FROM PISMA WHERE VRSTA = '0'");
      endOfDay.ExecSQL();
      TQuery live("Query3");
      live.SQL()->Add("SELECT * FROM PISMA WHERE PRIMALAC <> ''");
      live.SetRequestLive(true);
      live.Open();
      if (!live.IsEmpty()) live.Delete();
    }
    QCOMPARE(store.Sql("SELECT sql FROM sqlite_master WHERE name = 'PISMA'"), tables);
  }

  // A large store made by another tool, its table alone, opens without waiting for its indexes
  // and counts, which it gets in the background: every count is right before and after they
  // are there, a row the desk enters meanwhile is counted, and the table's fields stay.
  void aLargeStoreMadeElsewhereIsUpgradedInTheBackground() {
    FOLDER_ONLY("a table file made by another tool");
    Fixture store;
    MakeStoreMadeElsewhere(store);
    const QStringList tables = store.Sql("SELECT sql FROM sqlite_master WHERE name = 'PISMA'");
    {
      TTable table("Table1");
      table.SetTableName("PISMA.DB");
      table.Open();
      table.Insert();
      table.FieldByName("BROJPOSILJKE")->SetAsString("RR0");
      table.FieldByName("VRSTA")->SetAsString("1-VV");
      table.Post();
      CompareEveryCount(store);
      if (QTest::currentTestFailed()) return;
      // Three indexes, the counts table and its three triggers.
      QTRY_COMPARE_WITH_TIMEOUT(store.Sql(kAdditions), QStringList{"9"}, 60000);
      CompareEveryCount(store);
      if (QTest::currentTestFailed()) return;
      // From then on the desk reads the kept counts.
      store.Sql("UPDATE \"PISMA COUNTS\" SET N = N + 100");
      TQuery count("Query2");
      count.SQL()->Add("select count(brojposiljke) as suma from pisma");
      const QString plain = store.Sql("SELECT count(*) FROM PISMA WHERE " + kNumbered).value(0);
      QTRY_VERIFY_WITH_TIMEOUT(
          (count.Close(), count.Open(), count.Fields(0)->AsString().toInt() > plain.toInt()), 10000);
    }
    QCOMPARE(store.Sql("SELECT sql FROM sqlite_master WHERE name = 'PISMA'"), tables);
  }

  // A store made elsewhere gets the marks of its history while the desk has it open, in the
  // background when it is large: from then on the desk gives a row entered after the newest was
  // deleted an id above it, so the row is the one edited, and sees another desk's deletion.
  void marksAddedWhileTheStoreIsOpenServeTheSession_data() {
    QTest::addColumn<int>("items");
    QTest::newRow("a small store, upgraded at once") << 100;
    QTest::newRow("a large store, upgraded in the background") << 30000;
  }
  void marksAddedWhileTheStoreIsOpenServeTheSession() {
    FOLDER_ONLY("a table file made by another tool");
    QFETCH(int, items);
    Fixture store;
    MakeStoreMadeElsewhere(store, items);
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    WaitForTheUpgrade(store);
    if (QTest::currentTestFailed()) return;
    table.Last();
    table.Delete();
    table.Insert();
    table.FieldByName("BROJPOSILJKE")->SetAsString("RR0");
    table.Post();
    table.Edit();
    table.FieldByName("PRIMALAC")->SetAsString("ILIC");
    QCOMPARE(ErrorOf([&] { table.Post(); }), QString());
    QCOMPARE(store.Sql("SELECT coalesce(PRIMALAC, 'NULL') FROM PISMA WHERE BROJPOSILJKE = 'RR0'"),
             QStringList{"ILIC"});
    QCOMPARE(RunAsOtherDesk(OTHER_DESK, "DELETE FROM PISMA WHERE BROJPOSILJKE = 'RR0'"), QString());
    QTRY_VERIFY(table.Stale());
  }

  // A desk closed while the upgrade waits for another process's write ends at once, leaving the
  // store as it was for its next opening.
  void anUpgradeWaitingForAnotherWriterGivesUpWhenTheDeskCloses() {
    FOLDER_ONLY("a table file made by another tool");
    Fixture store;
    MakeStoreMadeElsewhere(store);
    sqlite3* other = nullptr;
    sqlite3_open_v2(QFile::encodeName(store.Path("PISMA.DB")).constData(), &other, SQLITE_OPEN_READWRITE,
                    nullptr);
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer closing;
    {
      TTable table("Table1");
      table.SetTableName("PISMA.DB");
      table.Open();
      QTest::qWait(300);
      closing.start();
    }
    QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    QCOMPARE(store.Sql(kAdditions), QStringList{"0"});
  }

  // The counts are read from the kept table, not from the rows: a count the store did not keep
  // shows through every qualifying statement.
  void countsComeFromTheKeptTable() {
    Fixture store;
    for (int i = 0; i < 50; ++i) // more than the first page a list reads
      store.Item("A", "1-VV", Fixture::Null());
    store.Sql("UPDATE \"PISMA COUNTS\" SET N = N + 100");
    TQuery count("Query2");
    count.SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA WHERE PRIMALAC = '' AND VRSTA = :VRSTA");
    count.ParamByName("VRSTA")->SetAsString("1-VV");
    count.Open();
    QCOMPARE(count.Fields(0)->AsString(), QString("150"));
    TQuery list("Query1");
    list.SQL()->Add("SELECT * FROM PISMA WHERE VRSTA = '1-VV'");
    list.Open();
    QCOMPARE(list.RecordCount(), 150);
  }
};

QTEST_GUILESS_MAIN(Test_keptcounts)
#include "Test_keptcounts.moc"
