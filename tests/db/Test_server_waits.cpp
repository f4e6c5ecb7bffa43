// A desk on the server waits for another session's lock or for a slow statement no longer than
// the folder's tables wait for a lock, or than the connection string's options say: the command
// then fails with a box naming the cause, writes nothing, and works when posted again.
#include "Fixture.h"
#include "platform/db/TTable.h"
#include "store/ServerLink.h"

#include <QScopeGuard>
#include <QtTest>

class Test_server_waits : public QObject {
  Q_OBJECT

private slots:
  void aWaitEndsWithItsCauseAndPostingAgainStoresOnce_data() {
    QTest::addColumn<QString>("limit"); // options the connection string adds
    QTest::addColumn<bool>("slow");     // a slow statement rather than a lock
    QTest::addColumn<QString>("told");
    // clang-format off
    QTest::newRow("a lock, the desk's own wait")             << ""                           << false << "Table PISMA is locked by another session; waited 4.5 s for it (";
    QTest::newRow("a lock, the connection's wait")           << "-c lock_timeout=300ms"      << false << "Table PISMA is locked by another session; waited 0.3 s for it (";
    QTest::newRow("a slow statement, the desk's own wait")   << ""                           << true  << "PISMA: the server did not finish within 5 s (";
    QTest::newRow("a slow statement, the connection's wait") << "-c statement_timeout=300ms" << true  << "PISMA: the server did not finish within 0.3 s (";
    // clang-format on
  }
  void aWaitEndsWithItsCauseAndPostingAgainStoresOnce() {
    QFETCH(QString, limit);
    QFETCH(bool, slow);
    QFETCH(QString, told);
    Fixture fixture;
    if (!TestStore::OnServer()) QSKIP("the server's own limits");
    QString server = fixture.Store().Server();
    server.replace("options='", "options='" + limit + ' ');
    qputenv("POSTDESK_DATABASE", server.toUtf8());
    const auto restore =
        qScopeGuard([&] { qputenv("POSTDESK_DATABASE", fixture.Store().Server().toUtf8()); });
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.Open();
    items.Insert();
    items.FieldByName("BROJPOSILJKE")->SetAsString("RR1");
    ServerLink other(fixture.Store().Server());
    if (slow)
      QVERIFY(
          other
              .RunScript("CREATE FUNCTION slow() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN PERFORM "
                         "pg_sleep(60); RETURN NEW; END $$; CREATE TRIGGER slow BEFORE INSERT ON \"PISMA\" "
                         "FOR EACH ROW EXECUTE FUNCTION slow()")
              .Ok());
    else
      QVERIFY(other.Begin().Ok() && other.RunScript("LOCK \"PISMA\"").Ok());
    const QString failed = ErrorOf([&] { items.Post(); });
    QVERIFY2(failed.startsWith(told), qPrintable(failed));
    QCOMPARE(items.State(), TDataSetState::dsInsert);
    QVERIFY(slow ? other.RunScript("DROP TRIGGER slow ON \"PISMA\"").Ok() : other.Rollback().Ok());
    QCOMPARE(fixture.Sql("SELECT BROJPOSILJKE FROM PISMA"), QStringList());
    QCOMPARE(ErrorOf([&] { items.Post(); }), QString());
    QCOMPARE(fixture.Sql("SELECT BROJPOSILJKE FROM PISMA"), QStringList{"RR1"});
  }
};

QTEST_GUILESS_MAIN(Test_server_waits)
#include "Test_server_waits.moc"
