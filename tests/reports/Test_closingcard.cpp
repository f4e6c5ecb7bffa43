/*
 * Runs the closing card's four menu commands on one set of items and checks what the captured page
 * shows at fixed places on the paper. Before each test, init builds a desk folder, a fixed clock,
 * a capturing preview, the two forms and the items. A test then sends a command through Run and
 * reads the newest captured document through Last and Shows. The forms keep their captions between
 * two commands of one test, so the order of commands matters there. The tables of expected texts
 * live in the _data slots, whose column names must match the QFETCH names.
 */
#include "ReportTest.h"
#include "app/Unit1.h"
#include "platform/db/EDatabaseError.h"
#include "reports/Unit9.h"
#include "support/DeskTest.h"

#include <memory>

namespace {

// Where the card shows its values, in millimetres from the paper's top-left corner: the page
// elements at their own places, the band elements below the title (32.0) and the column header
// (10.6), so the detail band starts at 55.3 mm.
struct Cell {
  // Values are looked up by place and width, not by component, so a field moved or resized on the
  // form needs its new measures here.
  double left, top, width;
};
const Cell kCode{12.7 + 118.5, 12.7 + 2.1, 13.0};        // QRLabel25
const Cell kColumn2Caption{12.7 + 25.4, 44.7, 25.7};     // QRLabel20
const Cell kColumn3Caption{12.7 + 50.8, 44.7, 25.7};     // QRLabel22
// Column 1 is read on its second row, 10.6 mm below the band's start at 65.9 mm, and its total at
// 76.5 mm. Columns 2 and 3 are read at 57.1 and 76.2 mm.
const Cell kColumn1Row2{12.7 + 2.1, 55.3 + 10.6, 23.5};  // QRDBText1
const Cell kColumn1Total{12.7 + 2.1, 55.3 + 21.2, 23.5}; // QRDBText4
const Cell kColumn2Row1{40.2, 57.1, 19.3};               // QRDBText2
const Cell kColumn2Total{40.2, 76.2, 19.3};              // QRDBText6
const Cell kColumn3Row1{65.6, 57.1, 19.3};               // QRDBText3
const Cell kColumn3Total{65.6, 76.2, 19.3};              // QRDBText7

// Test tables hold a command as an int: the data slots convert it with int() and the tests cast it
// back before calling Run.
enum Command { V, PV, PE, PEPV };

// What a cell of the card's one page shows.
QString Shows(const TPreparedDocument& document, const Cell& cell) {
  return ::Shows(document, 1, cell.left, cell.top, cell.width);
}

} // namespace

// The closing card through its four menu commands against one fixture of items.
class TestClosingCard : public QObject {
  Q_OBJECT

  std::unique_ptr<DeskFolder> folder;
  std::unique_ptr<FixedClock> clock;
  std::unique_ptr<CapturingPreview> preview;

