// The desk's tables on a server: what creating them makes, refusing tables that exist, the
// start-up check, the kept counts under every kind of write and under two writers at once, and
// the rights a desk's role needs.
#include "store/Layout.h"
#include "store/ServerEvents.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/ServerCounts.h"
#include "support/ServerSchema.h"

#include <QStringList>
#include <atomic>
#include <random>
#include <thread>

namespace {

// Gathers one field of every row in the order the server sent them, so a caller that compares the
// list with a fixed one has to sort in its SQL. A result without rows gives an empty list.
QStringList Column(const ServerResult& result, int column = 0) {
  QStringList texts;
  for (int row = 0; row < result.Rows(); ++row)
    texts << result.Text(row, column);
  return texts;
}

// Gives the first field of the first row, or the server's error text when the statement fails. A
// failed statement then shows its message in the QCOMPARE output instead of a bare mismatch.
QString Scalar(ServerLink& link, const QString& sql) {
  const ServerResult result = link.Run(sql);
  return result.Ok() ? result.Text(0, 0) : result.Error();
}

// Parameters go in this order: BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, VAN VRECE; the other
// fields are left to their defaults. RETURNING reads the new row, so under PostgreSQL a role needs
// SELECT as well as INSERT to run it.
const char kInsertItem[] =
    "INSERT INTO \"PISMA\" (\"BROJPOSILJKE\", \"VRSTA\", \"DATUM\", \"PRPOSTA\", \"PRIMALAC\", "
    "\"VAN VRECE\") VALUES ($1, $2, $3, $4, $5, $6) RETURNING rowid";

} // namespace

