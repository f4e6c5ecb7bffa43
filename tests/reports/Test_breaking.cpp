#include "reports/frame/TCustomQuickRep.h"
#include "reports/frame/TFontMetrics.h"
#include "reports/frame/TLineBreaker.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TReportPreparation.h"

#include <QtTest>

namespace {

// Every character 1 mm wide and every line 4 mm high, whatever the font.
class FixedMetrics : public TFontMetrics {
public:
  double TextWidth(const TFontSpec&, QStringView text) const override { return 10.0 * text.size(); }
  double LineHeight(const TFontSpec&) const override { return 40.0; }
};

// A number of rows with nothing in them but their place.
class PlainRows : public TReportRows {
public:
  explicit PlainRows(int count) : count_(count) {}
  bool First() override {
    row_ = 0;
    return count_ > 0;
  }
  bool Eof() const override { return row_ >= count_; }
  void Next() override { ++row_; }
  int Count() override { return count_; }
  int Position() override { return row_; }
  void Seek(int row) override { row_ = row; }

private:
  int count_;
  int row_ = 0;
};

// A page of 100 mm without margins, with the bands a description such as "T10 H10 D19.9 S10"
// names: title, column header, detail and summary with their heights in millimetres. Each band
// prints its letter, the detail band its running number.
struct BandReport : TCustomQuickRep {
  explicit BandReport(const QString& bands) {
    PaperLength = 100;
    TopMargin = BottomMargin = 0;
    for (const QString& band : bands.split(' ', Qt::SkipEmptyParts)) {
      const QChar letter = band.front();
      const double height = band.mid(1).toDouble();
      const TQRBox box{0, 0, 50, 4};
      if (letter == 'D') {
        new TQRSysData(new TQRBand(this, "DetailBand1", rbDetail, height), "QRSysData1", box, qrsDetailNo);
        continue;
      }
      const TQRBandType type = letter == 'T' ? rbTitle : letter == 'H' ? rbColumnHeader : rbSummary;
      new TQRLabel(new TQRBand(this, QString(letter) + "Band1", type, height), "QRLabel1", box, letter);
    }
  }
};

// A report of `bands` over `rows` rows prepared whole, and prepared again up to its first row
// only, so that the rest can be prepared a page at a time.
struct PreparedWholeAndStarted {
  PreparedWholeAndStarted(const QString& bands, int rows)
      : report(bands), wholeRows(rows),
        whole(TReportPreparation(report, wholeRows, metrics, {}).TakeDocument()), plainRows(rows),
        preparation(report, plainRows, metrics, {}) {
    preparation.PrepareRows(1);
  }
  const BandReport report;
  const FixedMetrics metrics;
  PlainRows wholeRows;
  const TPreparedDocument whole;
  PlainRows plainRows;
  TReportPreparation preparation;
};

// The texts of each page, pages apart by " | ".
QString Pages(const TPreparedDocument& document) {
  QStringList pages;
  for (const TPreparedPage& page : document.Pages) {
    QStringList texts;
    for (const TDrawItem& item : page.Items)
      if (item.ItemKind == TDrawItem::Text) texts << page.TextOf(item).toString();
    pages << texts.join(' ');
  }
  return pages.join(" | ");
}

// Every drawing item of a page with its font, one a line.
QStringList Items(const TPreparedDocument& document, int page) {
  QStringList items;
  const TPreparedPage& prepared = document.Pages[page - 1];
  for (const TDrawItem& item : prepared.Items) {
    const TFontSpec& font = item.ItemKind == TDrawItem::Text ? document.Fonts[item.FontIndex] : TFontSpec{};
    items << QString("%1 %2,%3 %4x%5 %6 %7 %8 %9")
                 .arg(item.ItemKind)
                 .arg(item.Left)
                 .arg(item.Top)
                 .arg(item.Width)
                 .arg(item.Height)
                 .arg(prepared.TextOf(item))
                 .arg(font.Name)
                 .arg(font.Size)
                 .arg(item.White);
  }
  return items;
}

} // namespace

// The fit check and line breaking on their own, over plain rows and fixed metrics.
class TestBreaking : public QObject {
  Q_OBJECT

private slots:
  void bandsFlowOntoPages_data() {
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("pages");
    // clang-format off
    QTest::newRow("no rows: one page without bands")               << "T10 H10 D10 S10"    << 0 << "";
    QTest::newRow("everything fits on one page")                    << "T10 H10 D10 S10"    << 3 << "T H 1 2 3 S";
    // After T and H, four 20 mm details would end at 100 mm: the fourth meets 20 mm left.
    QTest::newRow("a band as high as the space left goes over")    << "T10 H10 D20 S10"    << 4 << "T H 1 2 3 | H 4 S";
    QTest::newRow("a band 0.1 mm lower than the space left fits")  << "T10 H10 D19.9 S10"  << 4 << "T H 1 2 3 4 | H S";
    QTest::newRow("a height is rounded to a tenth: 19.96 is 20.0") << "T10 H10 D19.96 S10" << 4 << "T H 1 2 3 | H 4 S";
    QTest::newRow("a height is rounded to a tenth: 19.94 is 19.9") << "T10 H10 D19.94 S10" << 4 << "T H 1 2 3 4 | H S";
    QTest::newRow("without a column header a page starts with the band") << "T10 D20 S10"  << 5 << "T 1 2 3 4 | 5 S";
    QTest::newRow("without a summary the last detail ends the list") << "T10 H10 D20"      << 4 << "T H 1 2 3 | H 4";
    QTest::newRow("a band higher than a page prints one to a page") << "T10 H10 D150 S10"  << 2 << "T H | H 1 | H 2 | H S";
    QTest::newRow("the column header repeats on every page")        << "H10 D30"            << 7 << "H 1 2 | H 3 4 | H 5 6 | H 7";
    // clang-format on
  }
  void bandsFlowOntoPages() {
    QFETCH(QString, bands);
    QFETCH(int, rows);
    QFETCH(QString, pages);
    const BandReport report(bands);
    PlainRows plainRows(rows);
    const FixedMetrics metrics;
    TReportPreparation preparation(report, plainRows, metrics, {});
    QCOMPARE(Pages(preparation.TakeDocument()), pages);
  }