  // Calls the menu handlers directly, so an exception thrown by a command reaches the caller; the
  // test of the failing open depends on that.
  void Run(Command command) {
    switch (command) {
    case V:
      NAVIGATOR->VKARTA1Click();
      break;
    case PV:
      NAVIGATOR->PVKARTA1Click();
      break;
    case PE:
      NAVIGATOR->PEPISMA2Click();
      break;
    case PEPV:
      NAVIGATOR->PEPAKETIVANVRECE1Click();
      break;
    }
  }
  // Valid only after a command has reached the preview, because back() on an empty container is
  // undefined.
  const TPreparedDocument& Last() { return preview->documents.back(); }

private slots:
  // The folder, clock and preview are in place before the forms are created, and the items are
  // added last.
  void init() {
    folder = std::make_unique<DeskFolder>();
    clock = std::make_unique<FixedClock>(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    preview = std::make_unique<CapturingPreview>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(KARTA);
    // The three groups differ in size so that a count taken from the wrong kind is noticed: V
    // expects 30 and 12 in its first two columns, PV expects 5 in its third.
    std::vector<Item> items = Numbered(12, "1-VV");
    for (const Item& item : Numbered(30, "3-RR", 100))
      items.push_back(item);
    for (const Item& item : Numbered(5, "2-CC", 200))
      items.push_back(item);
    // Counted by neither PE command: the mark taken off.
    items.push_back({"PE0", "4-PE", "", "NE"});
    // PE letters: blank mark; the incoming one and the one without a number are not counted.
    items.push_back({"PE1", "4-PE"});
    // Together with PE1 this makes the 2 that PE PISMA expects in column 2.
    items.push_back({"PE2", "4-PE"});
    items.push_back({"", "4-PE"});
    items.push_back({"PE3", "4-PE", "JOVANOVIC"});
    // PE packages outside the bags.
    items.push_back({"PE4", "4-PE", "", "DA"});
    // Incoming; recipient "0" is counted only by the white counts.
    items.push_back({"VV9", "1-VV", "0"});
    // If this item were counted too, V would show 13 instead of 12; the incoming 2-CC item below
    // would likewise turn PV's 5 into 6.
    items.push_back({"VV8", "1-VV", "PETROVIC"});
    items.push_back({"RR9", "3-RR", "0"});
    items.push_back({"CC9", "2-CC", "NIKOLIC"});
    AddItems(items);
  }

  // Undoes init in reverse: the forms go while the folder, clock and preview they ran with still
  // exist.
  void cleanup() {
    Application->DestroyForms();
    preview.reset();
    clock.reset();
    folder.reset();
  }

  void eachCommandShowsItsCounts_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("column2Caption");
    QTest::addColumn<QString>("column3Caption");
    QTest::addColumn<QString>("column1");
    QTest::addColumn<QString>("column2");
    QTest::addColumn<QString>("column3");
    // "VREDNOSNA PISMA" does not fit one line of its 25.7 mm cell: only the first word prints.
    QTest::newRow("V KARTA") << int(V) << "V"
                             << "VREDNOSNA"
                             << "PAKETA"
                             << "30"
                             << "12"
                             << "-";
    // On fresh forms column 2 reads VREDNOSNIH here, but it keeps VREDNOSNA when V ran before, as
    // the carry-over test shows. The white 1 in columns 1 and 2 comes from the items with
    // recipient "0".
    QTest::newRow("PV KARTA") << int(PV) << "PV"
                              << "VREDNOSNIH"
                              << "PAKETA"
                              << "1 (white)"
                              << "1 (white)"
                              << "5";
    QTest::newRow("PE PISMA") << int(PE) << "PE"
                              << "PE"
                              << "PAKETA"
                              << "30 (white)"
                              << "2"
                              << "-";
    // "PE(PV)" is wider than its box and overflows it (checked below).
    QTest::newRow("PE PAKETI(VAN VRECE)") << int(PEPV) << "PE(PV)"
                                          << "VREDNOSNIH"
                                          << "PE PAKETA"
                                          << "1 (white)"
                                          << "1 (white)"
                                          << "1";
  }
  void eachCommandShowsItsCounts() {
    QFETCH(int, command);
    QFETCH(QString, code);
    QFETCH(QString, column2Caption);
    QFETCH(QString, column3Caption);
    QFETCH(QString, column1);
    QFETCH(QString, column2);
    QFETCH(QString, column3);
    Run(Command(command));
    QCOMPARE(Last().PageCount(), 1);
    QCOMPARE(Shows(Last(), kCode), code);
    QCOMPARE(Shows(Last(), kColumn2Caption), column2Caption);
    QCOMPARE(Shows(Last(), kColumn3Caption), column3Caption);
    // Row and total are compared with the same text, including the "(white)" mark, so a total left
    // visible under a hidden row fails.
    QCOMPARE(Shows(Last(), kColumn1Row2), column1);
    QCOMPARE(Shows(Last(), kColumn1Total), column1);
    QCOMPARE(Shows(Last(), kColumn2Row1), column2);
    QCOMPARE(Shows(Last(), kColumn2Total), column2);
    QCOMPARE(Shows(Last(), kColumn3Row1), column3);
    QCOMPARE(Shows(Last(), kColumn3Total), column3);
    QVERIFY(Words(Last(), 1).contains("KARTA _____ZAKLJUCKA"));
    QVERIFY(Words(Last(), 1).contains("PISAMA"));
  }

