// A field added to the items' layout: an existing store, made and filled by the desk's own
// layout, gains it when evolved to a copy of the layout holding it, on the folder (at once and
// by the background upgrade) and on the server, its rows intact, and the desk then writes and
// reads the field while the kept counts and the ids of new rows stay right.
#include "Fixture.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/drivers/StoreUpgrade.h"
#include "store/CreateTables.h"
#include "store/Layout.h"
#include "store/RequiredFields.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"

#include <QTest>

namespace {

// The items' layout with one field more, as its next version would add it.
TableLayout NextItemsLayout() {
  TableLayout layout = PismaLayout();
  layout.fields.push_back({"NAPOMENA", StoreType::Text, 40, 2});
  return layout;
}

enum class Way { AtOnce, InTheBackground };

// Evolves the test's store to `layout` as its store does: the folder's upgrade (at once, or on a
// thread of its own as a large store's is) or the server's, in a transaction of its own.
QString Evolve(const Fixture& store, const TableLayout& layout, Way way) {
  if (TestStore::OnServer()) {
    ServerLink link(store.Store().Server());
    ServerTransaction transaction(link);
    if (const QString error = EvolveServerTable(link, layout); !error.isEmpty()) return error;
    const ServerResult committed = transaction.Commit();
    return committed.Ok() ? QString() : committed.Error();
  }
  if (way == Way::InTheBackground) {
    std::atomic<bool> counts = false, marks = false, events = false;
    { const StoreUpgrade upgrade(store.Path("PISMA.DB"), layout, counts, marks, events); }
    return counts && marks ? QString() : QStringLiteral("the upgrade lost the counts or the marks");
  }
  sqlite3* db = nullptr;
  QString error = sqlite3_open_v2(QFile::encodeName(store.Path("PISMA.DB")).constData(), &db,
                                  SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                      ? UpgradeTableFile(db, layout)
                      : QStringLiteral("cannot open");
  sqlite3_close(db);
  return error;
}

int RecordedVersion(const Fixture& store, const TableLayout& layout) {
  if (TestStore::OnServer()) {
    ServerLink link(store.Store().Server());
    return ServerLayoutVersion(link, layout);
  }
  return store.Sql("PRAGMA user_version").value(0).toInt();
}

QString DeskCount(const QString& kind) {
  TQuery query("Query1");
  query.SQL()->Add("select count(brojposiljke) as suma from pisma where vrsta = :VRSTA");
  query.ParamByName("VRSTA")->SetAsString(kind);
  query.Open();
  return query.FieldByName("suma")->AsString();
}

} // namespace

class Test_evolution : public QObject {
  Q_OBJECT

private slots:
  void anExistingStoreGainsTheField_data() {
    QTest::addColumn<Way>("way");
    QTest::newRow("at once") << Way::AtOnce;
    QTest::newRow("in the background") << Way::InTheBackground;
  }
  void anExistingStoreGainsTheField() {
    QFETCH(Way, way);
    if (way == Way::InTheBackground) FOLDER_ONLY("the server is evolved by postdesk-init, at once");
    Fixture store;
    const TableLayout layout = NextItemsLayout();
    QCOMPARE(LayoutVersion(PismaLayout()), 1);
    QCOMPARE(LayoutVersion(layout), 2);
    store.Item("RR1", "1-VV", "PETROVIC", Fixture::Iso(QDate(2026, 12, 30)), 24680.0, "DA");
    store.Item("RR2", "1-VV", Fixture::Null());
    store.Item("RR3", "3-RR", "JOVIC");
    const QString rows = "SELECT BROJPOSILJKE || '/' || coalesce(VRSTA, '') || '/' || coalesce(PRIMALAC, '') "
                         "|| '/' || coalesce(\"VAN VRECE\", '') FROM PISMA ORDER BY rowid";
    const QStringList before = store.Sql(rows);
    const QString lastId = store.Sql("SELECT max(rowid) FROM PISMA").value(0);

    QCOMPARE(Evolve(store, layout, way), QString());
    QCOMPARE(store.Sql(rows), before);
    QCOMPARE(store.Sql("SELECT \"NAPOMENA\" FROM PISMA ORDER BY rowid"),
             (QStringList{"NULL", "NULL", "NULL"}));
    QCOMPARE(RecordedVersion(store, layout), 2);
    // The server's archive of the day's copies holds the same fields; the folder copies its files.
    if (TestStore::OnServer())
      QCOMPARE(store.Sql("SELECT \"NAPOMENA\" FROM \"PISMA ARCHIVE\""), QStringList{});
    // Evolved once: a second run finds nothing to add.
    QCOMPARE(Evolve(store, layout, way), QString());
    QCOMPARE(RecordedVersion(store, layout), 2);

    // The last item goes, and the desk, declaring the new layout's fields, registers one with the
    // new field: it gets an id above every id used, and the counts follow.
    store.Sql("DELETE FROM PISMA WHERE BROJPOSILJKE = 'RR3'");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.SetFieldDefs(FieldDefsOf(layout));
    table.Open();
    table.Insert();
    table.FieldByName("BROJPOSILJKE")->SetAsString("RR4");
    table.FieldByName("VRSTA")->SetAsString("3-RR");
    table.FieldByName("NAPOMENA")->SetAsString("LOMLJIVO");
    table.Post();
    table.Close();
    QCOMPARE(store.Sql("SELECT \"NAPOMENA\" FROM PISMA WHERE BROJPOSILJKE = 'RR4'"), QStringList{"LOMLJIVO"});
    QVERIFY(store.Sql("SELECT rowid FROM PISMA WHERE BROJPOSILJKE = 'RR4'").value(0).toLongLong() >
            lastId.toLongLong());
    QCOMPARE(DeskCount("1-VV"), QString("2"));
    QCOMPARE(DeskCount("3-RR"), QString("1"));
    QCOMPARE(store.Sql("SELECT sum(N) FROM \"PISMA COUNTS\""), store.Sql("SELECT count(*) FROM PISMA"));
  }