  // The page count known from the rows' number, and each page prepared alone before the pages
  // ahead of it, are those of the whole preparation.
  void aPagePreparedAloneIsThePageOfTheWholeDocument_data() { bandsFlowOntoPages_data(); }
  void aPagePreparedAloneIsThePageOfTheWholeDocument() {
    QFETCH(QString, bands);
    QFETCH(int, rows);
    PreparedWholeAndStarted prepared(bands, rows);
    const TPreparedDocument& whole = prepared.whole;
    TReportPreparation& preparation = prepared.preparation;
    QCOMPARE(preparation.PageCount(), whole.PageCount());
    for (int page = whole.PageCount(); page >= 2; --page) {
      const int position = prepared.plainRows.Position();
      QCOMPARE(Items(preparation.PreparePage(page), 1), Items(whole, page));
      QCOMPARE(prepared.plainRows.Position(), position);
    }
    QCOMPARE(Pages(preparation.TakeDocument()), Pages(whole));
  }

  // A long list by its numbers of rows on a page: the count from the rows' number matches the
  // preparation at each edge of a page.
  void thePageCountFollowsTheRowsAtEachEdgeOfAPage_data() {
    QTest::addColumn<QString>("bands");
    QTest::addColumn<int>("rows");
    // clang-format off
    // Page 1: 3 details (T H 1 2 3 end at 80 mm), further pages 4 (H and four end at 90 mm).
    for (int rows : {3, 4, 7, 8, 11, 12, 400, 401})
      QTest::addRow("D20 S10, %d rows", rows)  << "T10 H10 D20 S10" << rows;
    // A summary of 50 mm fits after one detail on a page (at 40 mm, or 30 after a break), not after two.
    for (int rows : {1, 2, 3, 4, 5})
      QTest::addRow("D20 S50, %d rows", rows)  << "T10 H10 D20 S50" << rows;
    QTest::newRow("no detail band")           << "T10 H10 S10"      << 5;
    QTest::newRow("no detail band, a high summary") << "T10 H10 S85"      << 5;
    QTest::newRow("a detail of no height")    << "T10 H10 D0 S10"   << 50;
    QTest::newRow("a title filling page 1")   << "T95 H10 D20 S10"  << 9;
    // clang-format on
  }
  void thePageCountFollowsTheRowsAtEachEdgeOfAPage() {
    QFETCH(QString, bands);
    QFETCH(int, rows);
    PreparedWholeAndStarted prepared(bands, rows);
    const TPreparedDocument& whole = prepared.whole;
    TReportPreparation& preparation = prepared.preparation;
    QCOMPARE(preparation.PageCount(), whole.PageCount());
    if (whole.PageCount() > 1)
      QCOMPARE(Items(preparation.PreparePage(whole.PageCount()), 1), Items(whole, whole.PageCount()));
  }

  void linesBreakAtBlanks_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("width"); // tenths of a millimetre: 10 a character
    QTest::addColumn<QStringList>("lines");
    // clang-format off
    QTest::newRow("fits with its trailing blank")          << "AB CD"           << 60.0  << QStringList{"AB CD"};
    QTest::newRow("fits only without the trailing blank")  << "AB CD"           << 59.0  << QStringList{"AB", "CD"};
    QTest::newRow("a word wider than the width stays whole") << "VREDNOSNA"     << 30.0  << QStringList{"VREDNOSNA"};
    QTest::newRow("a wide word between short ones")        << "A VREDNOSNA B"   << 30.0  << QStringList{"A", "VREDNOSNA", "B"};
    QTest::newRow("words gather while they fit")           << "PE PAKETI VAN VRECE" << 110.0 << QStringList{"PE PAKETI", "VAN VRECE"};
    QTest::newRow("runs of blanks stay inside a line")     << "OTPREMA   1"     << 120.0 << QStringList{"OTPREMA   1"};
    QTest::newRow("one blank")                              << " "              << 20.0  << QStringList{" "};
    QTest::newRow("empty")                                  << ""               << 10.0  << QStringList{""};
    // clang-format on
  }
  void linesBreakAtBlanks() {
    QFETCH(QString, value);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    QCOMPARE(BreakLines(value, width, FixedMetrics(), {}), lines);
  }
};

QTEST_GUILESS_MAIN(TestBreaking)
#include "Test_breaking.moc"