  void captionsCarryOverToTheNextCommand_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("column2Caption");
    QTest::addColumn<QString>("column3Caption");
    QTest::addColumn<QString>("column2");
    // V leaves the caption of column 3 alone: it reads PE PAKETA here, yet PAKETA when V is the
    // first command.
    QTest::newRow("PE PAKETI then V: column 3 keeps PE PAKETA while empty")
        << int(PEPV) << int(V) << "VREDNOSNA"
        << "PE PAKETA"
        << "12";
    QTest::newRow("V then PV: column 2 keeps VREDNOSNA PISMA while white") << int(V) << int(PV) << "VREDNOSNA"
                                                                           << "PAKETA"
                                                                           << "1 (white)";
    QTest::newRow("PE then V: colours shown again") << int(PE) << int(V) << "VREDNOSNA"
                                                    << "PAKETA"
                                                    << "12";
  }
  void captionsCarryOverToTheNextCommand() {
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, column2Caption);
    QFETCH(QString, column3Caption);
    QFETCH(QString, column2);
    Run(Command(first));
    Run(Command(second));
    QCOMPARE(Shows(Last(), kColumn2Caption), column2Caption);
    QCOMPARE(Shows(Last(), kColumn3Caption), column3Caption);
    QCOMPARE(Shows(Last(), kColumn2Row1), column2);
  }

  void aCodeWiderThanItsBoxOverflowsEquallyOnBothSides() {
    Run(PEPV);
    // The text exceeds its box by 14.1 - 13.0 = 1.1 mm, 0.55 mm on each side, so it starts near
    // 131.2 - 0.55 = 130.65 mm.
    const Seen code = TextsAt(Last(), 1, kCode.left, kCode.top, kCode.width).front();
    // Liberation Sans Bold 12 pt, Arial's metrics: 14.1 mm in a 13.0 mm box.
    QCOMPARE(qRound(code.width * 10), 141);
    QVERIFY(std::abs(code.left - (kCode.left - (code.width - kCode.width) / 2)) < 0.001);
  }

  void theCodeCoversTheUnderscoresOfTheTitle() {
    Run(V);
    const TPreparedPage& page = Last().Pages.front();
    // An index of -1 means not found. The ordering checks catch that for fill and code too, since
    // each must be greater than the index before it.
    int title = -1, fill = -1, code = -1;
    for (int i = 0; i < int(page.Items.size()); ++i) {
      const TDrawItem& item = page.Items[i];
      if (item.ItemKind == TDrawItem::Text && page.TextOf(item) == QString("KARTA _____ZAKLJUCKA")) title = i;
      // Item positions are in tenths of a millimetre: the code's box, 131.2 mm from the left and
      // 13.0 mm wide, becomes 1312 and 130. Rounding absorbs the floating-point remainder.
      if (item.ItemKind == TDrawItem::Fill && qRound(item.Left) == 1312 && qRound(item.Width) == 130)
        fill = i;
      if (item.ItemKind == TDrawItem::Text && page.TextOf(item) == QString("V")) code = i;
    }
    QVERIFY(title >= 0);
    // The order in the list stands for the order of painting: the fill has to follow the title to
    // hide its underscores, and the code has to follow the fill to stay visible.
    QVERIFY(fill > title);
    QVERIFY(code > fill);
  }

  void aFailingOpenStopsTheCommandWithTheCaptionsSetBefore() {
    // Without the table the command throws partway. The code caption is already V, but column 2
    // still has the VREDNOSNIH of a fresh form, where a completed V would leave VREDNOSNA PISMA.
    RemoveTable("PISMA.DB");
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Run(V));
    QVERIFY(preview->documents.empty());
    QCOMPARE(KARTA->QRLabel25->Caption(), QString("V"));
    QCOMPARE(KARTA->QRLabel20->Caption(), QString("VREDNOSNIH"));
  }
};

// The .moc include has to follow the class, because a Q_OBJECT class declared in a .cpp file gets
// its meta-object code that way.
POSTDESK_TEST_MAIN(TestClosingCard)
#include "Test_closingcard.moc"
