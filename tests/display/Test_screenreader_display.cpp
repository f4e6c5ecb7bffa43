#include "display/DisplayTest.h"
#include "display/ScreenReader.h"
#include "support/DeskDrive.h"

#include "app/Unit1.h"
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
};

int main(int argc, char** argv) {
  DisplayServer display;
  AccessibilityBus bus;
  TApplication application(argc, argv);
  TestScreenReaderDisplay test;
  return QTest::qExec(&test, argc, argv);
}
#include "Test_screenreader_display.moc"