  // The bag counts' file is refused without one of its fields, but only of those of the version
  // it was made for: a later one is added.
  void aRequiredFieldOfALaterVersionIsAddedNotRefused_data() {
    QTest::addColumn<int>("since");
    QTest::addColumn<QString>("refused");
    QTest::newRow("of the file's version") << 1 << "PE KOLETI";
    QTest::newRow("of a later version") << 2 << "";
  }
  void aRequiredFieldOfALaterVersionIsAddedNotRefused() {
    FOLDER_ONLY("the folder's files are refused without a required field");
    QFETCH(int, since);
    QFETCH(QString, refused);
    Fixture store;
    TableLayout layout = VreceLayout();
    layout.fields.push_back({"PE KOLETI", StoreType::Integer, 0, since});
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(store.Path("VRECE.DB")).constData(), &db,
                             SQLITE_OPEN_READWRITE, nullptr),
             SQLITE_OK);
    QCOMPARE(MissingRequiredField(db, layout), refused);
    if (refused.isEmpty()) {
      QCOMPARE(UpgradeTableFile(db, layout), QString());
      QCOMPARE(MissingRequiredField(db, layout), QString());
    }
    sqlite3_close(db);
    QCOMPARE(
        store.Sql("SELECT count(*) FROM pragma_table_info('VRECE') WHERE name = 'PE KOLETI'", {}, "VRECE.DB"),
        QStringList{refused.isEmpty() ? "1" : "0"});
  }

  // A store made by the next version records it, and has nothing to gain.
  void aStoreMadeForTheLayoutRecordsItsVersion() {
    FOLDER_ONLY("the server's tables are made for the desk's own layouts");
    QTemporaryDir dir;
    const TableLayout layout = NextItemsLayout();
    const QString path = dir.filePath("PISMA.DB");
    QCOMPARE(CreateTableFile(path, layout), QString());
    QCOMPARE(TestStore::FileRows(path, "PRAGMA user_version"), (std::vector<QStringList>{{"2"}}));
    QCOMPARE(TestStore::FileRows(path, "SELECT type FROM pragma_table_info('PISMA') WHERE name = 'NAPOMENA'"),
             (std::vector<QStringList>{{"VARCHAR(40)"}}));
  }
};

QTEST_GUILESS_MAIN(Test_evolution)
#include "Test_evolution.moc"
