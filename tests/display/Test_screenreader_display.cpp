#include "display/DisplayTest.h"
#include "display/EntryWindows.h"
#include "display/ScreenReader.h"
#include "support/DeskDrive.h"

#include "delivery/Unit7.h"

#include <QTimer>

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
  // The accessibility registry starts with the first listener; the desk's first keys then meet
  // its start rather than a screen reader.
  void initTestCase() {
    const ScreenReader first;
    QTest::qWait(500);
  }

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
    QVERIFY2(QTest::qWaitForWindowActive(ISPORUKA, 20000), "the menu did not open ISPORUCI");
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

  // Entering PR.POSTA, whose value the desk writes and selects as the field is entered, names the
  // field before anything about its text, and leaving it names the button first; and the counter window's
  // search edits are heard by their own names, not their buttons'.
  void aFieldIsNamedBeforeItsValue() {
    Desk desk;
    ScreenReader reader;
    XTestInput input;
    QVERIFY(OpenEntry(input, "KARTOVANJE"));
    input.Play(XTestInput::Script().Type("RR000000001RS", 40));
    reader.Forget();
    input.Play(XTestInput::Script().Tap("Return"), 300);
    QCOMPARE(QApplication::focusWidget(), KARTOVANJE->DBEdit5);
    const QStringList office = reader.Heard().filter("|PR.POSTA:");
    const qsizetype focused = office.indexOf("focus|text|PR.POSTA:");
    const qsizetype written = office.indexOf("text|changed:insert|PR.POSTA:");
    QVERIFY2(focused >= 0 && written > focused, qPrintable(office.join(", ")));
    // Leaving it, the screen reader is on the button before the field's selection goes.
    reader.Forget();
    input.Play(XTestInput::Script().Tap("Return"), 300);
    const QStringList left = reader.Heard();
    const qsizetype button = left.indexOf("focus|push button|UNOS");
    const qsizetype deselected = left.indexOf("text|selection-changed|PR.POSTA:");
    QVERIFY2(button >= 0 && deselected > button, qPrintable(left.join(", ")));
  }
  void theSearchEditsHaveNamesOfTheirOwn() {
    Desk desk;
    ScreenReader reader;
    XTestInput input;
    NAVIGATOR->ISPORUCI1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(ISPORUKA));
    for (int tabs = 0; tabs < 8 && QApplication::focusWidget() != ISPORUKA->Edit2; ++tabs)
      input.Play(XTestInput::Script().Tap("Tab"), 200);
    const QStringList focus = HeardAs(reader.Heard(), "focus|");
    QVERIFY2(focus.contains("focus|text|BROJ POSILJKE"), qPrintable(focus.join(", ")));
    QVERIFY2(focus.contains("focus|text|PRIMALAC"), qPrintable(focus.join(", ")));
  }

  // The preview of a list is heard by the list's name as it opens, and each page key says the page
  // it went to.
  void thePreviewSaysWhereItIs() {
    Desk desk({"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
               "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) SELECT printf('RR%09dRS', i), '1-VV', 24680 "
               "FROM n"});
    ScreenReader reader;
    XTestInput input;
    QStringList opened, paged;
    QTimer::singleShot(0, NAVIGATOR->VREDNOSNAPISMA2, &QAction::trigger);
    input.Play(XTestInput::Script()
                   .Pause(1500)
                   .Then([&] {
                     opened = HeardAs(reader.Heard(), "focus|");
                     reader.Forget();
                   })
                   .Tap("Next")
                   .Pause(300)
                   .Tap("End")
                   .Pause(300)
                   .Then([&] { paged = HeardAs(reader.Heard(), "shown|notification|"); })
                   .Tap("Escape"));
    // The page area has the focus, named by the list's title.
    QVERIFY2(!opened.isEmpty() && opened.back() == "focus|filler|POPIS PISAMA POSTA 24680 VORANJE 7",
             qPrintable(opened.join(", ")));
    QCOMPARE(paged, QStringList({"shown|notification|STRANA 2 OD 3", "shown|notification|STRANA 3 OD 3"}));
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
