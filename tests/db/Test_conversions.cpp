// The desk's conversions of dates and numbers, here in the C locale the tests run in
// (short date format "dd.MM.yyyy", decimal point '.').
#include "platform/db/Conversions.h"

#include <QTest>

// Checks the conversions in both directions, date to text and back and number to text and back,
// against fixed expected values. Qt Test runs the private slots in declaration order and calls a
// slot ending in _data first, to fill the table whose rows the slot of the same name then reads
// one at a time with QFETCH. The column names and types given to addColumn must match those QFETCH
// calls. The expected texts hold only under the day-first, dotted date format that the first slot
// pins down.
class Test_conversions : public QObject {
  Q_OBJECT

private slots:
  void shortDateFormatOfTheCLocale() { QCOMPARE(ShortDateFormat(), QString("dd.MM.yyyy")); }

  void dateToText() {
    QCOMPARE(DateToText(QDate(2026, 3, 5)), QString("05.03.2026"));
    // An invalid date gives an empty text; QString compares null and empty as equal, so either
    // passes.
    QCOMPARE(DateToText(QDate()), QString());
  }

  void textToDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: rejected
    // Integer division drops the last two digits, so 2026 / 100 * 100 is 2000 and the two-digit
    // row expects 2026.
    const int century = QDate::currentDate().year() / 100 * 100;
    QTest::newRow("as written") << "05.03.2026" << QDate(2026, 3, 5);
    QTest::newRow("one digit day and month") << "5.3.2026" << QDate(2026, 3, 5);
    QTest::newRow("two-digit year in this century") << "05.03.26" << QDate(century + 26, 3, 5);
    QTest::newRow("trailing separator") << "5.3.2026." << QDate(2026, 3, 5);
    QTest::newRow("impossible date") << "31.02.2026" << QDate();
    QTest::newRow("month 13") << "01.13.2026" << QDate();
    QTest::newRow("three-digit year") << "05.03.202" << QDate();
    QTest::newRow("other separator") << "05/03/2026" << QDate();
    QTest::newRow("other order") << "2026.03.05" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("letters") << "danas" << QDate();
    QTest::newRow("surrounding blank") << " 05.03.2026" << QDate();
  }
  void textToDate() {
    QFETCH(QString, text);
    QFETCH(QDate, date);
    const std::optional<QDate> read = TextToDate(text);
    // A rejected text yields no value, which becomes the invalid QDate its row expects, so one
    // comparison serves both outcomes.
    QCOMPARE(read.value_or(QDate()), date);
  }

  void floatToText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number without decimals") << 24680.0 << "24680";
    QTest::newRow("negative whole number") << -1500.0 << "-1500";
    // Too large for a 32-bit integer, so a conversion through int would fail here.
    QTest::newRow("large whole number, no group separator") << 123456789012.0 << "123456789012";
    QTest::newRow("fraction") << 1.5 << "1.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative") << -12.25 << "-12.25";
    QTest::newRow("no rounding noise") << 0.1 << "0.1";
  }
  void floatToText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FloatToText(value), text);
  }

  void textToFloat_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    QTest::newRow("digits") << "24680" << true << 24680.0;
    QTest::newRow("sign and decimals") << "-1.5" << true << -1.5;
    QTest::newRow("plus sign") << "+3" << true << 3.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("exponent capital, signed") << "2.5E-1" << true << 0.25;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("comma is no decimal point here") << "1,5" << false << 0.0;
    QTest::newRow("letters") << "24680x" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("blank inside") << "24 680" << false << 0.0;
  }
  void textToFloat() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const std::optional<double> read = TextToFloat(text);
    QCOMPARE(read.has_value(), valid);
    // A failed QCOMPARE leaves the slot, so here valid also means read holds a value and may be
    // dereferenced. The 0.0 in the rejected rows is only a filler.
    if (valid) QCOMPARE(*read, value);
  }
};

QTEST_GUILESS_MAIN(Test_conversions)
#include "Test_conversions.moc"
