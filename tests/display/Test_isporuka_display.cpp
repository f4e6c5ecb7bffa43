// The counter window's number search on a real display: a scanner types the number, the clerk
// searches with Tab and Return and closes the box with Return, and the scanner types the next.
#include "display/DisplayTest.h"
#include "support/DeskDrive.h"

#include "delivery/Unit7.h"

namespace {

constexpr int scannerKeyMs = 3;

QString Incoming(const QString& number) {
  return QStringLiteral("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, REDNIBROJ) "
                        "VALUES ('%1', '1-VV', '2024-03-02', 24680, 'ILIC ANA', '1')")
      .arg(number);
}

} // namespace

class TestIsporukaDisplay : public QObject {
  Q_OBJECT

private slots:
  // After each search the box holds the number searched, selected: the next scan replaces it.
  void eachScanAfterASearchReplacesTheLast() {
    const QStringList numbers{"RR000000001RS", "RR000000002RS", "RR000000003RS"};
    Desk desk({Incoming(numbers[0]), Incoming(numbers[1]), Incoming(numbers[2])});
    NAVIGATOR->ISPORUCI1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(ISPORUKA));
    XTestInput input;
    input.Play(XTestInput::Script().Click(Centre(ISPORUKA->Edit1)));
    QCOMPARE(QApplication::focusWidget(), ISPORUKA->Edit1);
    SetDialogs(nullptr);
    QStringList boxes, searched;
    XTestInput::Script script;
    for (const QString& number : numbers)
      script.Type(number, scannerKeyMs)
          .Pause(BoxQuietMilliseconds + 200)
          .Tap("Tab")
          .Tap("Return")
          .Pause(200)
          .Then([&] { boxes << BoxShown(); })
          .Pause(BoxQuietMilliseconds + 200)
          .Tap("Return")
          .Pause(200)
          .Then([&] { searched << ISPORUKA->Edit1->selectedText(); });
    input.Play(script);
    SetDialogs(&desk.dialogs);
    QStringList found;
    for (const QString& number : numbers)
      found << "BROJ POSILJKE'\"" + number + "\" JE PRONADJEN POD DATUMOM   02.03.2024";
    QCOMPARE(boxes, found);
    QCOMPARE(searched, numbers);
    QCOMPARE(ISPORUKA->Edit1->Text(), numbers.back());
    QCOMPARE(ISPORUKA->DBEdit1->Text(), numbers.back());
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestIsporukaDisplay)
#include "Test_isporuka_display.moc"
