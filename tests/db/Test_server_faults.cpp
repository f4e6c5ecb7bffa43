// The server stopped, restarted or unreachable while the desk works, on a cluster of the test's
// own: the command that meets it fails with the reason, a row being entered keeps its texts, the
// next command connects again, and nothing is stored twice or lost.
#include "Fixture.h"
#include "OwnClusters.h"
#include "platform/db/TQuery.h"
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

class Test_server_faults : public QObject {
  Q_OBJECT

  OwnClusters clusters_;
  QString cluster_;
  QString server_;

  // "start", "halt" (stops the server, keeping the cluster), "resume", "stop".
  void Server(const QString& verb) { OwnClusters::Run({verb, cluster_}); }

  QStringList Items() {
    ServerLink link(server_);
    const ServerResult rows = link.Run("SELECT \"BROJPOSILJKE\" FROM \"PISMA\" ORDER BY rowid");
    QStringList items;
    for (int row = 0; row < rows.Rows(); ++row)
      items << rows.Text(row, 0);
    return items;
  }

private slots:
  void initTestCase() {
    cluster_ = clusters_.Folder("cluster");
    Server("start");
    server_ = OwnClusters::Connection({cluster_});
    ServerLink link(server_);
    QCOMPARE(CreateServerTables(link), QString());
    qputenv("POSTDESK_DATABASE", server_.toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("POSTDESK_DATABASE");
    Server("stop");
  }
  void init() {
    ServerLink link(server_);
    QVERIFY(link.RunScript("DELETE FROM \"PISMA\"").Ok());
  }

  // The server restarted between two registrations: the second fails once with the reason and
  // keeps its texts; posted again it is stored, once, and the view shows both items.
  void aRestartedServerFailsOneCommandAndTheNextConnectsAgain() {
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR1");
    items.Post();
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR2");
    Server("halt");
    Server("resume");
    QVERIFY(!ErrorOf([&] { items.Post(); }).isEmpty());
    QCOMPARE(items.State(), TDataSetState::dsInsert);
    QCOMPARE(items.FieldByName("BROJPOSILJKE")->AsString(), QString("RR2"));
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(Items(), (QStringList{"RR1", "RR2"}));
    items.Refresh();
    QCOMPARE(items.RecordCount(), 2);
  }

  // Another desk's end of day deletes items while this desk's link is broken, so its word never
  // reaches this desk: once the link is made again the view is re-read all the same.
  void itemsDeletedWhileTheLinkWasBrokenLeaveTheView() {
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    for (const QString number : {"RR1", "RR2"}) {
      items.Insert();
      Set(items, "BROJPOSILJKE", number);
      items.Post();
    }
    {
      ServerLink other(server_);
      QVERIFY(other
                  .RunScript("SELECT pg_terminate_backend(pid, 10000) FROM pg_stat_activity WHERE pid <> "
                             "pg_backend_pid() AND backend_type = 'client backend'; BEGIN; "
                             "DELETE FROM \"PISMA\" WHERE \"BROJPOSILJKE\" = 'RR1'; "
                             "SELECT pg_notify('postdesk deletions', current_schema() || '.PISMA'); COMMIT")
                  .Ok());
    }
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR3");
    QVERIFY(!ErrorOf([&] { items.Post(); }).isEmpty());
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QVERIFY(items.Stale());
    items.Resync();
    QCOMPARE(items.RecordCount(), 2);
    items.First();
    QCOMPARE(items.FieldByName("BROJPOSILJKE")->AsString(), QString("RR2"));
  }

  // While the server is down every command fails saying it cannot be reached; once it is back
  // the next one works.
  void aStoppedServerFailsEachCommandUntilItIsBack() {
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    Server("halt");
    const QString down = ErrorOf([&] { items.Refresh(); });
    QVERIFY2(!down.isEmpty(), qPrintable(down));
    const QString still = ErrorOf([&] { items.Refresh(); });
    QVERIFY2(still.contains("cannot be reached"), qPrintable(still));
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR3");
    QVERIFY(!ErrorOf([&] { items.Post(); }).isEmpty());
    QCOMPARE(items.FieldByName("BROJPOSILJKE")->AsString(), QString("RR3"));
    Server("resume");
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(Items(), QStringList{"RR3"});
  }

  // The server goes down while a new row's commit waits (a check the server runs at commit
  // sleeps): the commit fails, the row keeps its texts, and posted again it is stored once.
  void aCommitThatFailsStoresTheRowOnceWhenPostedAgain() {
    {
      ServerLink link(server_);
      QVERIFY(link.RunScript("CREATE FUNCTION slow_commit() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$ BEGIN PERFORM pg_sleep(1); RETURN NULL; END $$; "
                             "CREATE CONSTRAINT TRIGGER slow_commit AFTER INSERT ON \"PISMA\" "
                             "DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION slow_commit()")
                  .Ok());
    }
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    items.Insert();
    Set(items, "BROJPOSILJKE", "RR4");
    std::thread halt([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      QProcess::execute(TEST_SERVER_SCRIPT, {"halt", cluster_});
    });
    const QString failed = ErrorOf([&] { items.Post(); });
    halt.join();
    QVERIFY2(!failed.isEmpty(), "the commit met the stopped server");
    QCOMPARE(items.State(), TDataSetState::dsInsert);
    Server("resume");
    {
      ServerLink link(server_);
      QVERIFY(link.RunScript("DROP TRIGGER slow_commit ON \"PISMA\"; DROP FUNCTION slow_commit()").Ok());
    }
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(Items(), QStringList{"RR4"});
  }

  // The desk's link breaks inside a correction's transaction, after BEGIN, while the re-read
  // waits for the row another session holds: the correction fails with the reason and writes
  // nothing, rather than being run again on a new link outside any transaction. Posted again,
  // on a new link, it is stored.
  void aLinkBrokenInsideACorrectionFailsIt() {
    ServerLink holder(server_);
    QVERIFY(holder.RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") VALUES ('RR5')").Ok());
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    items.Edit();
    Set(items, "PRIMALAC", "ILIC");
    QVERIFY(holder.Begin().Ok());
    QVERIFY(holder.RunScript("SELECT * FROM \"PISMA\" FOR UPDATE").Ok());
    std::thread breaker([&holder] {
      // The desk's server process, once it waits for the row; then the row is let go.
      const QString blocked = "SELECT pid FROM pg_locks WHERE NOT granted AND "
                              "pg_backend_pid() = ANY(pg_blocking_pids(pid))";
      const QDeadlineTimer patience(10000);
      ServerResult waiting;
      while ((waiting = holder.RunScript(blocked)).Ok() && waiting.Rows() == 0 && !patience.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (waiting.Rows() > 0) holder.Run("SELECT pg_terminate_backend($1::int, 10000)", {waiting.Text(0, 0)});
      holder.Rollback();
    });
    const QString failed = ErrorOf([&] { items.Post(); });
    breaker.join();
    QVERIFY2(failed.contains("connection"), qPrintable(failed)); // lost, or ended by the server
    QCOMPARE(items.State(), TDataSetState::dsEdit);
    const QString recipient = "SELECT coalesce(\"PRIMALAC\", '') FROM \"PISMA\"";
    QCOMPARE(holder.RunScript(recipient).Text(0, 0), QString());
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(holder.RunScript(recipient).Text(0, 0), QString("ILIC"));
  }

  // A command closes its query and opens it again each time it runs (every list does): the desk
  // keeps its connection meanwhile rather than connecting anew, which costs more than the list.
  void aQueryOpenedAgainKeepsItsConnection() {
    const auto desks = [&] {
      ServerLink link(server_);
      const ServerResult pids =
          link.Run("SELECT pid FROM pg_stat_activity WHERE backend_type = 'client backend' "
                   "AND pid <> pg_backend_pid()");
      QSet<QString> set;
      for (int row = 0; row < pids.Rows(); ++row)
        set << pids.Text(row, 0);
      return set;
    };
    TQuery list("Query1");
    list.SQL()->Add("SELECT * FROM PISMA");
    list.Open();
    const QSet<QString> before = desks();
    QVERIFY(!before.isEmpty());
    for (int run = 0; run < 3; ++run) {
      list.Close();
      list.Open();
    }
    QCOMPARE(desks() - before, QSet<QString>());
  }
};

QTEST_GUILESS_MAIN(Test_server_faults)
#include "Test_server_faults.moc"
