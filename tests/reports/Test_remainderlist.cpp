/*
 * Runs the remainder list's menu commands on real tables and reads the printed texts back from the
 * prepared document at given places in millimetres. The test slots add items, choose a command or
 * call the form directly, and then mostly look at Last(), the desk's latest document. Expected
 * places are computed from the band constants, so a change to the report's layout has to be
 * repeated here. RunningNumbers() finds how many lines a page has, and Lines() relies on that
 * count to know where to look.
 */
#include "ReportTest.h"
#include "app/Unit1.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/SysUtils.h"
#include "reports/Unit8.h"

#include <QFile>
#include <memory>

namespace {

// The list in millimetres from the paper's top-left corner. Title, column header, detail and
// summary bands are all 10.6 high; their texts stand 2.1 below the band's top.
constexpr double kLeft = 12.7;
constexpr double kBand = 10.6;
constexpr double kTextTop = 2.1;
// The running number's box.
constexpr double kNumberLeft = kLeft + 6.35;
constexpr double kNumberWidth = 17.2;

} // namespace

// The remainder list through its menu items, on real tables and real font metrics.
class TestRemainderList : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportDesk> desk;

  const TPreparedDocument& Last() { return desk->Last(); }
  QString Now() { return DateToStr(QDate(2026, 3, 5)) + ' ' + TimeToStr(QTime(9, 30)); }

  // The running numbers of a page, in order.
  QStringList RunningNumbers(int page) {
    // A text counts if it lies strictly inside the number's box and parses as a whole number:
    // toInt() sets the flag and the comma expression then yields it. "SVEGA:" stands in the same
    // column but does not parse, so the total band adds nothing.
    QStringList numbers;
    bool number = false;
    for (const Seen& s : TextsOf(Last(), page))
      if (s.left > kNumberLeft && s.left + s.width < kNumberLeft + kNumberWidth &&
          (s.text.toInt(&number), number))
        numbers << s.text;
    return numbers;
  }
  // The item numbers and offices of a page's lines, "number office" each.
  QStringList Lines(int page) {
    QStringList lines;
    // Page 1 has the title and the header above its lines, later pages the header alone. The first
    // text top is thus 12.7 + 21.2 + 2.1 = 36.0 mm on page 1 and 12.7 + 10.6 + 2.1 = 25.4 mm on
    // page 2.
    const double first = page == 1 ? kLeft + 2 * kBand : kLeft + kBand;
    for (qsizetype i = 0; i < RunningNumbers(page).size(); ++i) {
      const double top = first + i * kBand + kTextTop;
      lines << Shows(Last(), page, kLeft + 25.4, top, 29.9) + ' ' +
                   Shows(Last(), page, kLeft + 61.4, top, 29.9);
    }
    return lines;
  }

