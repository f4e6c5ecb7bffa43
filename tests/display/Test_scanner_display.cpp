#include "display/DisplayTest.h"
#include "display/EntryWindows.h"
#include "support/DeskDrive.h"

namespace {

const QString refused = "NIJE UPISAN ILI JE BROJ NEKOREKTAN";
constexpr int scannerKeyMs = 3;

// Item numbers RR000000001RS, RR000000002RS, ...; the one at `shortAt` (1-based) a character
// short, as a misread label gives it.
QStringList Numbers(int count, int shortAt = 0) {
  QStringList numbers;
  for (int i = 1; i <= count; ++i) {
    const QString number = QString("RR%1RS").arg(i, 9, 10, QChar('0'));
    numbers << (i == shortAt ? number.left(12) : number);
  }
  return numbers;
}

// What was on the screen and in the store at one moment.
struct Seen {
  QString box; // BoxShown()
  QStringList stored;
  QString number; // the text of the number field
  bool numberFocused = false;
};

Seen Look(const QString& window) {
  Seen seen;
  seen.box = BoxShown();
  seen.stored = Items("BROJPOSILJKE");
  auto* number = static_cast<TDBEdit*>(NumberEdit(window));
  seen.number = number->Text();
  seen.numberFocused = QApplication::focusWidget() == number;
  return seen;
}

} // namespace

class TestScannerDisplay : public QObject {
  Q_OBJECT

private slots:
  // A scanner sends 30 numbers at 3 ms a key, each with its Returns. A box the burst meets is on
  // screen when it ends, with exactly the numbers before the fault stored; only the clerk's own
  // Return, after the scanner has been quiet, answers it, and leaves an empty row to scan again.
  void aScannerBurstStopsAtTheFirstFaultWithTheBoxOnScreen_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("returns");
    QTest::addColumn<int>("shortAt");
    QTest::addColumn<int>("storedBeforeBox"); // -1: all 30 stored and no box
    // clang-format off
    QTest::newRow("dispatch, three Returns, all whole")  << "KARTOVANJE"   << "\r\r\r" << 0  << -1;
    QTest::newRow("dispatch, three Returns, 15th short") << "KARTOVANJE"   << "\r\r\r" << 15 << 14;
    // With one Return the next number lands in the office field: refused at the first item.
    QTest::newRow("dispatch, one Return")                << "KARTOVANJE"   << "\r"     << 0  << 0;
    QTest::newRow("intake, one Return, all whole")       << "PISMADOSTAVA" << "\r"     << 0  << -1;
    QTest::newRow("intake, one Return, 15th short")      << "PISMADOSTAVA" << "\r"     << 15 << 14;
    // clang-format on
  }
  void aScannerBurstStopsAtTheFirstFaultWithTheBoxOnScreen() {
    QFETCH(QString, window);
    QFETCH(QString, returns);
    QFETCH(int, shortAt);
    QFETCH(int, storedBeforeBox);
    Desk desk;
    XTestInput input;
    QVERIFY(OpenEntry(input, window));
    QCOMPARE(QApplication::focusWidget(), NumberEdit(window));
    SetDialogs(nullptr);

    const QStringList numbers = Numbers(30, shortAt);
    Seen atEnd, answered;
    input.Play(XTestInput::Script()
                   .Type(numbers.join(returns) + returns, scannerKeyMs)
                   .Pause(100)
                   .Then([&] { atEnd = Look(window); })
                   .Pause(BoxQuietMilliseconds + 200)
                   .Tap("Return")
                   .Pause(200)
                   .Then([&] { answered = Look(window); }));
    SetDialogs(&desk.dialogs);

    if (storedBeforeBox < 0) {
      QCOMPARE(atEnd.box, QString());
      QCOMPARE(atEnd.stored, numbers);
      return;
    }
    QCOMPARE(atEnd.box, refused);
    QCOMPARE(atEnd.stored, numbers.mid(0, storedBeforeBox));
    QCOMPARE(answered.box, QString());
    QCOMPARE(answered.stored, atEnd.stored);
    QCOMPARE(answered.number, QString());
    QVERIFY(answered.numberFocused);
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestScannerDisplay)
#include "Test_scanner_display.moc"
