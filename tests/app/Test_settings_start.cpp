// What the desk says at start of its settings file, and where it shows the store it works on.
#include "app/Desk.h"
#include "app/Unit1.h"
#include "support/DeskTest.h"

#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>

namespace {

// The user's settings file with `text`, removed with the object.
class SettingsFile {
public:
  explicit SettingsFile(const QString& text)
      : path_(qEnvironmentVariable("XDG_CONFIG_HOME") + "/postdesk/postdesk.conf") {
    QDir().mkpath(QFileInfo(path_).path());
    QFile file(path_);
    if (file.open(QIODevice::WriteOnly)) file.write(text.toUtf8());
  }
  ~SettingsFile() { QFile::remove(path_); }
  const QString& Path() const { return path_; }

private:
  QString path_;
};

// The tool tip the clerk sees resting the mouse on the main window's date.
QString ToolTipOverTheDate() {
  for (QLabel* panel : NAVIGATOR->StatusBar1->findChildren<QLabel*>()) {
    if (panel->text() != NAVIGATOR->StatusBar1->PanelText(1)) continue;
    QHelpEvent hover(QEvent::ToolTip, panel->rect().center(), panel->mapToGlobal(panel->rect().center()));
    QApplication::sendEvent(panel, &hover);
    return QToolTip::text();
  }
  return {};
}

} // namespace

class TestSettingsStart : public QObject {
  Q_OBJECT

private slots:
  // An unknown key or section is said in a box that names the file and the key, and the store the
  // desk then works on; the desk starts. (A misspelt `database` once put the items into the folder
  // unsaid.)
  void anUnknownSettingIsSaidAtStart_data() {
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QString>("says"); // %1 the settings file; empty: no box
    // clang-format off
    QTest::newRow("a misspelt key")      << "[General]\ndatabse=service=postdesk\n" << "The key 'databse' in %1 is unknown and was ignored.";
    QTest::newRow("an unknown section")  << "[Archiv]\ndays=90\n"                  << "The section [Archiv] in %1 is unknown and was ignored.";
    QTest::newRow("the known key alone") << "[General]\ndatabase=\n"               << "";
    // clang-format on
  }
  void anUnknownSettingIsSaidAtStart() {
    QFETCH(QString, settings);
    QFETCH(QString, says);
    const SettingsFile file(settings);
    DeskFolder folder;
    ScriptedDialogs dialogs;
    QCOMPARE(StartDesk(*Application), 0);
    const QString store = QStringLiteral("The desk works on the folder %1.").arg(QDir::currentPath());
    if (says.isEmpty()) {
      QCOMPARE(dialogs.Errors(), QStringList());
    } else {
      QCOMPARE(dialogs.shown.size(), size_t(1));
      QCOMPARE(dialogs.shown[0].title, QString("Settings"));
      const QString text = dialogs.shown[0].text;
      QVERIFY2(text.startsWith(says.arg(file.Path())), qPrintable(text));
      QVERIFY2(text.contains("The keys the desk knows: database, archive-days, archive-space, events-days."),
               qPrintable(text));
      QVERIFY2(text.endsWith(store), qPrintable(text));
    }
    // The store is seen on the main window without a change to what it shows.
    QVERIFY(NAVIGATOR->isVisible());
    QCOMPARE(ToolTipOverTheDate(), store);
    QCOMPARE(NAVIGATOR->Caption(), QString("NAVIGATOR"));
    QCOMPARE(NAVIGATOR->StatusBar1->PanelText(0), QString());
    QCOMPARE(NAVIGATOR->StatusBar1->PanelText(2), QString());
  }
  void cleanup() { Application->DestroyForms(); }
};

POSTDESK_TEST_MAIN(TestSettingsStart)
#include "Test_settings_start.moc"
