// Writes through a row read earlier land only on that row as it was read: another desk on the
// same store (a second connection) deletes the row, stores another item where it was (which
// never takes its row id), or changes a field of it, also while the write waits for the row,
// and the write is refused, nothing is written and the view is re-read.
#include "Fixture.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/ServerSchema.h"

#include <QDeadlineTimer>
#include <QTest>
#include <optional>
#include <thread>

namespace {

// Number and recipient of every stored row, in store order.
QStringList Stored(const Fixture& store) {
  return store.Sql("SELECT BROJPOSILJKE || '/' || coalesce(PRIMALAC, '') FROM PISMA ORDER BY rowid");
}

// What the other desk does to the row C (the last, whose row id SQLite alone would give to the
// next item): its end of day deleting it, another item or the same one registered after it.
void Elsewhere(const Fixture& store, const QString& what) {
  if (what == "deleted" || what == "replaced" || what == "registered again")
    store.Sql("DELETE FROM PISMA WHERE BROJPOSILJKE = 'C'");
  if (what == "replaced") store.Item("D", "1-VV", "ILIC");
  if (what == "registered again") store.Item("C", "1-VV", QVariant(), "2024-03-15", 24680.0);
  if (what == "changed") store.Sql("UPDATE PISMA SET PRIMALAC = 'MARKOVIC' WHERE BROJPOSILJKE = 'C'");
  if (what == "blank written as empty text")
    store.Sql("UPDATE PISMA SET VRSTAR = '' WHERE BROJPOSILJKE = 'C'");
}

// Another desk changes C in a transaction of its own and stores the change once this desk's
// write waits for it: on the server for the row the transaction holds, which the server tells;
// on the folder for the file's write lock, which nothing tells, so the change is stored after a
// moment and the write must see it either way.
class ChangeWhileTheWriteWaits {
public:
  explicit ChangeWhileTheWriteWaits(const Fixture& store) {
    if (TestStore::OnServer()) {
      server_ = std::make_unique<ServerLink>(store.Store().Server());
      QVERIFY(server_->Begin().Ok());
      QVERIFY(
          server_->RunScript("UPDATE \"PISMA\" SET \"PRIMALAC\" = 'MARKOVIC' WHERE \"BROJPOSILJKE\" = 'C'")
              .Ok());
      commit_ = std::thread([this] {
        const QDeadlineTimer patience(10000);
        while (server_->RunScript("SELECT 1 FROM pg_locks WHERE NOT granted AND "
                                  "pg_backend_pid() = ANY(pg_blocking_pids(pid))")
                       .Rows() == 0 &&
               !patience.hasExpired())
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        server_->Commit();
      });
      return;
    }
    QCOMPARE(sqlite3_open(QFile::encodeName(store.Path("PISMA.DB")).constData(), &folder_), SQLITE_OK);
    QCOMPARE(sqlite3_exec(folder_,
                          "BEGIN IMMEDIATE; UPDATE PISMA SET PRIMALAC = 'MARKOVIC' WHERE BROJPOSILJKE = 'C'",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    commit_ = std::thread([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      sqlite3_exec(folder_, "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  ~ChangeWhileTheWriteWaits() {
    if (commit_.joinable()) commit_.join();
    sqlite3_close(folder_);
  }

private:
  std::unique_ptr<ServerLink> server_;
  sqlite3* folder_ = nullptr;
  std::thread commit_;
};

} // namespace

class Test_stale_rows : public QObject {
  Q_OBJECT

private slots:
  void aWriteThroughAStaleRowIsRefused_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("elsewhere");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("current"); // the number shown afterwards
    const QString changed = kRecordChanged, deleted = kRecordDeleted;
    // clang-format off
    QTest::newRow("post, row deleted")           << "post"   << "deleted"  << deleted << QStringList{"A/PETROVIC", "B/"}                    << "B";
    QTest::newRow("post, another item stored after it") << "post"   << "replaced" << deleted << QStringList{"A/PETROVIC", "B/", "D/ILIC"}          << "D";
    QTest::newRow("post, a field changed")       << "post"   << "changed"  << changed << QStringList{"A/PETROVIC", "B/", "C/MARKOVIC"}      << "C";
    QTest::newRow("post, a field changed while the write waits for the row") << "post" << "changed while the write waits" << changed << QStringList{"A/PETROVIC", "B/", "C/MARKOVIC"} << "C";
    QTest::newRow("delete, row deleted")         << "delete" << "deleted"  << deleted << QStringList{"A/PETROVIC", "B/"}                    << "B";
    QTest::newRow("delete, another item stored after it") << "delete" << "replaced" << deleted << QStringList{"A/PETROVIC", "B/", "D/ILIC"}        << "D";
    QTest::newRow("delete, a field changed")     << "delete" << "changed"  << changed << QStringList{"A/PETROVIC", "B/", "C/MARKOVIC"}      << "C";
    QTest::newRow("delete, the same item registered again") << "delete" << "registered again" << deleted << QStringList{"A/PETROVIC", "B/", "C/"} << "C";
    QTest::newRow("post, the same item registered again")   << "post"   << "registered again" << deleted << QStringList{"A/PETROVIC", "B/", "C/"} << "C";
    QTest::newRow("delete while editing, another item stored after it") << "edit, delete" << "replaced" << deleted << QStringList{"A/PETROVIC", "B/", "D/ILIC"} << "D";
    QTest::newRow("post, blank stored as empty text is still blank") << "post"   << "blank written as empty text" << "" << QStringList{"A/PETROVIC", "B/", "C/X"} << "C";
    QTest::newRow("delete, nothing changed elsewhere") << "delete" << "" << "" << QStringList{"A/PETROVIC", "B/"}                             << "B";
    // clang-format on
  }
  void aWriteThroughAStaleRowIsRefused() {
    QFETCH(QString, operation);
    QFETCH(QString, elsewhere);
    QFETCH(QString, error);
    QFETCH(QStringList, stored);
    QFETCH(QString, current);
    Fixture store;
    store.Item("A", "1-VV", "PETROVIC");
    store.Item("B", "1-VV", QVariant());
    store.Item("C", "1-VV", QVariant(), "2024-03-15", 24680.0);
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    table.Last();
    if (operation.startsWith("edit")) table.Edit();
    std::optional<ChangeWhileTheWriteWaits> meanwhile;
    if (elsewhere == "changed while the write waits")
      meanwhile.emplace(store);
    else
      Elsewhere(store, elsewhere);
    const QString failed = ErrorOf([&] {
      if (operation == "post") {
        table.Edit();
        table.FieldByName("PRIMALAC")->SetAsString("X");
        table.Post();
      } else {
        table.Delete();
      }
    });
    meanwhile.reset();
    QCOMPARE(failed, error);
    QCOMPARE(Stored(store), stored);
    QCOMPARE(table.State(), TDataSetState::dsBrowse);
    QCOMPARE(table.RecordCount(), stored.size());
    QCOMPARE(table.FieldByName("BROJPOSILJKE")->AsString(), current);
  }

  // A live query deletes only the item it listed: an item stored after it was deleted never
  // takes its row id, so the deletion is refused as of a row deleted.
  void aLiveQueryDeletesOnlyTheItemItListed() {
    Fixture store;
    store.Item("A", "1-VV", QVariant(), QVariant(), 24680.0);
    store.Item("B", "1-VV", QVariant(), QVariant(), 24680.0);
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    query.SQL()->Add("WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''");
    query.Params(0)->SetAsString("1-VV");
    query.SetRequestLive(true);
    query.Open();
    query.Last();
    store.Sql("DELETE FROM PISMA WHERE BROJPOSILJKE = 'B'");
    store.Item("N", "1-VV", QVariant(), QVariant(), 24680.0);
    QCOMPARE(ErrorOf([&] { query.Delete(); }), QString(kRecordDeleted));
    QCOMPARE(Stored(store), (QStringList{"A/", "N/"}));
    QCOMPARE(query.FieldByName("BROJPOSILJKE")->AsString(), QString("N"));
    query.Delete(); // the view now shows N as stored
    QCOMPARE(Stored(store), QStringList{"A/"});
  }

  // A statement's deletions, by this desk or by another on the same store (another process),
  // make a dataset stale until it reads again; Resync keeps a row being entered.
  void aStatementsDeletionsMakeADatasetStale_data() {
    QTest::addColumn<bool>("otherDesk");
    QTest::newRow("this desk") << false;
    QTest::newRow("another desk") << true;
  }
  void aStatementsDeletionsMakeADatasetStale() {
    QFETCH(bool, otherDesk);
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    const auto run = [&](const QString& statement) {
      if (otherDesk) {
        QCOMPARE(RunAsOtherDesk(OTHER_DESK, statement), QString());
        return;
      }
      TQuery query("Query1");
      query.SQL()->Add(statement);
      query.ExecSQL();
    };
    run("DELETE FROM PISMA WHERE VRSTA = '2-CC'");
    QTest::qWait(50);
    QVERIFY(!table.Stale()); // it deleted nothing
    table.Insert();
    table.FieldByName("BROJPOSILJKE")->SetAsString("N");
    run("DELETE FROM PISMA");
    QTRY_VERIFY(table.Stale()); // another desk's word may take a moment to arrive
    table.Resync();
    QVERIFY(!table.Stale());
    QCOMPARE(table.State(), TDataSetState::dsInsert);
    QCOMPARE(table.RecordCount(), 0);
    QCOMPARE(table.FieldByName("BROJPOSILJKE")->AsString(), QString("N"));
    table.Post();
    QCOMPARE(Stored(store), QStringList{"N/"});
  }

  // A row another tool stored with a value in another form than the desk writes (a date with a
  // time, shown as its day; a date as text in the short format, a number as text, an integer in
  // a number field) shows that value, and can be changed and deleted: the write check compares the row as it
  // reads it, not the form the desk would store.
  void aRowStoredInAnotherFormCanBeChangedAndDeleted_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("a date with a time at midnight") << "DATUM"   << "'2026-12-25 00:00:00'" << "25.12.2026";
    QTest::newRow("a date with a time")             << "DATUM"   << "'2026-12-25T10:00'"    << "25.12.2026";
    QTest::newRow("a date in the short format")     << "DATUM"   << "'25.12.2026'"          << "25.12.2026";
    QTest::newRow("a number as text")               << "PRPOSTA" << "'24680 VORANJE'"       << "24680 VORANJE";
    QTest::newRow("an integer in a number field")   << "PRPOSTA" << "24680"                 << "24680";
    // clang-format on
  }
  void aRowStoredInAnotherFormCanBeChangedAndDeleted() {
    FOLDER_ONLY("a table file's values of any type");
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    Fixture store;
    store.Sql("INSERT INTO PISMA (BROJPOSILJKE, " + field + ") VALUES ('A', " + stored + ")");
    const QStringList form = store.Sql("SELECT typeof(" + field + ") || ':' || " + field + " FROM PISMA");
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    QCOMPARE(table.FieldByName(field)->AsString(), shown);
    table.Edit();
    table.FieldByName("PRIMALAC")->SetAsString("ILIC");
    QCOMPARE(ErrorOf([&] { table.Post(); }), QString());
    QCOMPARE(Stored(store), QStringList{"A/ILIC"});
    QCOMPARE(store.Sql("SELECT typeof(" + field + ") || ':' || " + field + " FROM PISMA"), form);
    QCOMPARE(ErrorOf([&] { table.Delete(); }), QString());
    QCOMPARE(Stored(store), QStringList());
  }

  // Another office's desk on another schema of the same server database deletes its rows: this
  // desk's views are not taken for stale.
  void anotherSchemasDeletionsLeaveTheViewsAlone() {
    if (!TestStore::OnServer()) QSKIP("server only: schemas of one database");
    Fixture store;
    store.Item("A", "1-VV", QVariant());
    ServerSchema otherOffice;
    QCOMPARE(CreateServerTables(otherOffice.Admin()), QString());
    QVERIFY(otherOffice.Admin().RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ('Z')").Ok());
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    table.Open();
    QCOMPARE(RunAsOtherDesk(OTHER_DESK, "DELETE FROM PISMA", otherOffice.ConnectionString()), QString());
    QTest::qWait(100);
    QVERIFY(!table.Stale());
    QCOMPARE(Stored(store), QStringList{"A/"});
  }
};

QTEST_GUILESS_MAIN(Test_stale_rows)
#include "Test_stale_rows.moc"
