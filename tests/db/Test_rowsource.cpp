// The row source of each store driver, below the dataset: one table of cases, run on the folder
// and (as Test_rowsource_server) on a server store. Ten items, kinds alternating, the fourth
// without a number; row ids are read from the store, never assumed.
#include "Fixture.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/StoreFields.h"
#include "platform/db/dataset/RowSource.h"
#include "platform/db/drivers/Store.h"
#include "store/Layout.h"

#include <QTest>

namespace {

// The item fields, each read from its place among the store's columns (a server's table has
// its hidden row id among them).
RowQuery Query(const Condition& where = {}, const std::vector<QVariant>& bound = {}) {
  RowQuery query;
  query.statement.fileName = "PISMA.DB";
  query.statement.tableName = "PISMA";
  query.statement.where = where;
  query.bound = bound;
  query.defs = FieldDefsOf(PismaLayout());
  const std::vector<StoreColumn>& columns = Store::Acquire("PISMA.DB")->Columns("PISMA");
  for (const TFieldDef& def : query.defs)
    for (int place = 0; place < int(columns.size()); ++place)
      if (columns[place].name == def.Name) query.columns.push_back(place);
  return query;
}

// The items' numbers, "-" for a blank one.
QStringList Numbers(const RowPage& rows) {
  QStringList numbers;
  for (int row = 0; row < rows.Size(); ++row)
    numbers << (rows.Value(row, 0).isValid() ? rows.Value(row, 0).toString() : "-");
  return numbers;
}

QStringList Numbers(const std::unique_ptr<RowPage>& rows) {
  return Numbers(*rows);
}

QStringList Numbers(const RowSource::Row& row) {
  ConvertedPage page(int(row.values.size()));
  std::copy(row.values.begin(), row.values.end(), page.Add(row.rowid));
  return Numbers(page);
}

} // namespace

class Test_rowsource : public QObject {
  Q_OBJECT

  std::unique_ptr<Fixture> store;
  std::shared_ptr<Store> items;
  std::vector<qint64> rowids; // of the ten items, in order

private slots:
  void init() {
    store = std::make_unique<Fixture>();
    for (int i = 1; i <= 10; ++i)
      store->Item(i == 4 ? QVariant() : QVariant(QStringLiteral("N%1").arg(i)), i % 2 ? "1-VV" : "2-CC",
                  QVariant(), "2026-03-05", 24680.0);
    items = Store::Acquire("PISMA.DB");
    items->Columns("PISMA");
    items->Accept();
    const std::unique_ptr<RowSource> all = items->OpenRows(Query());
    const std::unique_ptr<RowPage> rows = all->Read(kNoRowid, all->Begin().lastRowid, 100, false);
    for (int row = 0; row < rows->Size(); ++row)
      rowids.push_back(rows->Rowid(row));
    QCOMPARE(rowids.size(), size_t(10));
  }
  void cleanup() {
    rowids.clear();
    items.reset();
    store.reset();
  }

  void reads() {
    const std::unique_ptr<RowSource> all = items->OpenRows(Query());
    const qint64 last = all->Begin().lastRowid;
    QCOMPARE(last, rowids.back());
    // clang-format off
    QCOMPARE(Numbers(all->Read(kNoRowid, last, 3, false)),     (QStringList{"N1", "N2", "N3"}));
    QCOMPARE(Numbers(all->Read(rowids[2], last, 3, false)),    (QStringList{"-", "N5", "N6"}));
    QCOMPARE(Numbers(all->Read(kNoRowid, last, 3, true)),      (QStringList{"N10", "N9", "N8"}));
    QCOMPARE(Numbers(all->Read(rowids[2], rowids[6], 9, true)), (QStringList{"N7", "N6", "N5", "-"}));
    QCOMPARE(all->Count(kNoRowid, last), 10);
    QCOMPARE(all->Count(rowids[2], rowids[6]), 4);
    QCOMPARE(Numbers(all->RowsBetween(rowids[3], rowids[4])), (QStringList{"-", "N5"}));
    QCOMPARE(Numbers(*all->Find(0, QString("N7"), last)),        QStringList{"N7"});
    QCOMPARE(Numbers(*all->Find(0, QVariant(), last)),           QStringList{"-"}); // a blank number
    QVERIFY(!all->Find(0, QString("N7"), rowids[5]));                              // beyond the range
    // clang-format on
    const std::unique_ptr<RowPage> first = all->Read(kNoRowid, last, 1, false);
    QCOMPARE(first->Value(0, 3), QVariant(QDate(2026, 3, 5)));
    QCOMPARE(first->Value(0, 4), QVariant(24680.0));
  }

  void aConditionNarrowsEveryRead() {
    Condition kind{{"VRSTA", CompareOp::Equal, {Operand::Kind::Text, "2-CC", 0}}};
    const std::unique_ptr<RowSource> cc = items->OpenRows(Query(kind, {QString("2-CC")}));
    const RowSource::Moment moment = cc->Begin();
    QCOMPARE(Numbers(cc->Read(kNoRowid, moment.lastRowid, 9, false)),
             (QStringList{"N2", "-", "N6", "N8", "N10"}));
    QCOMPARE(cc->Count(kNoRowid, moment.lastRowid), 5);
    QVERIFY(cc->InView(rowids[1]));
    QVERIFY(!cc->InView(rowids[0]));
    QVERIFY(!cc->Find(0, QString("N1"), moment.lastRowid)); // a 1-VV item
  }

