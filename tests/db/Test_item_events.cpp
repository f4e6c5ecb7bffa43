#include "Fixture.h"
#include "platform/db/EventCause.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/drivers/Store.h"
#include "store/Layout.h"
#include "store/ServerEvents.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>
#include <csignal>
#include <future>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Each event as item|kind|event|code|previous item|previous kind, in number order.
const QString kEvents =
    "SELECT coalesce(\"ITEM\", '') || '|' || coalesce(\"KIND\", '') || '|' || \"EVENT\" || '|' || "
    "\"CODE\" || '|' || coalesce(\"PREVIOUS ITEM\", '') || '|' || coalesce(\"PREVIOUS KIND\", '') "
    "FROM \"ITEM EVENTS\" ORDER BY \"SEQ\"";

// Many outgoing items RR1, RR2, ... in one statement, with their events.
void ManyOutgoing(const Fixture& store, int items) {
  QCOMPARE(
      store.Sql("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < ?) SELECT 'RR' || i, '2-CC', 24680 FROM n",
                {items}),
      QStringList{});
}

TTable& OpenItems(TTable& items) {
  items.SetTableName("PISMA.DB");
  items.SetFieldDefs(FieldDefsOf(PismaLayout()));
  items.Open();
  return items;
}

// A process of its own that tells `ready` once it is under way, then runs `work` until it is killed;
// killed `afterMs` later. Returns the child's status.
int KilledWhile(int afterMs, const std::function<void(const std::function<void()>& ready)>& work) {
  int pipe_[2];
  if (pipe(pipe_) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_[0]);
    work([&] {
      (void)!write(pipe_[1], "r", 1);
      close(pipe_[1]);
    });
    _exit(0);
  }
  close(pipe_[1]);
  char ready = 0;
  (void)!read(pipe_[0], &ready, 1);
  close(pipe_[0]);
  std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

} // namespace

class TestItemEvents : public QObject {
  Q_OBJECT

private slots:
  // Whoever writes the items (here another tool, in plain SQL) writes their events.
  void anotherToolsWritesGetTheirEvents_data() {
    QTest::addColumn<QStringList>("statements");
    QTest::addColumn<QStringList>("events");
    const QString outgoing = "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('RR1', '1-VV')";
    const QString incoming =
        "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC) VALUES ('RR2', '3-RR', 'ANA')";
    const QString accepted = "RR1|1-VV|accepted|EMA||", received = "RR2|3-RR|received|EMG||";
    // clang-format off
    QTest::newRow("an outgoing item") << QStringList{outgoing} << QStringList{accepted};
    QTest::newRow("an incoming item") << QStringList{incoming} << QStringList{received};
    QTest::newRow("a recipient stored as the empty text is blank")
        << QStringList{"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRIMALAC) VALUES ('RR3', '2-CC', '')"}
        << QStringList{"RR3|2-CC|accepted|EMA||"};
    QTest::newRow("sent back: the recipient emptied")
        << QStringList{incoming, "UPDATE PISMA SET PRIMALAC = '' WHERE BROJPOSILJKE = 'RR2'"}
        << QStringList{received, "RR2|3-RR|returned|EMH||"};
    QTest::newRow("sent back: the recipient taken away")
        << QStringList{incoming, "UPDATE PISMA SET PRIMALAC = NULL"}
        << QStringList{received, "RR2|3-RR|returned|EMH||"};
    QTest::newRow("the number corrected")
        << QStringList{outgoing, "UPDATE PISMA SET BROJPOSILJKE = 'RR9'"}
        << QStringList{accepted, "RR9|1-VV|corrected||RR1|1-VV"};
    QTest::newRow("the kind corrected, of an item without a number")
        << QStringList{"INSERT INTO PISMA (VRSTA) VALUES ('1-VV')", "UPDATE PISMA SET VRSTA = '2-CC'"}
        << QStringList{"|1-VV|accepted|EMA||", "|2-CC|corrected|||1-VV"};
    QTest::newRow("corrected and sent back at once")
        << QStringList{incoming, "UPDATE PISMA SET VRSTA = '1-VV', PRIMALAC = ''"}
        << QStringList{received, "RR2|1-VV|corrected||RR2|3-RR", "RR2|1-VV|returned|EMH||"};
    QTest::newRow("other fields changed: no event")
        << QStringList{outgoing, "UPDATE PISMA SET VREDNOST = 5, DATUM = '2024-03-15', BROJPOSILJKE = 'RR1'"}
        << QStringList{accepted};
    QTest::newRow("a recipient given to an outgoing item: no step")
        << QStringList{outgoing, "UPDATE PISMA SET PRIMALAC = 'ANA'"} << QStringList{accepted};
    QTest::newRow("deleted without a mark")
        << QStringList{outgoing, incoming, "DELETE FROM PISMA"}
        << QStringList{accepted, received, "RR1|1-VV|deleted|||", "RR2|3-RR|deleted|||"};
    if (TestStore::OnServer())
      QTest::newRow("emptied by TRUNCATE")
          << QStringList{outgoing, incoming, "TRUNCATE \"PISMA\""}
          << QStringList{accepted, received, "RR1|1-VV|deleted|||", "RR2|3-RR|deleted|||"};
    // clang-format on
  }
  void anotherToolsWritesGetTheirEvents() {
    QFETCH(QStringList, statements);
    QFETCH(QStringList, events);
    Fixture store;
    for (const QString& statement : statements)
      QCOMPARE(store.Sql(statement), QStringList{});
    QCOMPARE(store.Sql(kEvents), events);
  }

