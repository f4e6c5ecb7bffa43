// A primary and its synchronous standby, clusters of the test's own, named together in the
// desks' connection string: the primary stops at once while two desks register, the standby is
// promoted, and the desks carry on there with nothing confirmed lost, the kept counts exact,
// and each desk hearing of another's deletions again.
#include "Fixture.h"
#include "OwnClusters.h"
#include "platform/db/TTable.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/ServerCounts.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A registering desk in a process of its own, and what it said: the numbers it was told were
// stored and the messages of the posts that failed, in order.
struct Desk {
  explicit Desk(const QString& prefix) {
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(REGISTERING_DESK, {prefix});
  }
  void Read() {
    while (process.canReadLine()) {
      const QString line = QString::fromUtf8(process.readLine()).trimmed();
      if (line.startsWith("stored ")) {
        stored << line.mid(7);
        if (!failures.isEmpty()) ++storedAfterFailure;
      } else {
        failures << line;
      }
    }
  }
  QProcess process;
  QStringList stored, failures;
  int storedAfterFailure = 0;
};

// Reads what the desks say until `done` holds for each of them; false when a minute passed first.
bool Await(std::vector<std::unique_ptr<Desk>>& desks, const std::function<bool(const Desk&)>& done) {
  const QDeadlineTimer patience(60000);
  for (;;) {
    bool all = true;
    for (auto& desk : desks) {
      desk->Read();
      all = all && done(*desk);
    }
    if (all) return true;
    if (patience.hasExpired()) return false;
    QTest::qWait(20);
  }
}

} // namespace

class Test_standby : public QObject {
  Q_OBJECT

  OwnClusters clusters_;
  QString primary_, standby_;
  QString server_; // both, as an office names them

  void Server(const QStringList& arguments) { OwnClusters::Run(arguments); }

private slots:
  void initTestCase() {
    primary_ = clusters_.Folder("primary");
    standby_ = clusters_.Folder("standby");
    Server({"start", primary_});
    Server({"standby", primary_, standby_});
    server_ = OwnClusters::Connection({primary_, standby_});
    ServerLink link(server_);
    QCOMPARE(CreateServerTables(link), QString());
    qputenv("POSTDESK_DATABASE", server_.toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("POSTDESK_DATABASE");
    Server({"stop", standby_});
    Server({"stop", primary_});
  }

  // The first host of the string takes the connection and never answers, as a server whose
  // machine hangs does: the desk gives up on it and connects to the next.
  void aHostThatNeverAnswersIsLeftForTheNext() {
    // The system completes the handshake of a listening socket nobody accepts on.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    QVERIFY(bind(silent, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(silent, 8) == 0 &&
            getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size) == 0);
    ServerLink link(QString("host=127.0.0.1,%1 port=%2,5432 user=postdesk dbname=postgres")
                        .arg(primary_)
                        .arg(ntohs(address.sin_port)));
    close(silent);
    QVERIFY2(link.Connected(), qPrintable(link.Error()));
    QCOMPARE(link.Run("SELECT current_setting('data_directory')").Text(0, 0), primary_);
  }

  // Two desks register without pause; the standby falls behind, the primary stops at once and
  // the standby is promoted. The post that met the stop fails with its reason, and so does
  // every post until the standby takes over; posted again there, each item is stored. Every item a desk was
  // told was stored is on the new primary, no item is there that no desk was told of, and the kept counts
  // agree with the rows. A third desk, which was idle meanwhile, reads there at its next command and hears
  // again of rows another desk deletes.
  void theDesksCarryOnOnThePromotedStandby() {
    TTable watching("Table1");
    watching.SetTableName("PISMA.DB");
    watching.Open();
    std::vector<std::unique_ptr<Desk>> desks;
    for (const QString prefix : {"A", "B"})
      desks.push_back(std::make_unique<Desk>(prefix));
    QVERIFY(Await(desks, [](const Desk& desk) { return desk.stored.size() >= 20; }));
    // The standby falls behind just before the primary stops: its WAL receiver is held. The
    // commits of that time must wait for it rather than be confirmed, else they would be lost.
    const int receiver = ServerLink(OwnClusters::Connection({standby_}))
                             .Run("SELECT pid FROM pg_stat_wal_receiver")
                             .Text(0, 0)
                             .toInt();
    QVERIFY(receiver > 0);
    QCOMPARE(kill(receiver, SIGSTOP), 0);
    QTest::qWait(300);
    Server({"crash", primary_});
    QCOMPARE(kill(receiver, SIGCONT), 0);
    Server({"promote", standby_});
    QVERIFY(Await(desks, [](const Desk& desk) { return desk.storedAfterFailure >= 20; }));
    for (auto& desk : desks) {
      desk->process.closeWriteChannel();
      QVERIFY(desk->process.waitForFinished(60000));
      QCOMPARE(desk->process.exitCode(), 0);
      desk->Read();
      // Lost, or ended by the server.
      QVERIFY2(desk->failures.front().contains("connection"), qPrintable(desk->failures.front()));
    }

    ServerLink link(server_);
    QCOMPARE(link.Run("SELECT current_setting('data_directory')").Text(0, 0), standby_);
    const ServerResult rows = link.Run("SELECT \"BROJPOSILJKE\" FROM \"PISMA\"");
    QStringList stored;
    for (int row = 0; row < rows.Rows(); ++row)
      stored << rows.Text(row, 0);
    stored.sort();
    // A post whose commit reached the standby but whose answer was lost is stored once all the same.
    QStringList confirmed = desks[0]->stored + desks[1]->stored;
    confirmed.sort();
    QCOMPARE(stored, confirmed);
    QCOMPARE(CountsDisagreement(link), QStringList());

    ErrorOf([&] { watching.Refresh(); }); // it may be the command that meets the stop
    QCOMPARE(ErrorOf([&] { watching.Refresh(); }), QString());
    QCOMPARE(watching.RecordCount(), rows.Rows());
    // The new link marks its views for re-reading, as deletions may have gone unseen.
    watching.Resync();
    QVERIFY(!watching.Stale());
    QCOMPARE(RunAsOtherDesk(OTHER_DESK, "DELETE FROM PISMA WHERE BROJPOSILJKE = 'A1'", server_), QString());
    QTRY_VERIFY(watching.Stale());
  }
};

QTEST_GUILESS_MAIN(Test_standby)
#include "Test_standby.moc"
