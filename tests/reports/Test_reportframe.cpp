/*
 * Exercises the report engine without the program's forms, from font metrics up to saved pages.
 * Most tests build a small report in memory, call Prepare() and look at the resulting
 * TPreparedDocument: its words, its raw drawing items, its painted pixels or the file it is saved
 * to. Element boxes are given in millimetres, while text widths, line heights and prepared items
 * are in tenths of a millimetre, so a factor of ten appears wherever the two meet. A function
 * ending in _data supplies the rows for the test of the same name.
 */
#include "ReportTest.h"
#include "platform/db/TQuery.h"
#include "reports/frame/TLineBreaker.h"
#include "reports/frame/TPageFile.h"
#include "reports/frame/TPagePainter.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQtFonts.h"
#include "reports/frame/TQuickRep.h"
#include "support/DeskTest.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

namespace {

const TFontSpec kArial10{"Arial", 10};

// Measured through the engine's own font metrics, so limits built from it follow the installed
// font instead of fixed numbers. The result is in tenths of a millimetre and must be divided by 10
// before it goes into a Box.
double Tenths(const QString& text, const TFontSpec& font = kArial10) {
  return TQtFonts::Instance().TextWidth(font, text);
}

// A report without data: only its page elements print.
struct LabelReport : TQuickRep {
  // Tests change the caption, box or frame through this pointer before calling Prepare(). The
  // frame line test relies on these numbers: 10, 10, 50 and 4.5 mm become the rectangle 100, 100,
  // 500, 45 in tenths.
  TQRLabel* Label = new TQRLabel(this, "QRLabel1", {10.0, 10.0, 50.0, 4.5}, "", kArial10, taLeftJustify);
};

// The dark runs that a row of the image crosses.
int DarkRuns(const QImage& image, int row) {
  // Only a step from light to dark counts. Light, dark, dark, light, dark gives 2, and a row that
  // is dark from its first pixel still counts that run because `dark` starts out false.
  int runs = 0;
  bool dark = false;
  for (int x = 0; x < image.width(); ++x) {
    const bool now = qGray(image.pixel(x, row)) < 128;
    runs += now && !dark;
    dark = now;
  }
  return runs;
}

// The checked switches cast an element by its kind: no code but the element classes can make an element
// of a kind it chooses.
static_assert(!std::is_constructible_v<TQRElement, TQRElementOwner*, TQRElement::Kind, QString, TQRBox>);
// The label base class is checked with its own longer argument list. is_constructible looks from
// outside the class, so a protected constructor passes this check while a public one stops the
// build.
static_assert(!std::is_constructible_v<TQRCustomLabel, TQRElementOwner*, TQRElement::Kind, QString, TQRBox,
                                       TFontSpec, TAlignment>);

} // namespace

