// Amounts typed on the keyboard into the intake window of a desk started under a locale (ctest
// runs this under C, sr_RS and de_DE): either decimal separator is stored as typed, a text with
// two is refused with the error box, and a stored amount is shown with the locale's separator.
#include "display/DisplayTest.h"
#include "support/DeskDrive.h"

#include "delivery/Unit2.h"
#include "delivery/Unit4.h"

namespace {

constexpr int typingKeyMs = 40;

} // namespace

class TestAmountsDisplay : public QObject {
  Q_OBJECT

private slots:
  void amountsAreStoredAsTyped_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<QString>("stored"); // VREDNOST|OTKUPNINA
    QTest::addColumn<QString>("error");
    // clang-format off
    QTest::newRow("comma, point")   << "1234,5"  << "7.25" << "1234.5|7.25" << "";
    QTest::newRow("point, comma")   << "1234.5"  << "7,25" << "1234.5|7.25" << "";
    QTest::newRow("two separators") << "1.234,5" << "7"    << ""
                                    << "'1.234,5' is not a valid floating point value for field 'VREDNOST'";
    // clang-format on
  }
  void amountsAreStoredAsTyped() {
    QFETCH(QString, value);
    QFETCH(QString, cod);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    Desk desk;
    XTestInput input;
    NAVIGATOR->UNOS1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(DOSTAVAUNOS));
    input.Play(XTestInput::Script().Tap("Tab").Type("1-VV", typingKeyMs));
    QVERIFY(QTest::qWaitForWindowActive(PISMADOSTAVA));
    SetDialogs(nullptr);

    // From the sub-kind box '+' walks number, office, recipient, value and cash on delivery;
    // Return presses UNOS.
    QString box;
    XTestInput::Script script;
    script.Type("+RR123456789RS++ANA+" + value + "+" + cod + "\r", typingKeyMs)
        .Pause(BoxQuietMilliseconds + 200)
        .Then([&] { box = BoxShown(); });
    if (!error.isEmpty()) script.Tap("Return").Pause(200);
    input.Play(script);
    SetDialogs(&desk.dialogs);

    QCOMPARE(box, error);
    if (error.isEmpty()) {
      QCOMPARE(Items("VREDNOST, OTKUPNINA"), QStringList{stored});
      QCOMPARE(GridRows(PISMADOSTAVA->DBGrid1, {5, 6}),
               QStringList{QString(stored).replace('.', QLocale::system().decimalPoint())});
      return;
    }
    QCOMPARE(Items(), QStringList());
    QCOMPARE(PISMADOSTAVA->DBEdit7->Text(), value);
    QCOMPARE(PISMADOSTAVA->DBEdit8->Text(), cod);
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestAmountsDisplay)
#include "Test_amounts_display.moc"
