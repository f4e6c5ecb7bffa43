#include "ReportTest.h"
#include "app/Unit1.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/SysUtils.h"
#include "reports/Unit13.h"
#include "reports/frame/TPagePainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>

namespace {

// The ruled table in millimetres from the paper's top-left corner: the detail band begins below
// the top margin, the title (32.0) and the column header (10.6), at the left margin.
constexpr double kTableTop = 12.7 + 32.0 + 10.6;
constexpr double kTableLeft = 12.7;
const double kRows[] = {0.0, 8.5, 19.05, 32.05};
const double kColumns[] = {0.0, 25.4, 50.8, 76.2, 124.9, 184.4};
// The line of counts under the table reaches this far below its top.
constexpr double kLineUnder = 40.0;

// Where a text stands: "row column text", rows 1 to 3 of the table and 4 for the line under it,
// columns 1 to 5; empty when outside the table.
QString PlaceOf(const Seen& seen) {
  const double y = seen.top + 2.0 - kTableTop;
  const double x = seen.centre() - kTableLeft;
  if (y < 0 || y >= kLineUnder || x < 0 || x >= kColumns[5]) return {};
  int row = 1;
  while (row < 4 && y >= kRows[row])
    ++row;
  int column = 1;
  while (x >= kColumns[column])
    ++column;
  return QString("%1 %2 %3").arg(row).arg(column).arg(seen.text + (seen.white ? " (white)" : ""));
}

QStringList Table(const TPreparedDocument& document) {
  QStringList places;
  for (const Seen& seen : TextsOf(document, 1))
    if (const QString place = PlaceOf(seen); !place.isEmpty()) places << place;
  places.sort();
  return places;
}

// The page painted at one pixel per tenth of a millimetre.
QImage Painted(const TPreparedDocument& document) {
  QImage image(2100, 2970, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(document, 1, painter);
  return image;
}

bool Dark(const QImage& image, double xMm, double yMm) {
  return qGray(image.pixel(qRound(xMm * 10), qRound(yMm * 10))) < 128;
}

// Where rules cross a line through the table, in millimetres from the table's edge: dark pixels
// less than half a millimetre apart are one rule (a 0.3 mm rectangle is outlined on both sides).
QList<double> Rules(double from, double to, const std::function<bool(double)>& dark) {
  QList<double> rules;
  double lastDark = -1e9;
  for (double at = from; at < to; at += 0.1) {
    if (!dark(at)) continue;
    if (at - lastDark > 0.5) rules << qRound(at * 10) / 10.0;
    lastDark = at;
  }
  return rules;
}
QList<double> RulesAcross(const QImage& image, double yInTable) {
  return Rules(-1, 186, [&](double x) { return Dark(image, kTableLeft + x, kTableTop + yInTable); });
}
QList<double> RulesDown(const QImage& image, double xInTable) {
  return Rules(-0.1, 34, [&](double y) { return Dark(image, kTableLeft + xInTable, kTableTop + y); });
}

} // namespace

// The remainder card through its menu item, on real tables and real font metrics.
class TestRemainderCard : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportDesk> desk;

  const TPreparedDocument& Last() { return desk->Last(); }

  // The table as it should show the counts of "1-VV", "2-CC" and "3-RR".
  static QStringList Expected(int vv, int cc, int rr) {
    QStringList places = {QString("1 2 %1").arg(vv), "1 4 PO POPISU",           QString("2 1 %1").arg(rr),
                          "2 4 PO POPISU",           QString("3 3 %1").arg(cc), "3 4 PO POPISU",
                          QString("4 1 %1").arg(rr), QString("4 2 %1").arg(vv), QString("4 3 %1").arg(cc)};
    places.sort();
    return places;
  }

private slots:
  void init() {
    desk = std::make_unique<ReportDesk>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(KARTAOSTATKA);
  }

  void cleanup() {
    Application->DestroyForms();
    desk.reset();
  }

