#include "ReportTest.h"
#include "app/Unit1.h"
#include "dispatch/Unit11.h"
#include "platform/db/EDatabaseError.h"
#include "reports/Unit12.h"

#include <QFile>
#include <memory>

namespace {

// The list's cells in millimetres from the paper's top-left corner: the bands start at the left
// margin, the first detail band below the title (28.0) and the column header (23.0), each further
// one 29.6 lower; the unframed repeat of a row's counts stands 12.7 below its framed cells.
constexpr double kLeft = 12.7;
constexpr double kFirstDetail = 12.7 + 28.0 + 23.0;
constexpr double kDetail = 29.6;
constexpr double kRepeat = 12.7;

struct Column {
  double left, width;
};
const Column kOD{kLeft + 2.1, 13.0};
const Column kZA{kLeft + 14.8, 13.0};
const Column kV{kLeft + 40.2, 13.0};
const Column kZ{kLeft + 65.6, 13.0};
const Column kSmallZ{kLeft + 78.3, 13.0};
const Column kPE{kLeft + 116.4, 15.1};
const Column kVRED{kLeft + 131.2, 21.4};
const Column kOBICNIH{kLeft + 152.4, 21.4};
const Column kData[] = {kV, kZ, kSmallZ, kPE, kVRED, kOBICNIH};

// One bag-count row: V, Z, z, PE packages, PE bags.
void AddBagCounts(int v, int z, int smallZ, int pePackages, int peBags) {
  ExecRaw("VRECE.DB", QString("INSERT INTO VRECE (VVRECE, ZVRECE, MALOZVRECE, \"PE PAKETI\", \"PE VRECE\") "
                              "VALUES (%1, %2, %3, %4, %5);")
                          .arg(v)
                          .arg(z)
                          .arg(smallZ)
                          .arg(pePackages)
                          .arg(peBags));
}

} // namespace

// The exchange list through its menu items, on real tables and real font metrics.
class TestExchangeList : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportDesk> desk;

  const TPreparedDocument& Last() { return desk->Last(); }

  // What a column shows in the framed row and in the repeat of one detail band (0-based).
  QString Cells(const Column& column, int band = 0) {
    const double top = kFirstDetail + band * kDetail;
    const QString framed = Shows(Last(), 1, column.left, top, column.width);
    const QString repeated = Shows(Last(), 1, column.left, top + kRepeat, column.width);
    return framed == repeated ? framed : framed + " | " + repeated;
  }
  QStringList DataCells(int band = 0) {
    QStringList cells;
    for (const Column& column : kData)
      cells << Cells(column, band);
    return cells;
  }

