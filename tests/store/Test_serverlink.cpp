// The libpq link: messages without passwords, parameters,
// transactions, notifications and reconnecting, against the test server.
#include "store/ServerLink.h"
#include "support/ServerSchema.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QThread>
#include <cmath>

namespace {

// Notifications arrive asynchronously: polls for up to five seconds.
std::vector<ServerNotification> AwaitNotifications(ServerLink& link) {
  QDeadlineTimer deadline(5000);
  std::vector<ServerNotification> got;
  while (got.empty() && !deadline.hasExpired()) {
    got = link.TakeNotifications();
    if (got.empty()) QThread::msleep(10);
  }
  return got;
}

} // namespace

class Test_serverlink : public QObject {
  Q_OBJECT

private slots:
  void redactedStringDropsTheSecrets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // clang-format off
    QTest::newRow("key words")       << "host=db.office user=desk password=s3cr3t-Pw dbname=office" << "host=db.office";
    QTest::newRow("quoted password") << "user=desk password='s3cr3t-Pw x' dbname=office"           << "user=desk";
    QTest::newRow("URI")             << "postgresql://desk:s3cr3t-Pw@db.office:5433/office"        << "port=5433";
    QTest::newRow("URI parameter")   << "postgresql://db.office/office?password=s3cr3t-Pw"         << "dbname=office";
    // The passphrase of an encrypted client key is as secret as the password.
    QTest::newRow("key passphrase")  << "host=db.office sslmode=verify-full sslpassword=s3cr3t-Key sslrootcert=/etc/ca.pem" << "sslrootcert=/etc/ca.pem";
    QTest::newRow("URI passphrase")  << "postgresql://desk@db.office/office?sslmode=require&sslpassword=s3cr3t-Key" << "sslmode=require";
    QTest::newRow("both secrets")    << "postgresql://desk:s3cr3t-Pw@db.office/office?sslpassword=s3cr3t-Key" << "user=desk";
    QTest::newRow("quoted passphrase") << "host=db.office sslpassword='s3cr3t Key 99' dbname=office" << "dbname=office";
    // clang-format on
  }
  void redactedStringDropsTheSecrets() {
    QFETCH(QString, text);
    QFETCH(QString, kept);
    const QString redacted = RedactedConnectionString(text);
    QVERIFY2(redacted.contains(kept), qPrintable(redacted));
    QVERIFY2(!redacted.contains("s3cr3t"), qPrintable(redacted));
  }

  // libpq quotes pieces of a string it cannot read, which may be the password.
  void anUnreadableStringIsNotRepeated_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("a key word without '='") << "host=x password=s3cr3t-Pw s3cr3t-Pw2";
    QTest::newRow("an unknown key word") << "host=x s3cr3t-Pw=1";
    QTest::newRow("unterminated quote") << "host=x password='s3cr3t-Pw";
    QTest::newRow("bad URI escape") << "postgresql://desk:s3cr3t-Pw%zz@host/db";
  }
  void anUnreadableStringIsNotRepeated() {
    QFETCH(QString, text);
    ServerLink link(text);
    QVERIFY(!link.Connected());
    QVERIFY(!link.Error().isEmpty());
    QVERIFY2(!link.Error().contains("s3cr3t"), qPrintable(link.Error()));
    QVERIFY2(!link.Name().contains("s3cr3t"), qPrintable(link.Name()));
    QVERIFY(!link.Run("SELECT 1").Ok());
  }

  void aWrongPasswordIsRefusedWithoutRepeatingIt() {
    SKIP_WITHOUT_TEST_SERVER();
    const QString server = qEnvironmentVariable("POSTDESK_TEST_SERVER");
    ServerLink wrong(server + " user=postdesk_pw password=wrong-Pw-4711");
    QVERIFY(!wrong.Connected());
    QVERIFY2(wrong.Error().contains("password authentication failed for user \"postdesk_pw\""),
             qPrintable(wrong.Error()));
    QVERIFY2(!wrong.Error().contains("wrong-Pw-4711"), qPrintable(wrong.Error()));
    QVERIFY(!wrong.Error().contains('\n'));
    ServerLink right(server + " user=postdesk_pw password=postdesk-pw-secret");
    QVERIFY2(right.Connected(), qPrintable(right.Error()));
  }

  void parametersAreBoundAsText_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("test"); // true for the bound value $1
    // clang-format off
    QTest::newRow("null")              << QVariant()                        << "$1::text IS NULL";
    QTest::newRow("null of a type")    << QVariant(QMetaType::fromType<QString>()) << "$1::text IS NULL";
    QTest::newRow("empty text")        << QVariant(QString(""))             << "$1::text = '' AND $1 IS NOT NULL";
    QTest::newRow("text with quotes")  << QVariant(QString("O'Brien \"DA\" ČĆŽ")) << "$1 = 'O''Brien \"DA\" ČĆŽ'";
    QTest::newRow("one tenth")         << QVariant(0.1)                     << "$1::float8 = 0.1::float8";
    QTest::newRow("a third")           << QVariant(1.0 / 3)                 << "$1::float8 = 1::float8 / 3";
    QTest::newRow("tiny")              << QVariant(5e-324)                  << "$1::float8 = '4.9406564584124654e-324'::float8";
    QTest::newRow("whole number")      << QVariant(24680.0)                 << "$1::float8 = 24680";
    QTest::newRow("integer")           << QVariant(qint64(1) << 40)         << "$1::bigint = 1099511627776";
    QTest::newRow("date")              << QVariant(QDate(2024, 2, 29))      << "$1::date = DATE '2024-02-29'";
    QTest::newRow("bool")              << QVariant(true)                    << "$1::boolean";
    // clang-format on
  }
  void parametersAreBoundAsText() {
    SKIP_WITHOUT_TEST_SERVER();
    QFETCH(QVariant, value);
    QFETCH(QString, test);
    ServerSchema schema;
    for (const bool prepared : {false, true}) {
      const ServerResult result = prepared ? schema.Admin().RunPrepared("SELECT " + test, {value})
                                           : schema.Admin().Run("SELECT " + test, {value});
      QVERIFY2(result.Ok(), qPrintable(result.Error()));
      QCOMPARE(result.Text(0, 0), QString("t"));
    }
  }

  void resultsGiveTextsAndTypes() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    const ServerResult result = schema.Admin().Run(
        "SELECT DATE '2024-03-01', 0.1::float8, 'RR1'::varchar(50), 7::integer, NULL::text, 1e300::float8");
    QVERIFY(result.Ok());
    QCOMPARE(result.Rows(), 1);
    QCOMPARE(result.Columns(), 6);
    const QStringList texts{result.Text(0, 0), result.Text(0, 1), result.Text(0, 2), result.Text(0, 3)};
    QCOMPARE(texts, (QStringList{"2024-03-01", "0.1", "RR1", "7"}));
    QVERIFY(result.IsNull(0, 4));
    QVERIFY(result.Text(0, 4).isNull());
    QCOMPARE(result.Text(0, 5).toDouble(), 1e300);
    const std::vector<unsigned> types{result.ColumnType(0), result.ColumnType(1), result.ColumnType(2),
                                      result.ColumnType(3)};
    QCOMPARE(types, (std::vector<unsigned>{1082, 701, 1043, 23}));
  }

  void errorsComeWithTheServersMessage() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    const ServerResult missing = schema.Admin().Run("SELECT * FROM \"PISMA\"");
    QVERIFY(!missing.Ok());
    QCOMPARE(missing.Error(), QString("relation \"PISMA\" does not exist"));
    QCOMPARE(missing.SqlState(), QString("42P01"));
    const ServerResult bad = schema.Admin().Run("SELECT $1::date", {QString("abc")});
    QCOMPARE(bad.Error(), QString("invalid input syntax for type date: \"abc\""));
  }

  void transactionsAndTheAffectedRows() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    ServerLink& link = schema.Admin();
    QVERIFY(link.RunScript("CREATE TABLE t (n integer); INSERT INTO t VALUES (1), (2), (3)").Ok());
    QVERIFY(link.Begin().Ok());
    QVERIFY(link.InTransaction());
    QCOMPARE(link.Run("DELETE FROM t WHERE n >= $1", {2}).Affected(), qint64(2));
    QVERIFY(link.Rollback().Ok());
    QVERIFY(!link.InTransaction());
    QCOMPARE(link.Run("SELECT count(*) FROM t").Text(0, 0), QString("3"));
    {
      ServerTransaction abandoned(link);
      QVERIFY(link.Run("DELETE FROM t").Ok());
    }
    QCOMPARE(link.Run("SELECT count(*) FROM t").Text(0, 0), QString("3"));
    // A transaction that failed is rolled back by its COMMIT, which must not pass for a commit.
    QVERIFY(link.Begin().Ok());
    QVERIFY(link.Run("DELETE FROM t WHERE n = 1").Ok());
    QVERIFY(!link.Run("SELECT 1 / 0").Ok());
    const ServerResult committed = link.Commit();
    QVERIFY(!committed.Ok());
    QVERIFY(!link.InTransaction());
    QCOMPARE(link.Run("SELECT count(*) FROM t").Text(0, 0), QString("3"));
  }

  void notificationsReachTheListener() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    ServerLink listener(schema.ConnectionString()), sender(schema.ConnectionString());
    QVERIFY(listener.Listen(schema.Name() + " deleted").Ok());
    QVERIFY(sender.Notify(schema.Name() + " deleted", "PISMA").Ok());
    QVERIFY(sender.Notify("another channel", "x").Ok());
    const std::vector<ServerNotification> got = AwaitNotifications(listener);
    QCOMPARE(got.size(), size_t(1));
    QCOMPARE(got[0].channel, schema.Name() + " deleted");
    QCOMPARE(got[0].payload, QString("PISMA"));
    QCOMPARE(got[0].senderPid, sender.BackendPid());
    QVERIFY(listener.Socket() >= 0);
    QVERIFY(listener.TakeNotifications().empty());
  }

  // A link whose server process went away fails its next statement, and Reset connects again
  // with its prepared statements and channels.
  void aBrokenLinkIsReset() {
    SKIP_WITHOUT_TEST_SERVER();
    ServerSchema schema;
    ServerLink link(schema.ConnectionString());
    QVERIFY(link.Listen("items").Ok());
    QVERIFY(link.RunPrepared("SELECT $1::integer + 1", {1}).Ok());
    QVERIFY(schema.Admin().Run("SELECT pg_terminate_backend($1)", {link.BackendPid()}).Ok());
    QDeadlineTimer deadline(5000);
    while (link.Run("SELECT 1").Ok() && !deadline.hasExpired())
      QThread::msleep(10);
    QVERIFY(!link.Connected());
    QVERIFY(!link.Error().isEmpty());
    QVERIFY(link.Reset());
    QVERIFY(link.Error().isEmpty());
    const ServerResult again = link.RunPrepared("SELECT $1::integer + 1", {41});
    QVERIFY2(again.Ok(), qPrintable(again.Error()));
    QCOMPARE(again.Text(0, 0), QString("42"));
    QCOMPARE(link.Run("SHOW search_path").Text(0, 0), schema.Name());
    QVERIFY(schema.Admin().Notify("items", "after").Ok());
    const std::vector<ServerNotification> got = AwaitNotifications(link);
    QCOMPARE(got.size(), size_t(1));
    QCOMPARE(got[0].payload, QString("after"));
  }
};

QTEST_GUILESS_MAIN(Test_serverlink)
#include "Test_serverlink.moc"
