// The statement rules, run against a small fixture of stored rows: which items each statement
// of the desk selects, counts or deletes.
#include "Fixture.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TQuery.h"
#include "platform/db/sql/StatementProgress.h"

#include <QTest>

namespace {

const QDate kToday(2026, 3, 15);

// The fixture. Blank is written NULL or '' (a stored empty text); both are blank.
//   A 1-VV  outgoing (NULL)     PRPOSTA 24680  DATUM today
//   B 1-VV  incoming PETROVIC   PRPOSTA 24680
//   C 2-CC  outgoing ('')       PRPOSTA NULL
//   D 3-RR  incoming "0"        PRPOSTA 0
//   E 4-PE  outgoing            VAN VRECE DA
//   F 4-PE  outgoing            VAN VRECE NE
//   G 4-PE  outgoing            VAN VRECE '' (stored empty text)
//   H 5-R UPS incoming          DATUM today - 8
//   I 5-R UPS incoming          DATUM today - 7
//   J 1-VV  outgoing, number NULL
//   K 1-VV  outgoing, number '' (stored empty text)
//   L 5-R UPS outgoing          DATUM today
void FillFixture(const Fixture& store) {
  const QVariant null;
  store.Item("A", "1-VV", null, Fixture::Iso(kToday), 24680.0);
  store.Item("B", "1-VV", "PETROVIC", Fixture::Iso(kToday), 24680.0);
  store.Item("C", "2-CC", "", Fixture::Iso(kToday.addDays(-1)), null);
  store.Item("D", "3-RR", "0", Fixture::Iso(kToday.addDays(-2)), 0.0);
  store.Item("E", "4-PE", null, null, 24680.0, "DA");
  store.Item("F", "4-PE", null, null, 24680.0, "NE");
  store.Item("G", "4-PE", null, null, 11000.0, "");
  store.Item("H", "5-R UPS", "ILIC", Fixture::Iso(kToday.addDays(-8)));
  store.Item("I", "5-R UPS", "ILIC", Fixture::Iso(kToday.addDays(-7)));
  store.Item(null, "1-VV", null, null, 24680.0);
  store.Item("", "1-VV", null, null, 24680.0);
  store.Item("L", "5-R UPS", null, Fixture::Iso(kToday));
}

// Parameters as "NAME=text", "NAME=date:yyyy-MM-dd" or "NAME=datetime:yyyy-MM-ddTHH:mm".
void SetParams(TQuery& query, const QStringList& params) {
  for (const QString& param : params) {
    const QString name = param.section('=', 0, 0), value = param.section('=', 1);
    if (value.startsWith("date:"))
      query.ParamByName(name)->SetAsDate(QDate::fromString(value.mid(5), Qt::ISODate));
    else if (value.startsWith("datetime:"))
      query.ParamByName(name)->SetAsDateTime(QDateTime::fromString(value.mid(9), Qt::ISODate));
    else
      query.ParamByName(name)->SetAsString(value);
  }
}

// Item numbers of the rows, blank numbers written "-".
QString Numbers(TQuery& query) {
  QStringList numbers;
  for (query.First(); !query.Eof(); query.Next()) {
    const QString number = query.FieldByName("BROJPOSILJKE")->AsString();
    numbers << (number.isEmpty() ? "-" : number);
  }
  return numbers.join(' ');
}

} // namespace

class Test_statements : public QObject {
  Q_OBJECT

private slots:
  void select_data() {
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("rows");
    QTest::newRow("no condition: every row in store order")
        << "" << QStringList{} << "A B C D E F G H I - - L";
    QTest::newRow("dispatch list 1-VV: outgoing with an office code")
        << "WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''" << QStringList{"VRSTA=1-VV"} << "A - -";
    QTest::newRow("dispatch list 2-CC: blank office code is not listed")
        << "WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''" << QStringList{"VRSTA=2-CC"} << "";
    // 0 is a value: D has PRPOSTA 0, so PRPOSTA <> '' holds.
    QTest::newRow("blank rule on a number: 0 is a value")
        << "WHERE PRPOSTA <> '' AND VRSTA = '3-RR'" << QStringList{} << "D";
    QTest::newRow("blank rule on a number: NULL is blank")
        << "WHERE PRPOSTA = ''" << QStringList{} << "C H I L";
    QTest::newRow("a stored empty text is blank")
        << "WHERE VRSTA = \"2-CC\" AND PRIMALAC = \"\"" << QStringList{} << "C";
    QTest::newRow("intake list: incoming of the kind")
        << "WHERE VRSTA =:VRSTA AND PRIMALAC <> '' " << QStringList{"VRSTA=5-R UPS"} << "H I";
    QTest::newRow("kind parameter \"0\" lists nothing")
        << "WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''" << QStringList{"VRSTA=0"} << "";
    QTest::newRow("text equals only itself: recipient \"0\"")
        << "WHERE PRIMALAC = \"0\"" << QStringList{} << "D";
    QTest::newRow("names and keywords in any case")
        << "where vrsta = '4-PE' and primalac = ''" << QStringList{} << "E F G";
    QTest::newRow("mark with a blank in its name: DA")
        << "WHERE VRSTA = \"4-PE\" AND PISMA.\"VAN VRECE\" = \"DA\"" << QStringList{} << "E";
    QTest::newRow("mark blank: NE is no blank")
        << "WHERE VRSTA = \"4-PE\" AND PISMA.\"VAN VRECE\" = \"\"" << QStringList{} << "G";
    QTest::newRow("remainder list: kinds with a number")
        << "WHERE VRSTA = \"1-VV\" and brojposiljke <> \"\"" << QStringList{} << "A B";
    QTest::newRow("date before a date parameter")
        << "where datum <:danas  and vrsta = '5-R UPS'" << QStringList{"danas=date:2026-03-08"} << "H";
    QTest::newRow("date and time at midnight equals the day")
        << "WHERE DATUM =:DATUM1 AND VRSTA =:VRSTA and BROJPOSILJKE <> '' AND PRIMALAC <> ''"
        << QStringList{"DATUM1=datetime:2026-03-07T00:00:00", "VRSTA=5-R UPS"} << "H";
    QTest::newRow("a kind that is no code lists nothing")
        << "WHERE VRSTA =:VRSTA" << QStringList{"VRSTA=1-vv"} << "";
  }
  void select() {
    QFETCH(QString, where);
    QFETCH(QStringList, params);
    QFETCH(QString, rows);
    Fixture store;
    FillFixture(store);
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    if (!where.isEmpty()) query.SQL()->Add(where);
    SetParams(query, params);
    query.Open();
    QCOMPARE(Numbers(query), rows);
  }