private slots:
  void init() {
    desk = std::make_unique<ReportDesk>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(VRECE);
    Application->CreateForm(SPISKOVI);
    // 25 outgoing packages; an incoming one and one without a number are not counted.
    std::vector<Item> items = Numbered(25, "2-CC");
    items.push_back({"CC9", "2-CC", "PETROVIC"});
    items.push_back({"", "2-CC"});
    items.push_back({"VV1", "1-VV"});
    AddItems(items);
  }

  void cleanup() {
    Application->DestroyForms();
    desk.reset();
  }

  void eachCommandShowsTheColumnsOfItsClosing_data() {
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("closing");
    QTest::addColumn<QStringList>("cells"); // V, Z, z, P.E, VRED., OBICNIH; "-": nothing drawn
    // clang-format off
    QTest::newRow("V SPISAK") << QStringList{"VSPISAK1"} << "35700 \"V\" "
        << QStringList{"3", "4 (white)", "5 (white)", "7 (white)", "-", "6 (white)"};
    QTest::newRow("PV SPISAK") << QStringList{"PVSPISAK1"} << "35700 \"PV\" "
        << QStringList{"3 (white)", "4 (white)", "5 (white)", "7 (white)", "25", "6 (white)"};
    QTest::newRow("Z SPISAK") << QStringList{"ZSPISAK1"} << "35700 \"Z\" "
        << QStringList{"3 (white)", "4", "5", "7 (white)", "-", "6 (white)"};
    QTest::newRow("PE SPISAK / PE PISMA") << QStringList{"PEPISMA1"} << "35700 \"PE\" "
        << QStringList{"3 (white)", "4 (white)", "5 (white)", "7", "-", "6 (white)"};
    QTest::newRow("PV then V: the count stays, hidden") << QStringList{"PVSPISAK1", "VSPISAK1"} << "35700 \"V\" "
        << QStringList{"3", "4 (white)", "5 (white)", "7 (white)", "25 (white)", "6 (white)"};
    QTest::newRow("Z then PE: colours of the last command alone") << QStringList{"ZSPISAK1", "PEPISMA1"}
        << "35700 \"PE\" " << QStringList{"3 (white)", "4 (white)", "5 (white)", "7", "-", "6 (white)"};
    // clang-format on
  }
  void eachCommandShowsTheColumnsOfItsClosing() {
    QFETCH(QStringList, items);
    QFETCH(QString, closing);
    QFETCH(QStringList, cells);
    AddBagCounts(3, 4, 5, 6, 7);
    for (const QString& item : items)
      Choose(item);
    QCOMPARE(desk->preview.documents.size(), std::size_t(items.size()));
    QCOMPARE(Last().PageCount(), 1);
    QCOMPARE(DataCells(), cells);
    QCOMPARE(Shows(Last(), 1, kOD.left, kFirstDetail, kOD.width), QString("24680"));
    QCOMPARE(Shows(Last(), 1, kZA.left, kFirstDetail, kZA.width), QString("35700"));
    // The title's second line: "ZA", the closing, "OTPREMA   I".
    const double second = 12.7 + 19.1;
    QCOMPARE(Shows(Last(), 1, kLeft + 33.9, second, 27.8), QString("ZA"));
    QCOMPARE(Shows(Last(), 1, kLeft + 65.6, second, 48.9), closing);
    QCOMPARE(Shows(Last(), 1, kLeft + 127.0, second, 32.0), QString("OTPREMA   I"));
    QCOMPARE(desk->dialogs.shown.size(), std::size_t(0));
  }

  void theGridHasItsCaptionsFramesAndCircles() {
    AddBagCounts(3, 4, 5, 6, 7);
    Choose("VSPISAK1");
    const QStringList words = Words(Last(), 1);
    for (const char* caption : {"SPISAK RAZMENE", "BROJ VRECA U ZAKLJUCKU", "BROJ PAKETA", "OD", "S", "V",
                                "R", "Z", "z", "PV", "P", "P.E", "VRED.", "OBICNIH"})
      QVERIFY2(words.contains(caption), caption);
    QCOMPARE(ItemsOfKind(Last(), 1, TDrawItem::Ellipse), 2);
    // Four frame lines for each of the 14 framed header cells and the 12 framed cells of the row.
    QCOMPARE(ItemsOfKind(Last(), 1, TDrawItem::Bar), 4 * (14 + 12));
  }

  void eachBagCountRowIsOneBandOfCells_data() {
    QTest::addColumn<QList<int>>("bags"); // V bags of each row
    QTest::newRow("no row: one blank page") << QList<int>{};
    QTest::newRow("one row") << QList<int>{3};
    QTest::newRow("two rows") << QList<int>{3, 8};
  }
  void eachBagCountRowIsOneBandOfCells() {
    QFETCH(QList<int>, bags);
    for (int v : bags)
      AddBagCounts(v, 1, 1, 1, 1);
    Choose("PVSPISAK1");
    Choose("VSPISAK1");
    for (const TPreparedDocument& document : desk->preview.documents) {
      QCOMPARE(document.PageCount(), 1);
      if (bags.isEmpty()) QVERIFY(document.Pages.front().Items.empty());
    }
    if (bags.isEmpty()) return;
    QCOMPARE(Words(Last(), 1).count("24680"), bags.size());
    for (int band = 0; band < bags.size(); ++band) {
      QCOMPARE(Cells(kV, band), QString::number(bags[band]));
      QCOMPARE(Cells(kVRED, band), QString("25 (white)"));
      QCOMPARE(
          Shows(desk->preview.documents.front(), 1, kVRED.left, kFirstDetail + band * kDetail, kVRED.width),
          QString("25"));
    }
  }

  void bagCountsEnteredAfterStartUpArePrinted() {
    // The bag counts window writes through its own table object, opened after the list's.
    VRECE->Table1->Open();
    VRECE->Table1->Insert();
    VRECE->Table1->FieldByName("VVRECE")->SetAsString("3");
    VRECE->Table1->FieldByName("PE VRECE")->SetAsString("2");
    VRECE->Table1->Post();
    Choose("VSPISAK1");
    QCOMPARE(Cells(kV), QString("3"));
    // A cell whose field is blank stays empty.
    QCOMPARE(Cells(kZ), QString("-"));
    // The end of day deletes every row: the next list is blank again.
    ExecRaw("VRECE.DB", "DELETE FROM VRECE;");
    Choose("PEPISMA1");
    QVERIFY(Last().Pages.front().Items.empty());
  }

  void pvCountsAnewEachTime() {
    AddBagCounts(3, 4, 5, 6, 7);
    Choose("PVSPISAK1");
    AddItems(Numbered(2, "2-CC", 100));
    Choose("VSPISAK1");
    QCOMPARE(Cells(kVRED), QString("25 (white)"));
    Choose("PVSPISAK1");
    QCOMPARE(Cells(kVRED), QString("27"));
  }

  void pePaketiShowsNothingAndChangesNothing() {
    AddBagCounts(3, 4, 5, 6, 7);
    Choose("VSPISAK1");
    Choose("PEPAKETI1");
    QCOMPARE(desk->preview.documents.size(), std::size_t(1));
    QCOMPARE(SPISKOVI->QRDBText2->Font.Color, clWindowText);
    QCOMPARE(SPISKOVI->QRLabel26->Caption(), QString("35700 \"V\" "));
  }

  void aFailingCountStopsPvWithColoursAndClosingSet() {
    AddBagCounts(3, 4, 5, 6, 7);
    QFile::remove("PISMA.DB");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, NAVIGATOR->PVSPISAK1Click());
    QVERIFY(desk->preview.documents.empty());
    QCOMPARE(SPISKOVI->QRDBText5->Font.Color, clWindowText);
    QCOMPARE(SPISKOVI->QRDBText2->Font.Color, clWhite);
    QCOMPARE(SPISKOVI->QRLabel26->Caption(), QString("35700 \"PV\" "));
  }
};

POSTDESK_TEST_MAIN(TestExchangeList)
#include "Test_exchangelist.moc"
