// A commit whose answer is lost: the server made it durable and stopped at once before it said
// so. Posted again while the server is down, once it is back, or with a field changed meanwhile,
// a new row is stored once and holds what was posted last; a correction or a deletion posted
// again is no change by another user.
#include "Fixture.h"
#include "OwnClusters.h"
#include "platform/db/TTable.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

namespace {

void Set(TDataSet& table, const QString& field, const QString& text) {
  table.FieldByName(field)->SetAsString(text);
}

} // namespace

class Test_lost_answers : public QObject {
  Q_OBJECT

  OwnClusters clusters_;
  QString cluster_;
  QString server_;

  // "start", "crash" (stops the server at once, keeping the cluster), "resume", "stop".
  void Server(const QString& verb) { OwnClusters::Run({verb, cluster_}); }

  // Each item as "number recipient", in row order.
  QStringList Rows() {
    ServerLink link(server_);
    const ServerResult rows = link.Run(
        "SELECT \"BROJPOSILJKE\" || ' ' || coalesce(\"PRIMALAC\", '') FROM \"PISMA\" ORDER BY rowid");
    QStringList items;
    for (int row = 0; row < rows.Rows(); ++row)
      items << rows.Text(row, 0);
    return items;
  }

  // With `hold`, a commit made with synchronous_commit on (the desk's, see initTestCase) waits
  // for a standby that never comes: it is durable, its answer held back. True once in effect.
  bool HoldAnswers(bool hold) {
    ServerLink link(server_);
    if (!link.RunScript(hold ? "ALTER SYSTEM SET synchronous_standby_names = 'nowhere'"
                             : "ALTER SYSTEM RESET synchronous_standby_names")
             .Ok() ||
        !link.RunScript("SELECT pg_reload_conf()").Ok())
      return false;
    const QDeadlineTimer patience(10000);
    while (!patience.hasExpired()) {
      if (Held(link) == hold) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Whether a probe's commit waits for the standby (for 200 ms at most: it is then cancelled).
  bool Held(ServerLink& watcher) {
    ServerLink probe(server_ + " options='-c synchronous_commit=on'");
    const int pid = probe.BackendPid();
    std::thread commit([&probe] { probe.RunScript("INSERT INTO probe VALUES (1)"); });
    bool held = false;
    const QDeadlineTimer patience(200);
    while (!held && !patience.hasExpired())
      held =
          watcher.Run("SELECT 1 FROM pg_stat_activity WHERE pid = $1::int AND wait_event = 'SyncRep'", {pid})
              .Rows() > 0;
    if (held) watcher.Run("SELECT pg_cancel_backend($1::int)", {pid});
    commit.join();
    return held;
  }

  // Runs `post` with its commit's answer held, and stops the server at once while the commit
  // waits for it; what the post failed with.
  QString LoseAnswer(const std::function<void()>& post) {
    if (!HoldAnswers(true)) return QStringLiteral("(the server did not hold answers)");
    std::thread crash([this] {
      ServerLink watcher(server_);
      const QDeadlineTimer patience(10000);
      while (!patience.hasExpired() &&
             watcher.RunScript("SELECT 1 FROM pg_stat_activity WHERE wait_event = 'SyncRep'").Rows() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      QProcess::execute(TEST_SERVER_SCRIPT, {"crash", cluster_});
    });
    const QString failed = ErrorOf(post);
    crash.join();
    return failed;
  }

  // The server started again, answering commits as before.
  void Back() {
    Server("resume");
    QVERIFY(HoldAnswers(false));
  }

  // While the server is down, posting again fails saying so, however often, and keeps the state.
  void RetryWhileDown(TDataSet& items, const std::function<void()>& post, TDataSetState state) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      const QString down = ErrorOf(post);
      QVERIFY2(down.contains("cannot be reached"), qPrintable(down));
      QCOMPARE(items.State(), state);
    }
  }

private slots:
  void initTestCase() {
    cluster_ = clusters_.Folder("cluster");
    Server("start");
    server_ = OwnClusters::Connection({cluster_});
    ServerLink link(server_);
    QCOMPARE(CreateServerTables(link), QString());
    QVERIFY(link.RunScript("CREATE TABLE probe (n int)").Ok());
    // The test cluster commits without waiting for its log; the desk waits, as on a real server.
    qputenv("POSTDESK_DATABASE", (server_ + " options='-c synchronous_commit=on'").toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("POSTDESK_DATABASE");
    Server("stop");
  }
  void init() {
    ServerLink link(server_);
    QVERIFY(link.RunScript("DELETE FROM \"PISMA\"").Ok());
  }

  void aNewRowWhoseAnswerWasLostIsStoredOnce_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("downFirst");
    QTest::addColumn<QString>("change");
    // clang-format off
    QTest::newRow("posted again once back")           << ""              << false << "";
    QTest::newRow("posted while down, then once back") << ""              << true  << "";
    QTest::newRow("recipient changed, once back")     << ""              << false << "ILIC";
    QTest::newRow("recipient changed while down")     << ""              << true  << "ILIC";
    QTest::newRow("filtered view")                    << "PRIMALAC <> ''" << false << "";
    QTest::newRow("filtered view, changed, down")     << "PRIMALAC <> ''" << true  << "ILIC";
    // clang-format on
  }
  void aNewRowWhoseAnswerWasLostIsStoredOnce() {
    QFETCH(QString, filter);
    QFETCH(bool, downFirst);
    QFETCH(QString, change);
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    if (!filter.isEmpty()) {
      items.SetFilter(filter);
      items.SetFiltered(true);
    }
    items.Open();
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR1");
    Set(items, "PRIMALAC", "MARKOVIC");
    const auto post = [&] { items.Post(); };
    const QString lost = LoseAnswer(post);
    QVERIFY2(lost.contains("connection"), qPrintable(lost));
    QCOMPARE(items.State(), TDataSetState::dsInsert);
    if (downFirst) RetryWhileDown(items, post, TDataSetState::dsInsert);
    Back();
    QCOMPARE(Rows(), QStringList{"RR1 MARKOVIC"}); // the commit landed
    if (!change.isEmpty()) Set(items, "PRIMALAC", change);
    QCOMPARE(ErrorOf(post), QString());
    const QStringList stored{"RR1 " + (change.isEmpty() ? QString("MARKOVIC") : change)};
    QCOMPARE(Rows(), stored);
    QCOMPARE(items.RecordCount(), 1);
    QCOMPARE(items.FieldByName("PRIMALAC")->AsString(), stored.front().section(' ', 1));
    items.Refresh();
    QCOMPARE(items.RecordCount(), 1);
  }

  // A row that landed and was deleted before it was posted again (another desk's end of day):
  // the item the clerk posts is stored, rather than confirmed without a row.
  void aLandedRowDeletedSinceIsStoredWhenPostedAgain() {
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR1");
    QVERIFY(!LoseAnswer([&] { items.Post(); }).isEmpty());
    Back();
    {
      ServerLink other(server_);
      QVERIFY(other.RunScript("DELETE FROM \"PISMA\"").Ok());
    }
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(Rows(), QStringList{"RR1 "});
    QCOMPARE(items.RecordCount(), 1);
  }

  // A row that was stored when its post failed stays stored when the clerk gives it up and
  // enters the next item: the next item is a row of its own.
  void theNextItemAfterAnAbandonedPostIsARowOfItsOwn() {
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR1");
    QVERIFY(!LoseAnswer([&] { items.Post(); }).isEmpty());
    Back();
    items.Delete(); // drops the row being entered
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR2");
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(Rows(), (QStringList{"RR1 ", "RR2 "}));
  }

  void aCorrectionOrDeletionWhoseAnswerWasLostIsNoChangeByAnother_data() {
    QTest::addColumn<bool>("deleting");
    QTest::addColumn<bool>("downFirst");
    QTest::addColumn<QString>("change");
    // clang-format off
    QTest::newRow("correction, once back")               << false << false << "";
    QTest::newRow("correction, while down")              << false << true  << "";
    QTest::newRow("correction changed again, once back") << false << false << "PETROVIC";
    QTest::newRow("correction changed again, down")      << false << true  << "PETROVIC";
    QTest::newRow("deletion, once back")                 << true  << false << "";
    QTest::newRow("deletion, while down")                << true  << true  << "";
    // clang-format on
  }
  void aCorrectionOrDeletionWhoseAnswerWasLostIsNoChangeByAnother() {
    QFETCH(bool, deleting);
    QFETCH(bool, downFirst);
    QFETCH(QString, change);
    {
      ServerLink link(server_);
      QVERIFY(
          link.RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\", \"PRIMALAC\") VALUES ('RR5', 'MARKOVIC')")
              .Ok());
    }
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    const auto write = [&] {
      if (deleting) {
        items.Delete();
      } else {
        items.Edit();
        items.Post();
      }
    };
    if (!deleting) {
      items.Edit();
      Set(items, "PRIMALAC", "ILIC");
    }
    const QString lost = LoseAnswer(write);
    QVERIFY2(lost.contains("connection"), qPrintable(lost));
    const TDataSetState state = deleting ? TDataSetState::dsBrowse : TDataSetState::dsEdit;
    QCOMPARE(items.State(), state);
    if (downFirst) RetryWhileDown(items, write, state);
    Back();
    QCOMPARE(Rows(), deleting ? QStringList() : QStringList{"RR5 ILIC"}); // the commit landed
    if (!change.isEmpty()) Set(items, "PRIMALAC", change);
    QCOMPARE(ErrorOf(write), QString());
    QCOMPARE(Rows(),
             deleting ? QStringList() : QStringList{"RR5 " + (change.isEmpty() ? QString("ILIC") : change)});
    QCOMPARE(items.RecordCount(), deleting ? 0 : 1);
  }
};

QTEST_GUILESS_MAIN(Test_lost_answers)
#include "Test_lost_answers.moc"