  // The office, the moment with its offset and the counter; numbers that only grow.
  void anEventSaysWhereWhenAndWho() {
    Fixture store;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    store.Item("RR1", "1-VV", Fixture::Null());
    store.Item("RR2", "1-VV", "ANA");
    store.Sql("DELETE FROM PISMA");
    store.Item("RR3", "1-VV", Fixture::Null());
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    QCOMPARE(store.Sql("SELECT \"SEQ\" FROM \"ITEM EVENTS\" ORDER BY \"SEQ\""),
             (QStringList{"1", "2", "3", "4", "5"}));
    QCOMPARE(store.Sql("SELECT DISTINCT \"OFFICE\" FROM \"ITEM EVENTS\""), QStringList{"24680"});
    const QString counter = TestStore::OnServer() ? store.Sql("SELECT session_user").value(0) : QString();
    QCOMPARE(store.Sql("SELECT DISTINCT \"COUNTER\" FROM \"ITEM EVENTS\""), QStringList{counter});
    static const QRegularExpression iso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$");
    for (const QString& stamp : store.Sql("SELECT \"STAMP\" FROM \"ITEM EVENTS\"")) {
      QVERIFY2(iso.match(stamp).hasMatch(), qPrintable(stamp));
      const QDateTime moment = QDateTime::fromString(stamp, Qt::ISODate);
      QVERIFY2(moment >= before && moment <= after, qPrintable(stamp));
    }
  }

  // The folder names the host of the desk that took the file.
  void theFoldersCounterIsTheDesksHost() {
    FOLDER_ONLY("a server names the role");
    Fixture store;
    TTable items("Table1");
    OpenItems(items);
    items.Insert();
    items.FieldByName("BROJPOSILJKE")->SetAsString("RR1");
    items.Post();
    QCOMPARE(store.Sql("SELECT \"COUNTER\" FROM \"ITEM EVENTS\""), QStringList{QSysInfo::machineHostName()});
  }