// Each test works in a ServerSchema of its own, so row ids start at 1 and no rows carry over
// between tests or between the data rows of one test.
class Test_servertables : public QObject {
  Q_OBJECT

private slots:
  // As psql sees them: the hidden row id first, then the layout's fields, types and widths.
  void tablesAsTheServerSeesThem_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("items") << "PISMA"
                           << QStringList{"rowid bigint NO ALWAYS",
                                          "BROJPOSILJKE character varying 50 YES ",
                                          "VRSTA character varying 50 YES ",
                                          "VRSTAR character varying 30 YES ",
                                          "DATUM date YES ",
                                          "PRPOSTA double precision YES ",
                                          "PRIMALAC character varying 30 YES ",
                                          "VREDNOST double precision YES ",
                                          "OTKUPNINA double precision YES ",
                                          "ZADUZENJE double precision YES ",
                                          "VAN VRECE character varying 30 YES ",
                                          "REDNIBROJ character varying 30 YES "};
    QTest::newRow("bag counts") << "VRECE" << QStringList{"rowid bigint NO ALWAYS", "VVRECE integer YES ",
                                                          "ZVRECE integer YES ",    "MALOZVRECE integer YES ",
                                                          "PE PAKETI integer YES ", "PE VRECE integer YES "};
    // An entry stands for one combination of VRSTA, VAN VRECE and three flags, and N counts the
    // items that share it. BROJPOSILJKE, PRIMALAC and PRPOSTA are integers here because they hold
    // 1 for a filled field and 0 for a NULL or empty one, not the field's value. The two texts
    // refuse NULL, so an item without a VAN VRECE counts under the empty text.
    QTest::newRow("kept counts") << "PISMA COUNTS"
                                 << QStringList{"VRSTA text NO ",           "VAN VRECE text NO ",
                                                "BROJPOSILJKE integer NO ", "PRIMALAC integer NO ",
                                                "PRPOSTA integer NO ",      "N bigint NO "};
  }
  void tablesAsTheServerSeesThem() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    ServerSchema schema;
    QCOMPARE(CreateServerTables(schema.Admin()), QString());
    // concat_ws leaves out NULL arguments but keeps empty ones. A type without a width therefore
    // closes up, as in "DATUM date YES ", while the coalesced identity leaves a blank at the end
    // of each field that is no identity.
    const ServerResult result = schema.Admin().Run(
        "SELECT concat_ws(' ', column_name, data_type, character_maximum_length::text, is_nullable, "
        "coalesce(identity_generation, '')) FROM information_schema.columns WHERE table_schema = $1 AND "
        "table_name = $2 ORDER BY ordinal_position",
        {schema.Name(), table});
    QVERIFY2(result.Ok(), qPrintable(result.Error()));
    QCOMPARE(Column(result), columns);
  }

  void theStoreHoldsItsIndexesCountsAndNothingMore() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    ServerLink& link = schema.Admin();
    QCOMPARE(CreateServerTables(link), QString());
    QCOMPARE(
        Column(link.Run("SELECT relname FROM pg_class WHERE relnamespace = $1::regnamespace AND relkind = "
                        "'i' ORDER BY 1",
                        {schema.Name()})),
        (QStringList{"ARCHIVE DAYS_pkey", "ITEM EVENTS_pkey", "PISMA ARCHIVE_pkey", "PISMA BROJPOSILJKE",
                     "PISMA COUNTS_pkey", "PISMA PRIMALAC", "PISMA VRSTA", "PISMA_pkey", "VRECE ARCHIVE_pkey",
                     "VRECE_pkey"}));
    // tgisinternal marks triggers the server makes itself, for constraints for example. TRUNCATE
    // has triggers of its own because PostgreSQL does not fire DELETE triggers for it; without one
    // the counts would outlive the rows.
    QCOMPARE(Column(link.Run("SELECT tgname FROM pg_trigger WHERE NOT tgisinternal AND tgrelid IN "
                             "(SELECT oid FROM pg_class WHERE relnamespace = $1::regnamespace) ORDER BY 1",
                             {schema.Name()})),
             (QStringList{"ITEM EVENTS DELETE", "ITEM EVENTS INSERT", "ITEM EVENTS TRUNCATE",
                          "ITEM EVENTS UPDATE", "PISMA COUNTS DELETE", "PISMA COUNTS INSERT",
                          "PISMA COUNTS TRUNCATE", "PISMA COUNTS UPDATE"}));
    QVERIFY(ServerKeepsCounts(link, PismaLayout()));
    QVERIFY(ServerKeepsEvents(link));
    QVERIFY(!ServerKeepsCounts(link, VreceLayout()));
    QCOMPARE(CheckServerTables(link), QString());
    // psql's spelling works, and a new row gets the next, growing id.
    QCOMPARE(Scalar(link, "INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ('RR1') RETURNING rowid"),
             QString("1"));
    QCOMPARE(Scalar(link, "INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ('RR2') RETURNING rowid"),
             QString("2"));
    QCOMPARE(Scalar(link, "select string_agg(\"BROJPOSILJKE\", ',' order by rowid) from \"PISMA\""),
             QString("RR1,RR2"));
    // A count trigger switched off, left to fire on replicas only, or dropped, leaves the kept
    // counts behind the rows.
    QVERIFY(link.RunScript("ALTER TABLE \"PISMA\" DISABLE TRIGGER \"PISMA COUNTS DELETE\"").Ok());
    QVERIFY(!ServerKeepsCounts(link, PismaLayout()));
    // A replica trigger is not marked as disabled in the catalog, yet it stays silent in an
    // ordinary session, so a check that looks only for disabled triggers would pass here.
    QVERIFY(link.RunScript("ALTER TABLE \"PISMA\" ENABLE REPLICA TRIGGER \"PISMA COUNTS DELETE\"").Ok());
    QVERIFY(!ServerKeepsCounts(link, PismaLayout()));
    QVERIFY(link.RunScript("ALTER TABLE \"PISMA\" ENABLE TRIGGER \"PISMA COUNTS DELETE\"").Ok());
    QVERIFY(ServerKeepsCounts(link, PismaLayout()));
    QVERIFY(link.RunScript("DROP TRIGGER \"PISMA COUNTS UPDATE\" ON \"PISMA\"").Ok());
    QVERIFY(!ServerKeepsCounts(link, PismaLayout()));
  }

  // Nothing that exists is touched: neither the tables nor their rows.
  void existingTablesAreRefused_data() {
    QTest::addColumn<QString>("before"); // run on the empty schema
    QTest::addColumn<QString>("said");
    // clang-format off
    QTest::newRow("both tables")                << "CREATE TABLE \"PISMA\" (x int); CREATE TABLE \"VRECE\" (x int)"  << "exist already";
    QTest::newRow("the items alone, empty")     << "CREATE TABLE \"PISMA\" (x int)"                                 << "drop \"PISMA\" and run again";
    QTest::newRow("the items alone, with rows") << "CREATE TABLE \"PISMA\" (x int); INSERT INTO \"PISMA\" VALUES (1)" << "holds rows; no table was created";
    // Here PISMA could still be created, so the look at both tables has to come before the first
    // CREATE, or the CREATE has to be undone; the unchanged list of relations in the test shows
    // that nothing stayed behind.
    QTest::newRow("the bag counts alone")       << "CREATE TABLE \"VRECE\" (x int)"                                 << "\"VRECE\" in schema";
    // clang-format on
  }
  void existingTablesAreRefused() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, before);
    QFETCH(QString, said);
    ServerSchema schema;
    ServerLink& link = schema.Admin();
    QVERIFY(link.RunScript(before).Ok());
    // Without a filter on relkind the list covers tables, indexes and sequences alike, so a
    // leftover of those kinds shows too. regnamespace reads the schema's name as an identifier, so
    // it has to be one that needs no quotes.
    const QString tables =
        "SELECT string_agg(relname, ',' ORDER BY relname) FROM pg_class WHERE relnamespace = "
        "'" +
        schema.Name() + "'::regnamespace";
    const QString was = Scalar(link, tables);
    const QString error = CreateServerTables(link);
    QVERIFY2(error.contains(said), qPrintable(error));
    QVERIFY2(error.contains(schema.Name()), qPrintable(error));
    QCOMPARE(Scalar(link, tables), was);
    // A refusal that left its transaction open would pull the caller's next statements into it.
    QVERIFY(!link.InTransaction());
  }

  void theStartUpCheckNamesWhatIsMissing_data() {
    QTest::addColumn<QString>("change"); // run on a new store
    QTest::addColumn<QString>("error");  // "" when the store passes; %1 the schema
    // clang-format off
    QTest::newRow("a new store")           << "SELECT 1"                                        << "";
    // Changing VVRECE from integer to text must pass: the check asks that the field is there, not
    // what type it has.
    QTest::newRow("another type is free")  << "ALTER TABLE \"VRECE\" ALTER \"VVRECE\" TYPE text" << "";
    QTest::newRow("no bag counts")         << "DROP TABLE \"VRECE\""                            << "table \"VRECE\" does not exist in schema \"%1\"";
    QTest::newRow("no items")              << "DROP TABLE \"PISMA\" CASCADE"                    << "table \"PISMA\" does not exist in schema \"%1\"";
    QTest::newRow("a field missing")       << "ALTER TABLE \"PISMA\" DROP \"VAN VRECE\""        << "table \"PISMA\" in schema \"%1\" has no field \"VAN VRECE\"";
    // Quoted names keep their case in PostgreSQL, so "pe vrece" is a different field and the one
    // the layout names is missing.
    QTest::newRow("a field of other case") << "ALTER TABLE \"VRECE\" RENAME \"PE VRECE\" TO \"pe vrece\"" << "table \"VRECE\" in schema \"%1\" has no field \"PE VRECE\"";
    QTest::newRow("no row id")             << "ALTER TABLE \"VRECE\" DROP rowid"                << "table \"VRECE\" in schema \"%1\" has no field \"rowid\"";
    // clang-format on
  }
  void theStartUpCheckNamesWhatIsMissing() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, change);
    QFETCH(QString, error);
    ServerSchema schema;
    QCOMPARE(CreateServerTables(schema.Admin()), QString());
    const ServerResult changed = schema.Admin().RunScript(change);
    QVERIFY2(changed.Ok(), qPrintable(changed.Error()));
    QCOMPARE(CheckServerTables(schema.Admin()), error.isEmpty() ? error : error.arg(schema.Name()));
  }

  // Each script runs on a store holding three items; the counts agree with the rows after it.
  void theCountsFollowEveryWrite_data() {
    QTest::addColumn<QString>("script");
    // clang-format off
    QTest::newRow("insert")                       << "INSERT INTO \"PISMA\" (\"VRSTA\", \"BROJPOSILJKE\") VALUES ('1-VV', 'VV1'), ('1-VV', '')";
    // printf runs on the server's host and writes two lines, one with X and one with nothing after
    // the tab. COPY's text format reads the second as an empty text, since NULL would be \N, so
    // the lines belong to two combinations, PRIMALAC 1 and PRIMALAC 0.
    QTest::newRow("insert by COPY")               << "COPY \"PISMA\" (\"VRSTA\", \"PRIMALAC\") FROM PROGRAM 'printf \"2-CC\\tX\\n2-CC\\t\\n\"'";
    QTest::newRow("update of a counted field")    << "UPDATE \"PISMA\" SET \"PRIMALAC\" = NULL WHERE \"PRIMALAC\" = 'MARKO'";
    QTest::newRow("update to an empty text")      << "UPDATE \"PISMA\" SET \"BROJPOSILJKE\" = '' WHERE \"VRSTA\" = '3-RR'";
    // Two combinations merge. VV1 and PE1 both fill BROJPOSILJKE and PRPOSTA but not PRIMALAC, so
    // once VRSTA and VAN VRECE are equal they share one entry with N 2; RR1, with a PRIMALAC and
    // no PRPOSTA, has one of its own with N 1.
    QTest::newRow("update of the kind")           << "UPDATE \"PISMA\" SET \"VRSTA\" = '2-CC', \"VAN VRECE\" = NULL";
    // DATUM is no part of a combination, so the counts must come out as they were.
    QTest::newRow("update of another field")      << "UPDATE \"PISMA\" SET \"DATUM\" = DATE '2024-05-01'";
    QTest::newRow("update back and forth")        << "UPDATE \"PISMA\" SET \"VRSTA\" = '5-R UPS'; UPDATE \"PISMA\" SET \"VRSTA\" = '4-PE'";
    QTest::newRow("delete one")                   << "DELETE FROM \"PISMA\" WHERE \"VRSTA\" = '4-PE'";
    QTest::newRow("delete all, as the end of day") << "DELETE FROM \"PISMA\" WHERE \"PRIMALAC\" = '' OR \"PRIMALAC\" IS NULL; DELETE FROM \"PISMA\"";
    QTest::newRow("truncate")                     << "TRUNCATE \"PISMA\"; INSERT INTO \"PISMA\" (\"VRSTA\") VALUES ('1-VV')";
    QTest::newRow("a rolled back transaction")    << "BEGIN; DELETE FROM \"PISMA\"; INSERT INTO \"PISMA\" (\"VRSTA\") VALUES ('1-VV'); ROLLBACK";
    // 'abc' is no date, so the server refuses the whole statement and its first row must not be
    // counted either.
    QTest::newRow("a failed statement")           << "INSERT INTO \"PISMA\" (\"VRSTA\", \"DATUM\") VALUES ('1-VV', NULL), ('1-VV', 'abc')";
    // clang-format on
  }
  void theCountsFollowEveryWrite() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, script);
    ServerSchema schema;
    ServerLink& link = schema.Admin();
    QCOMPARE(CreateServerTables(link), QString());
    for (const QVariantList& item : {QVariantList{"VV1", "1-VV", QDate(2024, 5, 2), 24680.0, {}, {}},
                                     QVariantList{"PE1", "4-PE", QDate(2024, 5, 2), 24680.0, "", "DA"},
                                     QVariantList{"RR1", "3-RR", {}, {}, "MARKO", {}}})
      QVERIFY(link.Run(kInsertItem, item).Ok());
    QCOMPARE(CountsDisagreement(link), QStringList());
    // One data row is meant to fail, so the script's result is not asserted; the counts have to
    // agree either way.
    link.RunScript(script);
    if (link.InTransaction()) link.Rollback();
    QCOMPARE(CountsDisagreement(link), QStringList());
  }

  void theCountsOfASmallStoreAreExact() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    ServerLink& link = schema.Admin();
    QCOMPARE(CreateServerTables(link), QString());
    QVERIFY(link.Run(kInsertItem, {"PE1", "4-PE", {}, 24680.0, {}, "DA"}).Ok());
    QVERIFY(link.Run(kInsertItem, {"PE2", "4-PE", {}, 24680.0, "", "DA"}).Ok());
    QVERIFY(link.Run(kInsertItem, {"", "4-PE", {}, {}, "ANA", {}}).Ok());
    // PE1 and PE2 share the entry "4-PE|DA|1|0|1|2": BROJPOSILJKE filled, PRIMALAC NULL or empty
    // and so 0, PRPOSTA filled, two items. The third item has an empty BROJPOSILJKE, a PRIMALAC,
    // no PRPOSTA and no VAN VRECE, which gives "4-PE||0|1|0|1".
    QCOMPARE(
        Column(link.Run("SELECT concat_ws('|', \"VRSTA\", \"VAN VRECE\", \"BROJPOSILJKE\", \"PRIMALAC\", "
                        "\"PRPOSTA\", \"N\") FROM \"PISMA COUNTS\" ORDER BY \"VAN VRECE\"")),
        (QStringList{"4-PE||0|1|0|1", "4-PE|DA|1|0|1|2"}));
    QVERIFY(link.Run("DELETE FROM \"PISMA\" WHERE \"BROJPOSILJKE\" = 'PE1'").Ok());
    // Without PE1 only N falls, from 2 to 1; the flags describe the combination and stay.
    QCOMPARE(
        Column(link.Run("SELECT concat_ws('|', \"VRSTA\", \"VAN VRECE\", \"BROJPOSILJKE\", \"PRIMALAC\", "
                        "\"PRPOSTA\", \"N\") FROM \"PISMA COUNTS\" ORDER BY \"VAN VRECE\"")),
        (QStringList{"4-PE||0|1|0|1", "4-PE|DA|1|0|1|1"}));
  }

  // Two counters write at once, in single statements and in transactions, some rolled back; at
  // the end the counts are exact. A deadlock the server breaks is an error the writer may meet
  // and retry; nothing else may fail.
  void theCountsStayExactUnderTwoWriters() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    QCOMPARE(CreateServerTables(schema.Admin()), QString());
    std::atomic<int> failures = 0, done = 0;
    QString firstFailure;
    std::mutex failureLock;
    // Each writer opens a connection of its own, so the server sees two sessions whose
    // transactions can overlap. The fixed seed repeats a writer's random numbers from run to run,
    // though the interleaving of the two may differ.
    const auto writer = [&](unsigned seed) {
      ServerLink link(schema.ConnectionString());
      std::mt19937 random(seed);
      // Gives 0 to n - 1. The number passed to pick has to match the length of the list it
      // indexes, 5 for kinds, 4 for marks and 3 for recipients, so change both together.
      const auto pick = [&](int n) { return int(random() % unsigned(n)); };
      const QVariantList kinds{"1-VV", "2-CC", "3-RR", "4-PE", "5-R UPS"};
      const QVariantList marks{QVariant(), "", "DA", "NE"};
      const QVariantList recipients{QVariant(), "", "ANA"};
      const auto run = [&](const QString& sql, const QVariantList& parameters) {
        const ServerResult result = link.Run(sql, parameters);
        // 40P01 is PostgreSQL's code for a detected deadlock. It is not counted as a failure, but
        // run still returns false, so a transaction hit by it gets rolled back.
        if (!result.Ok() && result.SqlState() != "40P01") {
          std::lock_guard guard(failureLock);
          if (firstFailure.isEmpty()) firstFailure = result.Error();
          ++failures;
        }
        return result.Ok();
      };
      const auto insert = [&] {
        return run(kInsertItem,
                   {pick(4) ? QVariant("RR" + QString::number(random())) : QVariant(""), kinds[pick(5)],
                    QDate(2024, 5, 1 + pick(28)), pick(3) ? QVariant(24680.0) : QVariant(),
                    recipients[pick(3)], marks[pick(4)]});
      };
      for (int i = 0; i < 300; ++i) {
        switch (pick(6)) {
        case 0:
        case 1:
          insert();
          break;
        case 2:
          // The other writer may delete the chosen row before this statement reaches it, and an
          // empty table yields a NULL rowid. In both cases no row matches and the statement still
          // succeeds.
          run("UPDATE \"PISMA\" SET \"VRSTA\" = $1, \"PRIMALAC\" = $2 WHERE rowid = (SELECT rowid FROM "
              "\"PISMA\" "
              "ORDER BY random() LIMIT 1)",
              {kinds[pick(5)], recipients[pick(3)]});
          break;
        case 3:
          run("DELETE FROM \"PISMA\" WHERE rowid = (SELECT rowid FROM \"PISMA\" ORDER BY random() LIMIT 1)",
              {});
          break;
        case 4: {
          // Several rows of several combinations in one transaction, committed or rolled back.
          link.Begin();
          // The && chain stops at the first error. PostgreSQL refuses further statements in a
          // failed transaction with another code, 25P02, which run would record as a failure even
          // after a permitted deadlock.
          const bool ok = insert() && insert() &&
                          run("UPDATE \"PISMA\" SET \"VAN VRECE\" = $1 WHERE \"VRSTA\" = $2",
                              {marks[pick(4)], kinds[pick(5)]});
          if (ok && pick(2))
            link.Commit();
          else
            link.Rollback();
          break;
        }
        case 5:
          run("DELETE FROM \"PISMA\" WHERE \"VRSTA\" = $1 AND \"DATUM\" < $2",
              {kinds[pick(5)], QDate(2024, 5, 3)});
          break;
        }
        ++done;
      }
    };
    std::thread first(writer, 1), second(writer, 2);
    // Both joins come before firstFailure is read below, which happens without the lock.
    first.join();
    second.join();
    QVERIFY2(failures == 0, qPrintable(firstFailure));
    // 300 rounds from each of two writers; a deadlocked round counts too, so a smaller number
    // would mean that a writer stopped early.
    QCOMPARE(done.load(), 600);
    // Guards against an empty agreement: with no items left, a counts table without entries would
    // match them as well.
    QVERIFY(Scalar(schema.Admin(), "SELECT count(*) FROM \"PISMA\"").toInt() > 0);
    QCOMPARE(CountsDisagreement(schema.Admin()), QStringList());
  }

  // The administrator's statements of the README give a role what a desk needs; a role with
  // less gets the server's refusal and changes nothing, the counts included.
  void aDesksRoleNeedsItsRights_data() {
    // The first row grants nothing on ITEM EVENTS although its triggers fire on these writes, so
    // they have to work without such a right of the role. Nor does it grant a sequence for rowid,
    // since PostgreSQL asks for none with identity columns.
    QTest::addColumn<QString>("grants");  // %1 the role, %2 the schema
    QTest::addColumn<QString>("refusal"); // of the writes to the items; empty when the role may work
    QTest::addColumn<bool>("bagsWritten");
    // clang-format off
    QTest::newRow("the desk's rights")            << "GRANT USAGE ON SCHEMA %2 TO %1; GRANT SELECT, INSERT, UPDATE, DELETE ON \"PISMA\", \"VRECE\", \"PISMA COUNTS\" TO %1" << ""                                         << true;
    QTest::newRow("no rights on the tables")      << "GRANT USAGE ON SCHEMA %2 TO %1"                                                                               << "permission denied for table PISMA"        << false;
    QTest::newRow("reading only")                 << "GRANT USAGE ON SCHEMA %2 TO %1; GRANT SELECT ON \"PISMA\", \"VRECE\", \"PISMA COUNTS\" TO %1"                    << "permission denied for table PISMA"        << false;
    // The refusal names PISMA COUNTS because the count triggers write with the rights of the role
    // that changes the item. VRECE has no counts, so its writes go through.
    QTest::newRow("the tables without the counts") << "GRANT USAGE ON SCHEMA %2 TO %1; GRANT SELECT, INSERT, UPDATE, DELETE ON \"PISMA\", \"VRECE\" TO %1"           << "permission denied for table PISMA COUNTS" << true;
    // clang-format on
  }
  void aDesksRoleNeedsItsRights() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QString, grants);
    QFETCH(QString, refusal);
    QFETCH(bool, bagsWritten);
    ServerSchema schema;
    ServerLink& admin = schema.Admin();
    QCOMPARE(CreateServerTables(admin), QString());
    QVERIFY(admin.Run(kInsertItem, {"VV1", "1-VV", QDate(2024, 5, 2), 24680.0, {}, {}}).Ok());
    QVERIFY(admin.RunScript("INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (2)").Ok());
    const QString role = schema.Role("desk");
    QVERIFY(admin.RunScript(grants.arg(role, schema.Name())).Ok());
    const QString before =
        Scalar(admin, "SELECT string_agg(concat_ws('|', p.*), ',' ORDER BY rowid) FROM \"PISMA\" p");
    ServerLink desk(schema.ConnectionStringAs(role));
    QVERIFY2(desk.Connected(), qPrintable(desk.Error()));
    const ServerResult registered =
        desk.Run(kInsertItem, {"VV2", "1-VV", QDate(2024, 5, 2), 24680.0, {}, {}});
    const ServerResult changed = desk.Run("UPDATE \"PISMA\" SET \"PRIMALAC\" = 'ANA' WHERE rowid = 1");
    const ServerResult deleted = desk.Run("DELETE FROM \"PISMA\" WHERE rowid = 1");
    // The DELETE has no WHERE, so it also takes the row the administrator inserted. Where the role
    // may write, VRECE ends with 0 rows; where it may not, that 1 row stays.
    const ServerResult bags =
        desk.RunScript("INSERT INTO \"VRECE\" (\"VVRECE\") VALUES (3); DELETE FROM \"VRECE\"");
    QCOMPARE(bags.Ok(), bagsWritten);
    QCOMPARE(Scalar(admin, "SELECT count(*) FROM \"VRECE\""), QString(bagsWritten ? "0" : "1"));
    if (refusal.isEmpty()) {
      for (const ServerResult* result : {&registered, &changed, &deleted})
        QVERIFY2(result->Ok(), qPrintable(result->Error()));
      QCOMPARE(Scalar(admin, "SELECT string_agg(\"BROJPOSILJKE\", ',') FROM \"PISMA\""), QString("VV2"));
      QCOMPARE(Scalar(desk, "SELECT sum(\"N\") FROM \"PISMA COUNTS\" WHERE \"VRSTA\" = '1-VV'"),
               QString("1"));
    } else {
      for (const ServerResult* result : {&registered, &changed, &deleted}) {
        QVERIFY(!result->Ok());
        QCOMPARE(result->Error(), refusal);
        // 42501 is PostgreSQL's code for insufficient privilege, which rules out a refusal for
        // another reason.
        QCOMPARE(result->SqlState(), QString("42501"));
      }
      QCOMPARE(Scalar(admin, "SELECT string_agg(concat_ws('|', p.*), ',' ORDER BY rowid) FROM \"PISMA\" p"),
               before);
    }
    QCOMPARE(CountsDisagreement(admin), QStringList());
  }
};

QTEST_GUILESS_MAIN(Test_servertables)
#include "Test_servertables.moc"