// The engine on its own: fonts, line breaking, line dropping, frame lines, the fit check, and the
// file of prepared pages.
class TestReportFrame : public QObject {
  Q_OBJECT

private slots:
  // The left name is the one a report asks for, the right one the family that must really be
  // loaded. A machine without these families fails here, before the tests that depend on text
  // widths become hard to explain.
  void reportFontsResolveToTheirStandIns_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Arial") << "Arial"
                           << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    QTest::newRow("Perpetua Titling MT") << "Perpetua Titling MT"
                                         << "DejaVu Serif";
  }
  void reportFontsResolveToTheirStandIns() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(TQtFonts::Instance().RawFont({name, 10}).familyName(), family);
  }

  void aLineOfEachReportFontFitsItsBoxes() {
    // The item list prints Perpetua Titling MT 10 pt in 4.2 mm boxes (0.1 mm tolerance).
    QVERIFY(TQtFonts::Instance().LineHeight({"Perpetua Titling MT", 10}) <= 43);
    QVERIFY(TQtFonts::Instance().LineHeight({"Arial", 12, true}) <= 53);
  }

  // The breaker counts the blank that follows a word as part of the line's width. The first two
  // rows differ by just that blank, so the same text stays whole in one and splits in the other.
  void linesBreakAtBlanks_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("width"); // tenths of a millimetre
    QTest::addColumn<QStringList>("lines");
    const double line = Tenths("AB CD");
    const double blank = Tenths(" ");
    QTest::newRow("fits with its trailing blank")
        << "AB CD" << std::ceil(line + blank) << QStringList{"AB CD"};
    QTest::newRow("fits only without the trailing blank")
        << "AB CD" << std::ceil(line) << QStringList{"AB", "CD"};
    // 50 tenths is narrower than the word, yet there is no break inside a word: it comes back as
    // one line that overruns the box.
    QTest::newRow("a word wider than the box stays whole") << "VREDNOSNA" << 50.0 << QStringList{"VREDNOSNA"};
    QTest::newRow("VREDNOSNA PISMA in 25.7 mm")
        << "VREDNOSNA PISMA" << 257.0 << QStringList{"VREDNOSNA", "PISMA"};
    QTest::newRow("runs of blanks stay inside a line")
        << "OTPREMA   1" << 426.0 << QStringList{"OTPREMA   1"};
    // A text of nothing but a blank must still give one line, not an empty list.
    QTest::newRow("one blank") << " " << 172.0 << QStringList{" "};
  }
  void linesBreakAtBlanks() {
    QFETCH(QString, value);
    QFETCH(double, width);
    QFETCH(QStringList, lines);
    QCOMPARE(BreakLines(value, width, TQtFonts::Instance(), kArial10), lines);
  }

  void aLineMoreThanATenthBelowTheBoxIsDropped_data() {
    // At 0 the second line still ends within the 0.1 mm tolerance; one tenth less puts it outside.
    // The third word is dropped in both rows.
    QTest::addColumn<int>("extraTenths"); // box height minus the height two lines need
    QTest::addColumn<QStringList>("drawn");
    QTest::newRow("second line reaches 0.1 mm below") << 0 << QStringList{"AAAA", "BBBB"};
    QTest::newRow("second line reaches 0.2 mm below") << -1 << QStringList{"AAAA"};
  }
  void aLineMoreThanATenthBelowTheBoxIsDropped() {
    QFETCH(int, extraTenths);
    QFETCH(QStringList, drawn);
    LabelReport report;
    report.Label->SetCaption("AAAA BBBB CCCC");
    // Wide enough for one word and its trailing blank but not for two words, so the caption breaks
    // into three lines. The division turns tenths into the millimetres of Box.
    report.Label->Box.Width = std::ceil(Tenths("AAAA ")) / 10;
    // Two lines are drawn when 2 line heights <= box height + 0.1 mm.
    const double needed = std::ceil(2 * TQtFonts::Instance().LineHeight(kArial10) - 1);
    // With a line height of 41.3 tenths, two lines need 82.6 - 1 = 81.6, rounded up to 82. A box
    // of 8.2 mm keeps the second line, and one of 8.1 mm loses it because 82.6 is more than 81 +
    // 1.
    report.Label->Box.Height = (needed + extraTenths) / 10;
    QCOMPARE(Words(report.Prepare(), 1), drawn);
  }

  void frameLinesLieOnePointInsideTheBox() {
    LabelReport report;
    report.Label->SetCaption("X");
    report.Label->Frame = {.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};
    const TPreparedDocument document = report.Prepare();
    std::vector<QRectF> bars;
    for (const TDrawItem& item : document.Pages.front().Items)
      if (item.ItemKind == TDrawItem::Bar)
        bars.push_back(QRectF(item.Left, item.Top, item.Width, item.Height));
    // One point in tenths of a millimetre: 25.4 mm / 72 is about 0.353 mm, or 3.53 tenths.
    const double point = 254.0 / 72;
    QCOMPARE(bars.size(), std::size_t(4));
    const QRectF box(100, 100, 500, 45);
    for (const QRectF& bar : bars) {
      // Each bar is shrunk by a thousandth of a millimetre on every side, so that rounding of its
      // coordinates at the box edge does not count as lying outside.
      QVERIFY(box.contains(bar.adjusted(0.01, 0.01, -0.01, -0.01)));
      // The shorter side is the thickness for horizontal and vertical bars alike.
      QVERIFY(std::abs(std::min(bar.width(), bar.height()) - point) < 0.01);
    }
  }

  void aRectangleOfRuleWidthPrintsAsOneSolidRule_data() {
    QTest::addColumn<double>("width"); // millimetres
    QTest::addColumn<int>("runs");     // dark runs across the middle of the shape
    QTest::newRow("0.3 mm: a rule") << 0.3 << 1;
    QTest::newRow("10 mm: two outlines round a white inside") << 10.0 << 2;
  }
  // The image shows 12 mm at 600 dots per inch: 12 / 25.4 * 600 is about 283 pixels. Its middle
  // row lies near 15 mm on the page, between the shape's top at 10 mm and bottom at 30 mm, so it
  // crosses only the upright sides.
  void aRectangleOfRuleWidthPrintsAsOneSolidRule() {
    QFETCH(double, width);
    QFETCH(int, runs);
    TQuickRep report;
    new TQRShape(&report, "QRShape1", {10.0, 10.0, width, 20.0}, qrsRectangle);
    // 12 mm square from (9, 9) mm, at printer resolution.
    QImage image(283, 283, QImage::Format_RGB32);
    QPainter painter(&image);
    // Scaling has to come before the translation, because the shift of -90 is then measured in
    // tenths of a millimetre, that is 9 mm.
    ScaleToTenths(painter, 600);
    painter.translate(-90, -90);
    paintPage(report.Prepare(), 1, painter);
    // Painting must be finished before the pixels are read.
    painter.end();
    QCOMPARE(DarkRuns(image, image.height() / 2), runs);
  }

  void aDataTextOnAClosedQueryPrintsNothing() {
    DeskFolder folder;
    // The query gets no SQL and is never opened. The second text has no data set at all; both
    // cases must still yield a page, only without words.
    TQuery query("Query1");
    TQuickRep report;
    new TQRDBText(&report, "QRDBText1", {10, 10, 50, 5}, &query, "ZBIR");
    new TQRDBText(&report, "QRDBText2", {10, 20, 50, 5}, nullptr, "ZBIR");
    const TPreparedDocument document = report.Prepare();
    QCOMPARE(document.PageCount(), 1);
    QVERIFY(Words(document, 1).isEmpty());
  }

  void aBandWhoseRoundedHeightEqualsTheSpaceLeftGoesToTheNextPage_data() {
    QTest::addColumn<double>("height");
    // With 26.94 mm the details count as 26.9 each: nine take 242.1 of the 270.0 mm, 27.9 are left
    // and a tenth fits. At 27.0 nine leave exactly 27.0, and an equal height is not enough.
    QTest::addColumn<int>("onFirstPage");
    // 271.6 mm below the top margin, 1.6 mm of column header: nine 27.0 mm details leave 27.0 mm.
    QTest::newRow("27.0 mm: equal, not less") << 27.0 << 9;
    QTest::newRow("26.96 mm rounds to 27.0") << 26.96 << 9;
    QTest::newRow("26.94 mm rounds to 26.9") << 26.94 << 10;
  }
  void aBandWhoseRoundedHeightEqualsTheSpaceLeftGoesToTheNextPage() {
    QFETCH(double, height);
    QFETCH(int, onFirstPage);
    DeskFolder folder;
    AddItems(Numbered(12, "1-VV"));
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    query.Open();
    TQuickRep report;
    report.DataSet = &query;
    auto* header = new TQRBand(&report, "ColumnHeaderBand1", rbColumnHeader, 1.6);
    // The empty caption adds no word, so the number of words on a page equals the number of
    // details printed there.
    new TQRLabel(header, "QRLabel1", {0, 0, 50, 1.6}, "");
    auto* detail = new TQRBand(&report, "DetailBand1", rbDetail, height);
    new TQRDBText(detail, "QRDBText1", {0, 0, 50, 5}, &query, "BROJPOSILJKE");
    const TPreparedDocument document = report.Prepare();
    QCOMPARE(document.PageCount(), 2);
    QCOMPARE(Words(document, 1).size(), onFirstPage);
    QCOMPARE(Words(document, 2).size(), 12 - onFirstPage);
  }

  void savedPagesLoadAsTheyWere() {
    DeskFolder folder;
    LabelReport report;
    report.Label->SetCaption("VREDNOSNA PISMA");
    const TPreparedDocument saved = report.Prepare();
    // Saving and loading both report success as an empty string and failure as a message.
    QCOMPARE(SavePreparedDocument(saved, "pages.qrp"), QString());
    TPreparedDocument loaded;
    QCOMPARE(LoadPreparedDocument("pages.qrp", loaded), QString());
    QCOMPARE(loaded.PageCount(), 1);
    QCOMPARE(Words(loaded, 1), Words(saved, 1));
    QCOMPARE(loaded.Pages[0].Items.size(), saved.Pages[0].Items.size());
    QCOMPARE(loaded.Pages[0].Items[0].Left, saved.Pages[0].Items[0].Left);
  }

  // A file with a valid checksum whose pages no paper of the frame can hold is damaged too.
  void impossiblePagesAreRefused_data() {
    // `value` names the field to spoil. `number` is the new content, except in the last three
    // rows, where it is an offset from the first invalid position.
    QTest::addColumn<QString>("value");
    QTest::addColumn<double>("number");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // clang-format off
    QTest::newRow("paper 1e-300 mm wide")     << "paper width"  << 1e-300;
    QTest::newRow("paper of infinite length") << "paper length" << std::numeric_limits<double>::infinity();
    QTest::newRow("paper 2 m wide")           << "paper width"  << 20000.0;
    QTest::newRow("a coordinate NaN")         << "left"         << nan;
    QTest::newRow("a shape 2 km wide")        << "width"        << 2e7;
    QTest::newRow("a line 2 km below")        << "top"          << 2e7;
    QTest::newRow("a shape of NaN height")    << "height"       << nan;
    QTest::newRow("a font of NaN points")     << "font size"    << nan;
    // Counted from the end of the font list, of the page's text, of the drawing kinds.
    QTest::newRow("a font one past the list") << "font"         << 0.0;
    QTest::newRow("a text one past its page") << "text end"     << 1.0;
    QTest::newRow("an unknown drawing kind")  << "kind"         << 1.0;
    // clang-format on
  }
  void impossiblePagesAreRefused() {
    QFETCH(QString, value);
    QFETCH(double, number);
    DeskFolder folder;
    LabelReport report;
    report.Label->SetCaption("X");
    // The document is spoiled after Prepare(), which keeps the layout code out of the test and
    // changes one field of otherwise valid pages.
    TPreparedDocument document = report.Prepare();
    TDrawItem& item = document.Pages[0].Items[0];
    if (value == "paper width") document.PaperWidth = number;
    if (value == "paper length") document.PaperLength = number;
    if (value == "left") item.Left = float(number);
    if (value == "top") item.Top = float(number);
    if (value == "width") item.Width = float(number);
    if (value == "height") item.Height = float(number);
    if (value == "font size") document.Fonts[0].Size = number;
    if (value == "font") item.FontIndex = std::uint8_t(document.Fonts.size() + int(number));
    if (value == "text end")
      item.TextStart = std::uint32_t(document.Pages[0].Texts.size() - item.TextLength + int(number));
    if (value == "kind") item.ItemKind = TDrawItem::Kind(int(TDrawItem::Ellipse) + int(number));
    // Saving accepts the impossible values and writes a matching checksum, so the refusal below
    // comes from the loader's check of the contents. The target must stay without pages.
    QCOMPARE(SavePreparedDocument(document, "pages.qrp"), QString());
    TPreparedDocument loaded;
    QCOMPARE(LoadPreparedDocument("pages.qrp", loaded), QString("pages.qrp JE OSTECENA"));
    QCOMPARE(loaded.PageCount(), 0);
  }

  void aDamagedOrForeignFileIsRefused_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("message");
    QTest::newRow("cut short") << "truncate"
                               << "JE OSTECENA";
    QTest::newRow("one byte changed") << "flip"
                                      << "JE OSTECENA";
    QTest::newRow("a picture") << "foreign"
                               << "NIJE DATOTEKA PRIPREMLJENIH STRANA";
    QTest::newRow("empty") << "empty"
                           << "NIJE DATOTEKA PRIPREMLJENIH STRANA";
    QTest::newRow("a later format version") << "version"
                                            << "VERZIJU FORMATA 2";
  }
  void aDamagedOrForeignFileIsRefused() {
    QFETCH(QString, damage);
    QFETCH(QString, message);
    DeskFolder folder;
    LabelReport report;
    report.Label->SetCaption("X");
    // Every row starts from a file that was saved correctly, so the one change made below is the
    // sole reason for the refusal.
    QCOMPARE(SavePreparedDocument(report.Prepare(), "pages.qrp"), QString());
    QFile file("pages.qrp");
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    if (damage == "truncate")
      bytes.chop(9);
    else if (damage == "flip")
      bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
    else if (damage == "foreign")
      bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');
    else if (damage == "empty")
      bytes.clear();
    else if (damage == "version")
      bytes[5] = 2;
    // Reading left the position at the end. The file is emptied and rewound so that neither the
    // old tail nor a gap of zeros surrounds the new bytes.
    file.resize(0);
    file.seek(0);
    file.write(bytes);
    file.close();

    TPreparedDocument document;
    // A mark that shows whether a failed load touches the caller's document: it must still be 1
    // afterwards.
    document.PaperWidth = 1;
    const QString error = LoadPreparedDocument("pages.qrp", document);
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(document.PaperWidth, 1.0);
    QCOMPARE(document.PageCount(), 0);
  }
};

POSTDESK_TEST_MAIN(TestReportFrame)
#include "Test_reportframe.moc"
