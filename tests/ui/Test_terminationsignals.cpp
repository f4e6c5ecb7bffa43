// The handler of SIGTERM and SIGHUP interrupts whatever the desk is doing: it must leave errno as it
// found it, and never block, however many signals come before the event loop takes them up.
#include "platform/ui/TerminationSignals.h"

#include <QApplication>
#include <QTest>
#include <cerrno>
#include <csignal>

class Test_terminationsignals : public QObject {
  Q_OBJECT

private slots:
  void aSignalKeepsErrnoAndNeverWaits_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
  }
  void aSignalKeepsErrnoAndNeverWaits() {
    static const bool installed = (CloseOnTerminationSignals(), true);
    QVERIFY(installed);
    QFETCH(int, signal);
    // Far more than the socket holds: the handler's write fails once it is full.
    for (int i = 0; i < 5000; ++i) {
      errno = EDOM;
      QCOMPARE(::raise(signal), 0);
      QCOMPARE(errno, EDOM);
    }
    QCoreApplication::processEvents();
  }
};

QTEST_MAIN(Test_terminationsignals)
#include "Test_terminationsignals.moc"