  void count_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("params");
    QTest::addColumn<QString>("count");
    QTest::newRow("outgoing 1-VV: blank numbers not counted")
        << "SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA\nWHERE  PRIMALAC = '' AND VRSTA =:VRSTA"
        << QStringList{"VRSTA=1-VV"} << "1";
    QTest::newRow("incoming 1-VV")
        << "SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA\nWHERE  PRIMALAC <> '' AND VRSTA =:VRSTA"
        << QStringList{"VRSTA=1-VV"} << "1";
    QTest::newRow("no match counts 0")
        << "SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA\nWHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"0\""
        << QStringList{} << "0";
    QTest::newRow("both states")
        << "SELECT COUNT(BROJPOSILJKE) AS OSTATAKRR FROM PISMA\nWHERE VRSTA = '3-RR' " << QStringList{}
        << "1";
    QTest::newRow("every numbered item")
        << "select count(brojposiljke) as suma from pisma" << QStringList{} << "10";
  }
  void count() {
    QFETCH(QString, statement);
    QFETCH(QStringList, params);
    QFETCH(QString, count);
    Fixture store;
    FillFixture(store);
    TQuery query("Query2");
    for (const QString& line : statement.split('\n'))
      query.SQL()->Add(line);
    SetParams(query, params);
    query.Open();
    QCOMPARE(query.RecordCount(), 1);
    QCOMPARE(query.FieldCount(), 1);
    QCOMPARE(query.Fields(0)->DataType(), TFieldType::ftInteger);
    QCOMPARE(query.Fields(0)->AsString(), count);
    QVERIFY(!query.CanModify());
  }

  // The end of day's three statements in their order.
  void endOfDay() {
    Fixture store;
    FillFixture(store);
    store.Sql("INSERT INTO VRECE (VVRECE) VALUES (3)", {}, "VRECE.DB");
    TQuery query1("Query1"), query2("Query2"), query3("Query3");
    query1.SQL()->Add("DELETE  FROM PISMA");
    query1.SQL()->Add("WHERE PRIMALAC = ''");
    query2.SQL()->Add("DELETE FROM VRECE");
    query3.SQL()->Add("delete from pisma");
    query3.SQL()->Add("where datum <:danas  and vrsta = '5-R UPS'");
    query1.ExecSQL();
    query2.ExecSQL();
    query3.Params(0)->SetAsDate(kToday.addDays(-7));
    query3.ExecSQL();
    QCOMPARE(store.Sql("SELECT BROJPOSILJKE FROM PISMA ORDER BY rowid"), (QStringList{"B", "D", "I"}));
    QCOMPARE(store.Sql("SELECT count(*) FROM VRECE", {}, "VRECE.DB"), QStringList{"0"});
  }

  // A long deletion gives pulses while it runs, so a window can be kept painted; a pulse that fails
  // stops the statement, which then fails and deletes nothing.
  void aLongStatementPulsesWhileItRuns_data() {
    QTest::addColumn<bool>("pulseFails");
    QTest::newRow("pulses") << false;
    QTest::newRow("a pulse fails") << true;
  }
  void aLongStatementPulsesWhileItRuns() {
    FOLDER_ONLY("the pulses come from SQLite's virtual machine");
    QFETCH(bool, pulseFails);
    Fixture store;
    store.Sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
              "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) SELECT 'RR' || i || 'RS', '1-VV' FROM n");
    TQuery query("Query1");
    query.SQL()->Add("DELETE FROM PISMA WHERE PRIMALAC = ''");
    int pulses = 0;
    const QString error = ErrorOf([&] {
      const StatementProgress progress([&] {
        ++pulses;
        if (pulseFails) throw std::runtime_error("closed");
      });
      query.ExecSQL();
    });
    QVERIFY(pulses > 0);
    QCOMPARE(error.isEmpty(), !pulseFails);
    QCOMPARE(store.Sql("SELECT count(*) FROM PISMA"), QStringList{pulseFails ? "20000" : "0"});
    pulses = 0;
    query.ExecSQL(); // no pulse once the object is gone
    QCOMPARE(pulses, 0);
  }
};

QTEST_GUILESS_MAIN(Test_statements)
#include "Test_statements.moc"
