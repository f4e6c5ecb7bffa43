// The desk's conversions of dates and numbers, here in the C locale the tests run in
// (short date format "dd.MM.yyyy", decimal point '.'); typed numbers in other locales too.
#include "platform/db/Conversions.h"
#include "support/TestLocale.h"

#include <QTest>

// Checks the conversions between text and dates or numbers, mostly from tables: a slot ending in
// _data fills the rows, and Qt Test calls the slot of the same name once for each of them, which
// fetches its columns by name with QFETCH. A row for refused input has no value to expect, so it
// carries an invalid QDate or a false flag instead. The typed numbers are repeated under three
// locales; the other expectations are written for one short date format and a decimal point, so
// the process must run in the C locale.
class Test_conversions : public QObject {
  Q_OBJECT

private slots:
  // The dates written out in the tests below assume this format; when this check fails, their
  // failures follow from it.
  void shortDateFormatOfTheCLocale() { QCOMPARE(ShortDateFormat(), QString("dd.MM.yyyy")); }

  void dateToText() {
    QCOMPARE(DateToText(QDate(2026, 3, 5)), QString("05.03.2026"));
    // A default QDate is invalid and stands for no date, which must come out as empty text.
    QCOMPARE(DateToText(QDate()), QString());
  }

  void textToDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("date"); // invalid: rejected
    // Integer division drops the last two digits: 2026 / 100 * 100 is 2000, so the year 26 is
    // expected as 2026. Taken from today's date, the expectation moves on with the century.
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
    // A refused text comes back as an empty optional; value_or turns it into the invalid date that
    // the table uses for refused rows.
    QCOMPARE(read.value_or(QDate()), date);
  }

  void floatToText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole number without decimals") << 24680.0 << "24680";
    QTest::newRow("negative whole number") << -1500.0 << "-1500";
    // Twelve digits are more than the six that QString::number keeps by default, which would give
    // 1.23457e+11.
    QTest::newRow("large whole number, no group separator") << 123456789012.0 << "123456789012";
    QTest::newRow("fraction") << 1.5 << "1.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative") << -12.25 << "-12.25";
    // The double nearest to 0.1 prints as 0.10000000000000001 with 17 digits, so the shorter text
    // has to be found.
    QTest::newRow("no rounding noise") << 0.1 << "0.1";
  }
  void floatToText() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(FloatToText(value), text);
  }

  // A list shows a store's text of a number as it stands only where FloatToText writes that very
  // text for the number.
  void shownAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("asWritten");
    QTest::newRow("digits") << "24680" << true;
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("negative") << "-1500" << true;
    QTest::newRow("fifteen digits") << "123456789012345" << true;
    QTest::newRow("1e15 in digits") << "1000000000000000" << false;
    QTest::newRow("negative zero") << "-0" << false;
    QTest::newRow("leading zero") << "007" << false;
    // False does not mean that the text would come out differently: floatToText above expects 1.5
    // for this very number. It only means the text has to go through the number first.
    QTest::newRow("fraction") << "1.5" << false;
    QTest::newRow("exponent") << "1e+20" << false;
    QTest::newRow("plus sign") << "+3" << false;
    QTest::newRow("blank") << " 5" << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("empty") << "" << false;
    // These are Arabic-Indic digits, which QChar::isDigit accepts too; only 0 to 9 may count here.
    QTest::newRow("other digits") << QString::fromUtf16(u"\u0661\u0662") << false;
  }
  void shownAsWritten() {
    QFETCH(QString, text);
    QFETCH(bool, asWritten);
    QCOMPARE(ShownAsWritten(text), asWritten);
    if (asWritten) QCOMPARE(FloatToText(text.toDouble()), text);
  }

  // A typed amount reads the same in every locale: '.' and ',' are both the decimal separator,
  // and there is no group separator.
  void textToFloat_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("value");
    // The cases are listed once and crossed with the locales below, so 22 cases make 66 rows. The
    // 0.0 of a refused case is a filler that is not compared.
    struct Case {
      const char* name;
      const char* text;
      bool valid;
      double value;
    };
    // clang-format off
    const Case cases[] = {
        {"digits",                        "24680",    true,  24680.0},
        {"decimal comma",                 "1234,5",   true,  1234.5},
        {"decimal point",                 "1234.5",   true,  1234.5},
        {"two decimals, comma",           "7,25",     true,  7.25},
        {"two decimals, point",           "7.25",     true,  7.25},
        {"a tenth as typed",              "0,1",      true,  0.1},
        {"sign and comma",                "-12,5",    true,  -12.5},
        {"plus sign",                     "+3",       true,  3.0},
        {"leading comma",                 ",5",       true,  0.5},
        {"trailing comma",                "12,",      true,  12.0},
        {"exponent",                      "1e3",      true,  1000.0},
        {"exponent capital, comma",       "2,5E-1",   true,  0.25},
        {"one comma is never grouping",   "1,234",    true,  1.234},
        {"comma then point",              "1,234.5",  false, 0.0},
        {"point then comma",              "1.234,5",  false, 0.0},
        {"two commas",                    "1,,5",     false, 0.0},
        {"two points",                    "1.2.3",    false, 0.0},
        {"blank as grouping",             "1 234,5",  false, 0.0},
        {"trailing blank",                "12,5 ",    false, 0.0},
        {"letters",                       "24680x",   false, 0.0},
        {"separator alone",               ",",        false, 0.0},
        {"sign alone",                    "-",        false, 0.0},
    };
    // clang-format on
    for (const char* locale : {"C", "sr_RS.UTF-8", "de_DE.UTF-8"})
      for (const Case& c : cases)
        QTest::addRow("%s: %s", locale, c.name) << QByteArray(locale) << c.text << c.valid << c.value;
  }
  void textToFloat() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(double, value);
    const TestLocale typedUnder(locale);
    QVERIFY2(typedUnder.Installed(), "locale missing: run scripts/install-deps");
    const std::optional<double> read = TextToFloat(text);
    // QCOMPARE leaves the function when it fails, so the optional is dereferenced below only when
    // it holds a number. Seventeen digits tell any two different doubles apart.
    QCOMPARE(read.has_value(), valid);
    // Exactly the number typed, not one that compares near it.
    if (valid) QCOMPARE(QString::number(*read, 'g', 17), QString::number(value, 'g', 17));
  }
};

QTEST_GUILESS_MAIN(Test_conversions)
#include "Test_conversions.moc"