  void theCountsStandInTheirCells_data() {
    QTest::addColumn<bool>("withItems");
    QTest::addColumn<QStringList>("table");
    QTest::newRow("empty store: 0 in every place") << false << Expected(0, 0, 0);
    QTest::newRow("items of every kind, outgoing and incoming") << true << Expected(4, 2, 7);
  }
  void theCountsStandInTheirCells() {
    QFETCH(bool, withItems);
    QFETCH(QStringList, table);
    if (withItems) {
      std::vector<Item> items = Numbered(3, "1-VV");
      items.push_back({"VV9", "1-VV", "PETROVIC"});
      items.push_back({"", "1-VV"}); // no number: not counted
      for (const Item& item : Numbered(2, "2-CC", 100))
        items.push_back(item);
      for (const Item& item : Numbered(6, "3-RR", 200))
        items.push_back(item);
      items.push_back({"RR9", "3-RR", "0"});
      items.push_back({"PE1", "4-PE"});
      items.push_back({"UPS1", "5-R UPS"});
      AddItems(items);
    }
    Choose("OSTATKA1");
    QCOMPARE(Last().PageCount(), 1);
    QCOMPARE(Table(Last()), table);
    const QStringList words = Words(Last(), 1);
    for (const char* caption : {"KARTA OSTATKA", "OTPREMA   1", "ZA 35700________", "BROJ VRECA_____",
                                "BROJ KOMADA", "PREPOR.", "POSILJAKA", "VREDNOSNIH", "PISAMA", "PAKETA",
                                "PRIJEMNI BROJ", "POSTANSKI BROJ", "SVEZNJEVA", "PREPOR.POSILJAKA"})
      QVERIFY2(words.contains(caption), caption);
    QCOMPARE(Shows(Last(), 1, 127.0, 2.1, 25.7), DateToStr(QDate(2026, 3, 5)));
    QCOMPARE(desk->dialogs.shown.size(), std::size_t(0));
  }

  void theShapesLeaveATableOfThreeRowsAndFiveColumns() {
    Choose("OSTATKA1");
    const QImage page = Painted(Last());
    const QList<double> columns(std::begin(kColumns), std::end(kColumns));
    // Across each row, below its texts: the six vertical rules and nothing else.
    for (double y : {7.5, 17.5, 30.5}) {
      const QList<double> rules = RulesAcross(page, y);
      QCOMPARE(rules.size(), columns.size());
      for (qsizetype i = 0; i < rules.size(); ++i)
        QVERIFY2(std::abs(rules[i] - columns[i]) <= 0.3,
                 qPrintable(QString("row at %1: %2").arg(y).arg(rules[i])));
    }
    // Down the fifth column: the four horizontal rules; the lower edges of the first two
    // rectangles are covered by the white insides of the next.
    const QList<double> rows(std::begin(kRows), std::end(kRows));
    const QList<double> rules = RulesDown(page, 150.0);
    QCOMPARE(rules.size(), rows.size());
    for (qsizetype i = 0; i < rules.size(); ++i)
      QVERIFY2(std::abs(rules[i] - rows[i]) <= 0.3, qPrintable(QString::number(rules[i])));
  }

  // Each of the three counts is read again by the next command.
  void theCountsAreThoseReadWhenTheCommandRan() {
    AddItems(Numbered(2, "1-VV"));
    TPreparedDocument printed;
    desk->preview.whileOpen = [&](TQuickRep& report) {
      AddItems(Numbered(3, "1-VV", 10));
      AddItems(Numbered(4, "2-CC", 100));
      AddItems(Numbered(6, "3-RR", 200));
      printed = report.Prepare();
    };
    Choose("OSTATKA1");
    QCOMPARE(Table(printed), Expected(2, 0, 0));
    Choose("OSTATKA1");
    QCOMPARE(Table(Last()), Expected(5, 4, 6));
  }

  void aMissingTableStopsTheCommandBeforeThePreview() {
    QFile::remove("PISMA.DB");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, NAVIGATOR->OSTATKA1Click());
    QVERIFY(desk->preview.documents.empty());
  }
};

POSTDESK_TEST_MAIN(TestRemainderCard)
#include "Test_remaindercard.moc"