  // The desk's deletions say the step they stand for, by a row written or a statement run; the mark
  // ends with its scope, and none is left in the store.
  void theDesksDeletionsSayTheirStep_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("byStatement");
    QTest::addColumn<QString>("event");
    QTest::newRow("handed out") << "delivered" << false << "RR1|2-CC|delivered|EMI||";
    QTest::newRow("closed by the day") << "sent" << true << "RR1|2-CC|sent|||";
    QTest::newRow("kept past its days") << "returned" << true << "RR1|2-CC|returned|EMH||";
    QTest::newRow("BRISI: no mark") << "" << false << "RR1|2-CC|deleted|||";
  }
  void theDesksDeletionsSayTheirStep() {
    QFETCH(QString, cause);
    QFETCH(bool, byStatement);
    QFETCH(QString, event);
    Fixture store;
    ManyOutgoing(store, 2);
    TTable items("Table1");
    OpenItems(items);
    TQuery statement("Query1");
    statement.SQL()->Add("DELETE FROM PISMA WHERE BROJPOSILJKE = 'RR1'");
    {
      std::optional<EventCause> marked;
      if (!cause.isEmpty()) marked.emplace(cause);
      if (byStatement)
        statement.ExecSQL();
      else
        items.Delete();
    }
    // The next deletion has no mark.
    items.Close();
    OpenItems(items);
    items.Delete();
    QCOMPARE(store.Sql(kEvents).mid(2), (QStringList{event, "RR2|2-CC|deleted|||"}));
    if (!TestStore::OnServer())
      QCOMPARE(store.Sql("SELECT count(*) FROM \"ITEM EVENT CAUSE\""), QStringList{"0"});
  }

  // A desk killed while it posts items leaves each stored item with its event, and no event of an
  // item it did not store.
  void aKillWhilePostingLeavesNoChangeWithoutItsEvent_data() {
    QTest::addColumn<int>("afterMs");
    for (const int ms : {0, 7, 23, 61, 150})
      QTest::addRow("killed %d ms in", ms) << ms;
  }
  void aKillWhilePostingLeavesNoChangeWithoutItsEvent() {
    QFETCH(int, afterMs);
    Fixture store;
    const int status = KilledWhile(afterMs, [](const std::function<void()>& ready) {
      TTable items("Table1");
      OpenItems(items);
      for (int item = 1;; ++item) {
        items.Insert();
        items.FieldByName("BROJPOSILJKE")->SetAsString(QStringLiteral("RR%1").arg(item));
        items.FieldByName("VRSTA")->SetAsString("2-CC");
        items.Post();
        if (item == 1) ready();
      }
    });
    QVERIFY(WIFSIGNALED(status));
    const QStringList stored = store.Sql("SELECT BROJPOSILJKE FROM PISMA ORDER BY rowid");
    QVERIFY(!stored.isEmpty());
    QCOMPARE(store.Sql("SELECT \"ITEM\" FROM \"ITEM EVENTS\" WHERE \"EVENT\" = 'accepted' ORDER BY \"SEQ\""),
             stored);
    QCOMPARE(store.Sql("SELECT count(*) FROM \"ITEM EVENTS\""), QStringList{QString::number(stored.size())});
  }

  // Killed during the end of day, the desk leaves every item either still there or sent, never both
  // and never neither, and the old events removed only once the day's deletions are done. A kill
  // between the deletions and the removal leaves the old events to the next end of day.
  void aKillDuringTheEndOfDayLeavesNoChangeWithoutItsEvent_data() {
    QTest::addColumn<int>("afterMs");
    for (const int ms : {0, 5, 20, 60, 200})
      QTest::addRow("killed %d ms in", ms) << ms;
  }
  void aKillDuringTheEndOfDayLeavesNoChangeWithoutItsEvent() {
    QFETCH(int, afterMs);
    Fixture store;
    const int items = 30000;
    ManyOutgoing(store, items);
    // An old event, removed by the day's own transaction.
    store.Sql("UPDATE \"ITEM EVENTS\" SET \"STAMP\" = '2020-01-01T10:00:00+01:00' WHERE \"ITEM\" = 'RR1'");
    const int status = KilledWhile(afterMs, [](const std::function<void()>& ready) {
      TQuery day("Query1");
      day.SQL()->Add("DELETE  FROM PISMA");
      day.SQL()->Add("WHERE PRIMALAC = ''");
      const std::shared_ptr<Store> items = Store::Acquire("PISMA.DB");
      items->CloseDay(90, 90, [&] {
        const EventCause sent("sent");
        ready();
        day.ExecSQL();
      });
      // Done before the kill: the next closing finds nothing, as a clerk would run it again.
      for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    QVERIFY(WIFSIGNALED(status));
    const int left = store.Sql("SELECT count(*) FROM PISMA").value(0).toInt();
    const int sent =
        store.Sql("SELECT count(*) FROM \"ITEM EVENTS\" WHERE \"EVENT\" = 'sent'").value(0).toInt();
    QCOMPARE(left + sent, items);
    QVERIFY2(left == 0 || left == items,
             qPrintable(QString::number(left))); // one statement, whole or not at all
    const int oldKept =
        store.Sql("SELECT count(*) FROM \"ITEM EVENTS\" WHERE \"ITEM\" = 'RR1' AND \"EVENT\" = 'accepted'")
            .value(0)
            .toInt();
    if (left == items) QCOMPARE(oldKept, 1);
    QCOMPARE(store.Sql("SELECT count(*) FROM \"ITEM EVENTS\" WHERE \"EVENT\" = 'accepted'"),
             QStringList{QString::number(items - 1 + oldKept)});
  }

  // The end of day keeps the events of the days set, and the events of the day it closes.
  void theEndOfDayKeepsTheEventsOfTheDaysSet_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("90 days") << 90 << QStringList{"RR2", "RR3", "RR4", "RR1"};
    QTest::newRow("30 days") << 30 << QStringList{"RR3", "RR4", "RR1"};
    QTest::newRow("1 day") << 1 << QStringList{"RR4", "RR1"};
  }
  void theEndOfDayKeepsTheEventsOfTheDaysSet() {
    QFETCH(int, days);
    QFETCH(QStringList, kept);
    Fixture store;
    ManyOutgoing(store, 4);
    const auto ago = [](int days) {
      return QDateTime::currentDateTimeUtc().addDays(-days).toString("yyyy-MM-ddTHH:mm:ss") + "+00:00";
    };
    const int ages[] = {100, 80, 20};
    for (int i = 0; i < 3; ++i)
      store.Sql("UPDATE \"ITEM EVENTS\" SET \"STAMP\" = ? WHERE \"SEQ\" = ?", {ago(ages[i]), i + 1});
    TQuery day("Query1");
    day.SQL()->Add("DELETE FROM PISMA WHERE BROJPOSILJKE = 'RR1'");
    Store::Acquire("PISMA.DB")->CloseDay(90, days, [&] {
      const EventCause sent("sent");
      day.ExecSQL();
    });
    QCOMPARE(store.Sql("SELECT \"ITEM\" FROM \"ITEM EVENTS\" ORDER BY \"SEQ\""), kept);
  }

  // On a server a number is taken in commit order: a writer waits for the one that took the last
  // number until it ends, so a collector that read "SEQ > last" never meets a lower one later; the
  // number of one that rolled back is never used.
  void theServerNumbersEventsInCommitOrder_data() {
    QTest::addColumn<bool>("firstCommits");
    QTest::newRow("the first commits") << true;
    QTest::newRow("the first rolls back") << false;
  }
  void theServerNumbersEventsInCommitOrder() {
    if (!TestStore::OnServer()) QSKIP("the folder's writers take turns for the whole transaction");
    QFETCH(bool, firstCommits);
    Fixture store;
    ServerLink first(store.Store().Server()), second(store.Store().Server());
    const QString insert = "INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ($1)";
    QVERIFY(first.Begin().Ok());
    QVERIFY(first.Run(insert, {"FIRST"}).Ok());
    auto later = std::async(std::launch::async, [&] {
      second.Begin();
      second.Run(insert, {"SECOND"});
      return second.Commit().Ok();
    });
    QCOMPARE(later.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    QCOMPARE(store.Sql("SELECT count(*) FROM \"ITEM EVENTS\""), QStringList{"0"});
    QVERIFY((firstCommits ? first.Commit() : first.Rollback()).Ok());
    QVERIFY(later.get());
    const QStringList numbered = firstCommits ? QStringList{"1 FIRST", "2 SECOND"} : QStringList{"2 SECOND"};
    QCOMPARE(store.Sql("SELECT \"SEQ\" || ' ' || \"ITEM\" FROM \"ITEM EVENTS\" ORDER BY \"SEQ\""), numbered);
  }

  // A store made before the events were kept gains them: the folder when a desk takes it, the server
  // by postdesk-init's creation.
  void aStoreWithoutEventsGainsThem() {
    Fixture store;
    if (TestStore::OnServer()) {
      ServerLink admin(store.Store().Server());
      QVERIFY(admin
                  .RunScript("DROP TABLE \"ITEM EVENTS\"; DROP SEQUENCE \"ITEM EVENT COUNTER\"; DROP "
                             "FUNCTION \"ITEM EVENTS\"() "
                             "CASCADE; DROP FUNCTION \"ITEM EVENTS KEPT\"(integer)")
                  .Ok());
      QVERIFY(!ServerKeepsEvents(admin));
      store.Item("RR0", "1-VV", Fixture::Null()); // before: no event
      QCOMPARE(CreateServerTables(admin), QString());
      QVERIFY(ServerKeepsEvents(admin));
    } else {
      QCOMPARE(
          store.Sql(
              "DROP TRIGGER \"ITEM EVENTS INSERT\"; DROP TRIGGER \"ITEM EVENTS DELETE\"; DROP TRIGGER "
              "\"ITEM EVENTS UPDATE\"; DROP TABLE \"ITEM EVENTS\"; DROP TABLE \"ITEM EVENT CAUSE\"; DROP "
              "TABLE \"ITEM EVENT HOST\""),
          QStringList{});
      QCOMPARE(store.Sql("SELECT count(*) FROM sqlite_master WHERE name LIKE 'ITEM EVENT%'"),
               QStringList{"0"});
      store.Item("RR0", "1-VV", Fixture::Null()); // before: no event
    }
    TTable items("Table1");
    OpenItems(items);
    items.Insert();
    items.FieldByName("BROJPOSILJKE")->SetAsString("RR1");
    items.FieldByName("VRSTA")->SetAsString("1-VV");
    items.Post();
    QCOMPARE(store.Sql(kEvents), QStringList{"RR1|1-VV|accepted|EMA||"});
  }
};

QTEST_GUILESS_MAIN(TestItemEvents)
#include "Test_item_events.moc"
