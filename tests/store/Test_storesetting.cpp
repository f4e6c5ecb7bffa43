// Where the desk's store is: the environment first, then the user's settings file, then the
// system's.
#include "store/StoreSetting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes the settings file of `folder`: none for a null value, one without the key for an empty
// one. Each file gets a time of its own, since QSettings re-reads a file it knows only when its
// time or size changed.
void WriteSetting(const QString& folder, const QString& value) {
  static int written = 0;
  const QString path = folder + "/postdesk/postdesk.conf";
  QFile::remove(path);
  if (value.isNull()) return;
  QDir().mkpath(folder + "/postdesk");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(value.isEmpty() ? QByteArray("[General]\nother=1\n")
                             : "[General]\ndatabase=" + value.toUtf8() + "\n");
  QVERIFY(
      file.setFileTime(QDateTime::currentDateTime().addSecs(++written), QFileDevice::FileModificationTime));
}

} // namespace

class Test_storesetting : public QObject {
  Q_OBJECT

  QTemporaryDir config_;

private slots:
  // QSettings finds its folders once per process.
  void initTestCase() {
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.filePath("user")));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(config_.filePath("system")));
  }

  void theEnvironmentWinsOverTheUserOverTheSystem_data() {
    QTest::addColumn<QString>("environment"); // null: unset
    QTest::addColumn<QString>("user");        // null: no file; empty: a file without the key
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("store");
    const QString none;
    // clang-format off
    QTest::newRow("nothing set: the folder")       << none          << none               << none              << "";
    QTest::newRow("the system's file")             << none          << none               << "service=office"  << "service=office";
    QTest::newRow("the user's file over it")       << none          << "service=counter2" << "service=office"  << "service=counter2";
    QTest::newRow("a user's file without the key") << none          << ""                 << "service=office"  << "service=office";
    QTest::newRow("the environment over both")     << "service=env" << "service=counter2" << "service=office"  << "service=env";
    QTest::newRow("set empty: the folder")         << ""            << "service=counter2" << "service=office"  << "";
    QTest::newRow("a quoted value")                << none          << "\"host=/run/pg options='-c search_path=desk'\"" << none << "host=/run/pg options='-c search_path=desk'";
    QTest::newRow("a list of hosts")               << none          << "host=a,b dbname=office" << none        << "host=a,b dbname=office";
    // clang-format on
  }
  void theEnvironmentWinsOverTheUserOverTheSystem() {
    QFETCH(QString, environment);
    QFETCH(QString, user);
    QFETCH(QString, system);
    QFETCH(QString, store);
    if (environment.isNull())
      qunsetenv("POSTDESK_DATABASE");
    else
      qputenv("POSTDESK_DATABASE", environment.toUtf8());
    WriteSetting(config_.filePath("user"), user);
    WriteSetting(config_.filePath("system"), system);
    QCOMPARE(StoreSetting(), store);
  }
};

QTEST_GUILESS_MAIN(Test_storesetting)
#include "Test_storesetting.moc"