private slots:
  void init() {
    desk = std::make_unique<ReportDesk>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(OSTATAK);
  }

  // Undoes init() in reverse, so the forms go while the desk still exists. Qt Test runs this pair
  // around each data row, not just around each test function.
  void cleanup() {
    Application->DestroyForms();
    desk.reset();
  }

  void pagesCarryTheHeaderAndTheDateAndTheTotalEnds_data() {
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<int>>("perPage"); // lines on each page; 0: "SVEGA:" alone
    // 23 lines fit the first page and 24 each further one; the total is as high as a line.
    QTest::newRow("23: first page full, total alone on page 2") << 23 << QList<int>{23, 0};
    QTest::newRow("24: one line and the total on page 2") << 24 << QList<int>{23, 1};
    // 23 + 24 + 24 = 71 lines fill three pages and leave no room for the total band.
    QTest::newRow("71: three full pages, total alone on page 4") << 71 << QList<int>{23, 24, 24, 0};
  }
  void pagesCarryTheHeaderAndTheDateAndTheTotalEnds() {
    QFETCH(int, items);
    QFETCH(QList<int>, perPage);
    AddItems(Numbered(items, "2-CC"));
    Choose("PAKETI1");
    QCOMPARE(Last().PageCount(), perPage.size());
    // Counts on across the pages: with 24 items, page 2 must show the number 24 and not start
    // again at 1.
    int number = 0;
    for (int page = 1; page <= perPage.size(); ++page) {
      const QStringList words = Words(Last(), page);
      QCOMPARE(words.count("OSTATAK PISAMA U POSTI 24680"), page == 1 ? 1 : 0);
      QCOMPARE(words.count("BROJ PISMA"), 1);
      QCOMPARE(words.count("PR.POSTA"), 1);
      QCOMPARE(Shows(Last(), page, 152.4, 2.1, 34.1), Now());
      QStringList expected;
      for (int i = 0; i < perPage[page - 1]; ++i)
        expected << QString::number(++number);
      QCOMPARE(RunningNumbers(page), expected);
      QCOMPARE(words.count("SVEGA:"), page == perPage.size() ? 1 : 0);
    }
    const int last = perPage.size();
    // The header stands one band lower only where the title is above it. With 24 items the last
    // page is 2, and the total's text top is 12.7 + 10.6 + 10.6 + 2.1 = 36.0 mm.
    const double headerTop = last == 1 ? kLeft + kBand : kLeft;
    QCOMPARE(Shows(Last(), last, kLeft + 25.4, headerTop + kTextTop, 29.9), QString("BROJ PISMA"));
    const double totalTop = headerTop + kBand + perPage.back() * kBand + kTextTop;
    QCOMPARE(Shows(Last(), last, kLeft + 6.35, totalTop, 15.3), QString("SVEGA:"));
    QCOMPARE(Shows(Last(), last, kLeft + 25.4, totalTop, 32.0), QString::number(items));
  }

  void eachCommandListsItsKindWithANumberInEitherState_data() {
    QTest::addColumn<QStringList>("items");
    // A "-" stands for an office that is not printed.
    QTest::addColumn<QStringList>("lines");
    // clang-format off
    QTest::newRow("VREDNOSNA PISMA") << QStringList{"VREDNOSNAPISMA1"}
        << QStringList{"VV1 24680", "VV2 24680", "VV4 -"};
    QTest::newRow("PAKETI") << QStringList{"PAKETI1"} << QStringList{"CC1 24680"};
    QTest::newRow("R INO") << QStringList{"RINO1"} << QStringList{"RR1 24680", "RR2 35700"};
    // The second command has to replace the list of the first, so CC1 must be gone.
    QTest::newRow("PAKETI then VREDNOSNA PISMA") << QStringList{"PAKETI1", "VREDNOSNAPISMA1"}
        << QStringList{"VV1 24680", "VV2 24680", "VV4 -"};
    // clang-format on
  }
  void eachCommandListsItsKindWithANumberInEitherState() {
    QFETCH(QStringList, items);
    QFETCH(QStringList, lines);
    // PE1 and UPS1 are of kinds that none of the tested commands lists, so they must not turn up
    // in a list or a total.
    AddItems({{"VV1", "1-VV"},
              {"VV2", "1-VV", "PETROVIC"}, // incoming: listed and counted as well
              {"", "1-VV"},                // no number: neither listed nor counted
              {"CC1", "2-CC"},
              {"RR1", "3-RR", "0"},
              {"RR2", "3-RR", "", "", 35700},
              {"PE1", "4-PE"},
              {"UPS1", "5-R UPS"}});
    // An accepting office never entered prints nothing.
    ExecRaw("PISMA.DB", "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('VV4', '1-VV');");
    for (const QString& item : items)
      Choose(item);
    QCOMPARE(Lines(1), lines);
    const double totalTop = kLeft + 2 * kBand + lines.size() * kBand + kTextTop;
    QCOMPARE(Shows(Last(), 1, kLeft + 25.4, totalTop, 32.0), QString::number(lines.size()));
    QCOMPARE(desk->dialogs.shown.size(), std::size_t(0));
  }

  void theTitlePrintsTheWordsThatFitItsOneLine() {
    AddItems(Numbered(1, "1-VV"));
    Choose("VREDNOSNAPISMA1");
    QCOMPARE(Shows(Last(), 1, kLeft + 25.4, kLeft + kTextTop, 78.3), QString("OSTATAK PISAMA U POSTI 24680"));
    QVERIFY(!Words(Last(), 1).contains("VORANJE 7"));
  }

  void anEmptyKindIsOnePageWithTheDateAndTime_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("before any command") << QString();
    QTest::newRow("R INO without items") << "RINO1";
  }
  void anEmptyKindIsOnePageWithTheDateAndTime() {
    QFETCH(QString, item);
    // The table holds items of another kind, so an empty "R INO" list comes from the selection and
    // not from an empty table.
    AddItems(Numbered(3, "1-VV"));
    if (item.isEmpty())
      OSTATAK->Preview();
    else
      Choose(item);
    QCOMPARE(Last().PageCount(), 1);
    // Comparing the whole list of words also proves that title, column header and total are
    // absent.
    QCOMPARE(Words(Last(), 1), QStringList{Now()});
  }

  void aMissingTableStopsTheCommandBeforeThePreview() {
    QFile::remove("PISMA.DB");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, NAVIGATOR->PAKETI1Click());
    QVERIFY(desk->preview.documents.empty());
    // The query text is set before the table is opened, so it can still be read after the
    // exception.
    QCOMPARE(OSTATAK->Query1->SQL()->Text(),
             QString("SELECT * FROM PISMA\nWHERE VRSTA = \"2-CC\" and brojposiljke <> \"\""));
  }
};

POSTDESK_TEST_MAIN(TestRemainderList)
#include "Test_remainderlist.moc"
