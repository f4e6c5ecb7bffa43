#include "display/DisplayTest.h"
#include "display/EntryWindows.h"
#include "display/ScreenReader.h"
#include "support/DeskDrive.h"

#include "delivery/Unit7.h"

namespace {

// How long a screen reader busy speaking holds each key: longer than a quick tap, shorter than
// the accessibility bridge waits for its answer (100 ms).
constexpr int holdMs = 50;

// The lines heard that begin with `prefix`.
QStringList HeardAs(const QStringList& heard, const QString& prefix) {
  QStringList found;
  for (const QString& line : heard)
    if (line.startsWith(prefix)) found << line;
  return found;
}

} // namespace

class TestScreenReaderDisplay : public QObject {
  Q_OBJECT

private slots:
  // Alt, Right, Down and Return open ISPORUKA › ISPORUCI, each menu item heard as it is reached,
  // whether the screen reader lets each key pass at once or only after the key is released, as
  // one busy speaking does.
  void theMenuOpensByKeys_data() {
    QTest::addColumn<int>("hold");
    QTest::newRow("keys passed at once") << 0;
    QTest::newRow("keys passed after their release") << holdMs;
  }
  void theMenuOpensByKeys() {
    QFETCH(int, hold);
    Desk desk;
    ScreenReader reader(hold);
    XTestInput input;
    input.Play(XTestInput::Script()
                   .Tap("alt", 15)
                   .Pause(300)
                   .Tap("Right", 30)
                   .Pause(300)
                   .Tap("Down", 30)
                   .Pause(300)
                   .Tap("Return", 30),
               300);
    QVERIFY2(QTest::qWaitForWindowActive(ISPORUKA), "the menu did not open ISPORUCI");
    const QStringList focus = HeardAs(reader.Heard(), "focus|");
    for (const char* item : {"DOSTAVA", "ISPORUKA", "ISPORUCI"})
      QVERIFY2(focus.contains(QString("focus|menu item|") + item), qPrintable(focus.join(", ")));
  }

  // Once UNOS stores an item the screen reader hears the window's count and the field the focus
  // is back in, though the focus did not move; the window opening says nothing of it. (The intake
  // window counts the items given a recipient, which these are not.)
  void aStoredItemIsHeard_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<QStringList>("heard");
    QTest::newRow("dispatch") << "KARTOVANJE"
                              << "\r\r\r"
                              << QStringList{"UKUPNO: 1. BROJ POSILJKE", "UKUPNO: 2. BROJ POSILJKE"};
    QTest::newRow("intake") << "PISMADOSTAVA"
                            << "\r" << QStringList{"UKUPNO: 0. BROJPOSILJKE", "UKUPNO: 0. BROJPOSILJKE"};
  }
  void aStoredItemIsHeard() {
    QFETCH(QString, window);
    QFETCH(QString, returns);
    QFETCH(QStringList, heard);
    Desk desk;
    ScreenReader reader;
    XTestInput input;
    QVERIFY(OpenEntry(input, window));
    QCOMPARE(HeardAs(reader.Heard(), "shown|notification|"), QStringList());
    input.Play(XTestInput::Script()
                   .Type("RR000000001RS" + returns, 40)
                   .Pause(300)
                   .Type("RR000000002RS" + returns, 40),
               300);
    QCOMPARE(Items("BROJPOSILJKE").size(), 2);
    QStringList notices = HeardAs(reader.Heard(), "shown|notification|");
    notices.replaceInStrings("shown|notification|", "");
    QCOMPARE(notices, heard);
  }
};

int main(int argc, char** argv) {
  DisplayServer display;
  AccessibilityBus bus;
  TApplication application(argc, argv);
  TestScreenReaderDisplay test;
  return QTest::qExec(&test, argc, argv);
}
#include "Test_screenreader_display.moc"
