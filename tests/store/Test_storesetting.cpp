// Where the desk's store is: the environment first, then the user's settings file, then the
// system's.
#include "store/SettingsFile.h"
#include "store/StoreSetting.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes the settings file of `folder` with `text`, or none for a null text. Each file gets a time
// of its own, since QSettings re-reads a file it knows only when its time or size changed.
void WriteSettingsFile(const QString& folder, const QString& text) {
  static int written = 0;
  const QString path = folder + "/postdesk/postdesk.conf";
  QFile::remove(path);
  if (text.isNull()) return;
  QDir().mkpath(folder + "/postdesk");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
  QVERIFY(
      file.setFileTime(QDateTime::currentDateTime().addSecs(++written), QFileDevice::FileModificationTime));
}

// The settings file of `folder` with the key `database`: none for a null value, one without the key
// for an empty one.
void WriteSetting(const QString& folder, const QString& value) {
  WriteSettingsFile(folder, value.isNull()    ? QString()
                            : value.isEmpty() ? QString("[General]\nother=1\n")
                                              : "[General]\ndatabase=" + value + "\n");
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

  void kindNamed_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("server");
    // clang-format off
    QTest::newRow("URI")                   << "postgresql://desk@server/office24680" << true;
    QTest::newRow("short URI")             << "postgres:///office"                   << true;
    QTest::newRow("service key word")      << "service=postdesk"                     << true;
    QTest::newRow("key words with blanks") << " host = /run/pg dbname=office"        << true;
    QTest::newRow("absolute folder")       << "/home/desk/data"                      << false;
    QTest::newRow("relative folder")       << "desk"                                 << false;
    QTest::newRow("folder holding '='")    << "/data/a=b"                            << false;
    QTest::newRow("empty")                 << ""                                     << false;
    // clang-format on
  }
  void kindNamed() {
    QFETCH(QString, text);
    QFETCH(bool, server);
    QCOMPARE(KindNamed(text) == StoreKind::Server, server);
  }

  // The one decision every part of the desk and its tools takes: a setting that names a folder path or
  // only blanks is no store, never the working folder, and its problem never repeats the value.
  void aSettingChoosesOneStore_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("connection");
    QTest::addColumn<bool>("problem");
    // clang-format off
    QTest::newRow("empty: the folder")  << ""                                  << false << ""                 << false;
    QTest::newRow("key words")          << "service=office"                    << true  << "service=office"   << false;
    QTest::newRow("URI")                << "postgresql://desk@db/office"       << true  << "postgresql://desk@db/office" << false;
    QTest::newRow("a folder path")      << "/home/desk/data"                   << true  << ""                 << true;
    QTest::newRow("blanks")             << "  "                                << true  << ""                 << true;
    QTest::newRow("a misspelt scheme")  << "postgress://desk:s3cr3t@db/office" << true  << ""                 << true;
    // clang-format on
  }
  void aSettingChoosesOneStore() {
    QFETCH(QString, setting);
    qputenv("POSTDESK_DATABASE", setting.toUtf8());
    const StoreChoice choice = DeskStore();
    qunsetenv("POSTDESK_DATABASE");
    QTEST(choice.kind == StoreKind::Server, "server");
    QTEST(choice.server, "connection");
    QTEST(!choice.problem.isEmpty(), "problem");
    QVERIFY2(!choice.problem.contains("s3cr3t"), qPrintable(choice.problem));
    if (!choice.problem.isEmpty())
      QVERIFY2(choice.problem.startsWith("POSTDESK_DATABASE names no server"), qPrintable(choice.problem));
  }

  // Every key that no setting names is found, in the file it is in; a section the desk does not know
  // is named once for all its keys. Keys are told apart by case, as QSettings reads them.
  void unknownKeysAndSectionsAreFound_data() {
    QTest::addColumn<QString>("user"); // null: no file
    QTest::addColumn<QString>("system");
    QTest::addColumn<QStringList>("unknown"); // "user KEY" or "system [SECTION]"
    const QString none;
    // clang-format off
    QTest::newRow("no file")                << none                                    << none                    << QStringList{};
    QTest::newRow("the known key")          << "[General]\ndatabase=service=office\n" << none                    << QStringList{};
    QTest::newRow("a misspelt key")         << "[General]\ndatabse=service=postdesk\n" << none                   << QStringList{"user databse"};
    QTest::newRow("the key in capitals")    << "[General]\nDatabase=service=office\n" << none                    << QStringList{"user Database"};
    QTest::newRow("before any section")     << "database=a\ndatabse=b\n"               << none                    << QStringList{"user databse"};
    QTest::newRow("a misspelt section")     << "[Genral]\ndatabase=service=office\n"  << none                    << QStringList{"user [Genral]"};
    QTest::newRow("a section, named once")  << "[Archiv]\ndays=90\nspace=10G\n"        << none                    << QStringList{"user [Archiv]"};
    QTest::newRow("in the system's file")   << "[General]\ndatabase=a\n"              << "[General]\ndatbase=b\n" << QStringList{"system datbase"};
    QTest::newRow("in both, the user's first") << "[General]\nx=1\n"                   << "[General]\ny=1\n"      << QStringList{"user x", "system y"};
    QTest::newRow("a key without its value") << "[General]\n; the office's server\ndatabse\n\n" << none         << QStringList{"user databse"};
    // clang-format on
  }
  void unknownKeysAndSectionsAreFound() {
    QFETCH(QString, user);
    QFETCH(QString, system);
    WriteSettingsFile(config_.filePath("user"), user);
    WriteSettingsFile(config_.filePath("system"), system);
    QStringList found;
    for (const UnknownSetting& setting : UnknownSettings()) {
      const QString folder = setting.file.startsWith(config_.filePath("user")) ? "user" : "system";
      QCOMPARE(setting.file, config_.filePath(folder + "/postdesk/postdesk.conf"));
      found << folder + " " + (setting.key.isEmpty() ? "[" + setting.section + "]" : setting.key);
    }
    QTEST(found, "unknown");
  }
};

QTEST_GUILESS_MAIN(Test_storesetting)
#include "Test_storesetting.moc"