  // Writes through a row as read: written only while it still holds what was read.
  void writesAreChecked_data() {
    QTest::addColumn<QString>("elsewhere"); // what another writer did first
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<int>("result");
    // clang-format off
    QTest::newRow("update, untouched")    << ""        << false << int(RowSource::WriteResult::Written);
    QTest::newRow("update, changed")      << "changed" << false << int(RowSource::WriteResult::Changed);
    QTest::newRow("update, deleted")      << "deleted" << false << int(RowSource::WriteResult::Deleted);
    QTest::newRow("delete, untouched")    << ""        << true  << int(RowSource::WriteResult::Written);
    QTest::newRow("delete, changed")      << "changed" << true  << int(RowSource::WriteResult::Changed);
    QTest::newRow("delete, deleted")      << "deleted" << true  << int(RowSource::WriteResult::Deleted);
    // clang-format on
  }
  void writesAreChecked() {
    QFETCH(QString, elsewhere);
    QFETCH(bool, deleting);
    QFETCH(int, result);
    const std::unique_ptr<RowSource> all = items->OpenRows(Query());
    const std::unique_ptr<RowPage> page = all->RowsBetween(rowids[4], rowids[4]);
    const RowSource::Row read{page->Rowid(0), page->Values(0, int(PismaLayout().fields.size()))};
    if (elsewhere == "changed") store->Sql("UPDATE PISMA SET PRIMALAC = 'ILIC' WHERE BROJPOSILJKE = 'N5'");
    if (elsewhere == "deleted") store->Sql("DELETE FROM PISMA WHERE BROJPOSILJKE = 'N5'");
    const RowSource::WriteResult written =
        deleting ? all->Delete(read.rowid, read.values)
                 : all->Update(read.rowid, read.values, {5}, {QString("MARKOVIC")});
    QCOMPARE(int(written), result);
    const QStringList now = store->Sql("SELECT coalesce(PRIMALAC, '-') FROM PISMA WHERE BROJPOSILJKE = 'N5'");
    if (elsewhere == "deleted" || (deleting && result == int(RowSource::WriteResult::Written)))
      QCOMPARE(now, QStringList());
    else if (elsewhere == "changed")
      QCOMPARE(now, QStringList{"ILIC"}); // nothing written over the other's change
    else
      QCOMPARE(now, QStringList{"MARKOVIC"});
  }

  // A number the server sends that no double holds (a column changed to numeric under the desk) is
  // refused naming the field, never read as 0.
  void aNumberThatDoesNotReadIsRefused() {
    if (!TestStore::OnServer()) QSKIP("server only: the folder stores doubles");
    // On a connection of its own: the store's prepared statements were planned for a double.
    items.reset();
    store->Sql("ALTER TABLE PISMA ALTER COLUMN PRPOSTA TYPE NUMERIC");
    store->Sql("UPDATE PISMA SET PRPOSTA = 1e400 WHERE BROJPOSILJKE = 'N1'");
    items = Store::Acquire("PISMA.DB");
    items->Columns("PISMA");
    items->Accept();
    const std::unique_ptr<RowSource> all = items->OpenRows(Query());
    try {
      all->Read(kNoRowid, all->Begin().lastRowid, 3, false);
      QFAIL("a number beyond a double was read");
    } catch (const EDatabaseError& error) {
      QVERIFY2(error.Message().endsWith("' is not a valid floating point value for field 'PRPOSTA'"),
               qPrintable(error.Message()));
    }
  }

  // A new row gets a row id above every id the table ever held, also after its last row was
  // deleted, and the count statement reads the kept count.
  void insertsTakeGrowingRowids() {
    const std::unique_ptr<RowSource> all = items->OpenRows(Query());
    store->Sql("DELETE FROM PISMA WHERE BROJPOSILJKE = 'N10'");
    const qint64 rowid = all->Insert({0, 1}, {QString("NEW"), QString("1-VV")}, false).rowid;
    QVERIFY(rowid > rowids.back());
    QCOMPARE(Numbers(all->RowsBetween(rowid, rowid)), QStringList{"NEW"});
    RowQuery count =
        Query({{"VRSTA", CompareOp::Equal, {Operand::Kind::Text, "1-VV", 0}}}, {QString("1-VV")});
    count.statement.kind = StatementKind::SelectCount;
    count.statement.countField = "BROJPOSILJKE";
    count.statement.countAlias = "SVI";
    QCOMPARE(items->OpenRows(count)->CountResult(), qint64(6)); // N1, N3, N5, N7, N9, NEW
  }
};

QTEST_GUILESS_MAIN(Test_rowsource)
#include "Test_rowsource.moc"
