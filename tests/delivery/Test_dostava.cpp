/*
 * Drives the delivery intake window PISMADOSTAVA and its chooser DOSTAVAUNOS by simulated keys and
 * clicks, then checks the stored rows, the list and count on screen, the focus, the dialogs and
 * the printed book. Each test builds a Desk of its own, seeded with INSERT statements where it
 * needs rows, so no test depends on what another stored. Most then call ChooseForDelivery, which
 * picks a kind in the chooser and so brings up the intake window in insert state. Tests that print
 * create a CapturingPreview before the click on BitBtn3, so that the book can be read from its
 * documents. An item with a recipient counts as incoming and one without as outgoing, and many
 * expected lists rest on that difference.
 */
#include "support/Choosers.h"
#include "support/DeskDrive.h"

#include "app/Unit1.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit5.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "reports/ReportTest.h"
#include "support/TestLocale.h"

namespace {

// The whole text of the box shown when a number fails the test of its mode. It is compared
// exactly, so a change of wording in the window must be made here too.
const QString refused = "NIJE UPISAN ILI JE BROJ NEKOREKTAN";
// The order of these columns is the order of the parts in the '|' joined rows that Items is
// compared with, where a NULL reads as <null>.
const QString allFields =
    "VRSTAR, BROJPOSILJKE, PRPOSTA, PRIMALAC, VREDNOST, OTKUPNINA, ZADUZENJE, DATUM, VRSTA";

// Each text typed into the field that has the focus, then '+' to the next one.
void TypeFields(const QStringList& texts) {
  // The '+' also follows the last text, so the focus ends on the control after the last field
  // typed. An empty text sends only the '+', which passes the field and leaves it blank.
  for (const QString& text : texts)
    Type(text + "+");
}

// Number and recipient of every listed item.
QStringList ListShown() {
  // Counted from 0 in the grid's column order, 2 is BROJPOSILJKE and 4 is PRIMALAC. An item with a
  // blank number therefore reads "|CEDA".
  return GridRows(PISMADOSTAVA->DBGrid1, {2, 4});
}

// Gives the statement for one stored item, to be run when a Desk is built. Passing an empty
// recipient makes the item an outgoing one, which the intake list must leave out; an empty number
// makes one that is listed but not counted.
QString Insert(const QString& number, const QString& kind, const QString& date, const QString& recipient) {
  return QString("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC) VALUES (%1, %2, %3, "
                 "24680, %4)")
      .arg(SqlLiteral(number), SqlLiteral(kind), SqlLiteral(date), SqlLiteral(recipient));
}

} // namespace

// The test day is 15.03.2024 and the desk's clock stands at 09:30:00 unless a test sets it. The
// literal dates and moments below all depend on this.
class TestDostava : public QObject {
  Q_OBJECT

private slots:
  // Each row names a control, its stored bounds before scaling, and whether it is shown. Hidden
  // controls are listed as well, since their place is checked just like that of the visible ones.
  void theLayoutIsTheStoredOne_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("visible");
    // clang-format off
    QTest::newRow("Label3")      << "Label3"      << QRect(8, 8, 97, 17)      << true;
    QTest::newRow("DBComboBox1") << "DBComboBox1" << QRect(112, 8, 161, 23)   << true;
    QTest::newRow("Label4")      << "Label4"      << QRect(8, 32, 97, 17)     << true;
    QTest::newRow("DBEdit4")     << "DBEdit4"     << QRect(112, 32, 161, 23)  << true;
    QTest::newRow("DBEdit7")     << "DBEdit7"     << QRect(112, 104, 161, 23) << true;
    QTest::newRow("DBEdit9")     << "DBEdit9"     << QRect(112, 152, 161, 23) << true;
    QTest::newRow("Label1")      << "Label1"      << QRect(320, 16, 97, 17)   << false;
    QTest::newRow("DBEdit1")     << "DBEdit1"     << QRect(424, 16, 161, 23)  << false;
    QTest::newRow("DBEdit2")     << "DBEdit2"     << QRect(424, 40, 161, 23)  << false;
    QTest::newRow("DBEdit10")    << "DBEdit10"    << QRect(648, 16, 169, 21)  << true;
    QTest::newRow("Edit1")       << "Edit1"       << QRect(376, 112, 193, 23) << false;
    QTest::newRow("Label10")     << "Label10"     << QRect(360, 160, 97, 25)  << true;
    QTest::newRow("DBEdit3")     << "DBEdit3"     << QRect(472, 160, 97, 23)  << true;
    QTest::newRow("DBGrid1")     << "DBGrid1"     << QRect(8, 200, 753, 105)  << true;
    QTest::newRow("BitBtn1")     << "BitBtn1"     << QRect(8, 320, 121, 41)   << true;
    QTest::newRow("BitBtn4")     << "BitBtn4"     << QRect(136, 320, 129, 41) << true;
    QTest::newRow("BitBtn2")     << "BitBtn2"     << QRect(272, 320, 121, 41) << true;
    QTest::newRow("BitBtn3")     << "BitBtn3"     << QRect(400, 320, 121, 41) << true;
    // clang-format on
  }
  void theLayoutIsTheStoredOne() {
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(bool, visible);
    Desk desk;
    TPISMADOSTAVA* w = PISMADOSTAVA;
    // A control named in a data row must have an entry here: at() throws on a missing name, which
    // ends the test instead of skipping the row.
    const std::map<QString, QWidget*> controls{{"Label3", w->Label3},   {"DBComboBox1", w->DBComboBox1},
                                               {"Label4", w->Label4},   {"DBEdit4", w->DBEdit4},
                                               {"DBEdit7", w->DBEdit7}, {"DBEdit9", w->DBEdit9},
                                               {"Label1", w->Label1},   {"DBEdit1", w->DBEdit1},
                                               {"DBEdit2", w->DBEdit2}, {"DBEdit10", w->DBEdit10},
                                               {"Edit1", w->Edit1},     {"Label10", w->Label10},
                                               {"DBEdit3", w->DBEdit3}, {"DBGrid1", w->DBGrid1},
                                               {"BitBtn1", w->BitBtn1}, {"BitBtn4", w->BitBtn4},
                                               {"BitBtn2", w->BitBtn2}, {"BitBtn3", w->BitBtn3}};
    QWidget* widget = controls.at(control);
    QCOMPARE(widget->geometry(), Scaled(bounds));
    // isHidden reads the control's own flag. isVisible would also depend on the window being on
    // screen, and this test never opens it.
    QCOMPARE(!widget->isHidden(), visible);
  }

  void theWindowsCarryTheirCaptionsAndColumns() {
    Desk desk;
    QCOMPARE(DOSTAVAUNOS->Caption(), QString("UNOS SA DOSTAVE"));
    QCOMPARE(PISMADOSTAVA->Caption(), QString("PISMA SA DOSTAVE"));
    // Label2 and Edit1 still hold their design texts here. Label2 takes the working date once a
    // kind is chosen, and Edit1 shows the book's date after printing, so these checks must come
    // before either step.
    QCOMPARE(DOSTAVAUNOS->Label2->Caption(), QString("Label2"));
    QCOMPARE(PISMADOSTAVA->Edit1->Text(), QString("Edit1"));
    QStringList captions;
    for (const TLabel* label :
         {PISMADOSTAVA->Label3, PISMADOSTAVA->Label4, PISMADOSTAVA->Label5, PISMADOSTAVA->Label6,
          PISMADOSTAVA->Label7, PISMADOSTAVA->Label8, PISMADOSTAVA->Label9, PISMADOSTAVA->Label10})
      captions << label->Caption();
    QCOMPARE(captions, (QStringList{"VRSTA R UPS", "BROJPOSILJKE:", "PRPOSTA:", "PRIMALAC",
                                    "VREDNOST:", "OTKUPNINA:", "ZADUZENJE", "UKUPNO:"}));
    CompareColumns(
        PISMADOSTAVA->DBGrid1,
        {"REDNIBROJ", "VRSTAR", "BROJPOSILJKE", "PRPOSTA", "PRIMALAC", "VREDNOST", "OTKUPNINA", "ZADUZENJE"},
        {67, 49, 137, -1, 172, -1, -1, -1});
    // Both buttons are enabled only in this first state. Taking a sub-kind disables BitBtn1, and
    // erasing it again disables BitBtn4 instead.
    QVERIFY(PISMADOSTAVA->BitBtn1->isEnabled());
    QVERIFY(PISMADOSTAVA->BitBtn4->isEnabled());
  }

  void theClerkMeetsTheStoredTabOrderInEitherMode_data() {
    QTest::addColumn<bool>("rUps");
    QTest::addColumn<QStringList>("order");
    // Both modes begin with the same four fields. R UPS mode then leaves out DBEdit7 and DBEdit8,
    // which are hidden, and BitBtn1, which is disabled, while BitBtn4 joins before the grid: 12
    // stops in ordinary mode, 10 in R UPS mode.
    const QStringList fields{"DBComboBox1", "DBEdit4", "DBEdit5", "DBEdit6"};
    QTest::newRow("ordinary") << false << fields + QStringList{"DBEdit7", "DBEdit8", "DBEdit9", "BitBtn1",
                                                               "BitBtn2", "DBEdit3", "BitBtn3", "DBGrid1"};
    QTest::newRow("R UPS") << true << fields + QStringList{"DBEdit9", "BitBtn2", "DBEdit3",
                                                           "BitBtn3", "BitBtn4", "DBGrid1"};
  }
  void theClerkMeetsTheStoredTabOrderInEitherMode() {
    QFETCH(bool, rUps);
    QFETCH(QStringList, order);
    Desk desk;
    ChooseForDelivery("5-R UPS");
    TPISMADOSTAVA* w = PISMADOSTAVA;
    if (rUps) Pick(w->DBComboBox1, "R");
    // DBEdit10 is in neither expected order, although it is visible. It has a name here so that a
    // Tab stop on it can be told from the expected ones.
    const std::map<QWidget*, QString> names{
        {w->DBComboBox1, "DBComboBox1"}, {w->DBEdit4, "DBEdit4"},  {w->DBEdit5, "DBEdit5"},
        {w->DBEdit6, "DBEdit6"},         {w->DBEdit7, "DBEdit7"},  {w->DBEdit8, "DBEdit8"},
        {w->DBEdit9, "DBEdit9"},         {w->BitBtn1, "BitBtn1"},  {w->BitBtn2, "BitBtn2"},
        {w->DBEdit3, "DBEdit3"},         {w->BitBtn3, "BitBtn3"},  {w->BitBtn4, "BitBtn4"},
        {w->DBGrid1, "DBGrid1"},         {w->DBEdit10, "DBEdit10"}};
    // Picking a sub-kind moves the focus on to DBEdit4, so the walk has to be put back at the
    // first field for both modes to start alike.
    w->DBComboBox1->setFocus();
    QCOMPARE(TabWalk(names, int(order.size())), order);
  }

  void pickingAKindListsItsIncomingItemsOfEveryDate_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("listed");
    // The count can be smaller than the list because blank numbers are not counted: for 2-CC three
    // items are listed, but CEDA's has no number, so the count is 2.
    QTest::addColumn<QString>("count");
    // clang-format off
    QTest::newRow("2-CC")    << "2-CC"    << "PAKETI"          << QStringList{"CC1|ANA", "CC2|BOB", "|CEDA"} << "2";
    QTest::newRow("1-VV")    << "1-VV"    << "VREDNOSNA PISMA" << QStringList{"VV1|ANA"}                     << "1";
    QTest::newRow("5-R UPS") << "5-R UPS" << "R UPS"           << QStringList{}                              << "0";
    // clang-format on
  }
  void pickingAKindListsItsIncomingItemsOfEveryDate() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    // Each item tests one condition. CC2 is from another year and must still be listed, CC4 has no
    // recipient and must not be, and VV1 belongs to another kind. Nothing is stored for 5-R UPS,
    // which gives the empty list.
    Desk desk({Insert("CC1", "2-CC", "2024-03-15", "ANA"), Insert("CC2", "2-CC", "2023-01-02", "BOB"),
               Insert("", "2-CC", "2024-03-15", "CEDA"), Insert("CC4", "2-CC", "2024-03-15", ""),
               Insert("VV1", "1-VV", "2024-03-15", "ANA")});
    ChooseForDelivery(kind);
    QCOMPARE(PISMADOSTAVA->Caption(), caption);
    QTEST(ListShown(), "listed");
    QTEST(PISMADOSTAVA->DBEdit3->Text(), "count");
    QCOMPARE(DOSTAVAUNOS->Edit1->Text(), QString("15.03.2024"));
    QCOMPARE(DOSTAVAUNOS->Label2->Caption(), QString("15.03.2024"));
    QCOMPARE(Focused(), PISMADOSTAVA->DBComboBox1);
  }

  // The chooser reacts to its text at every key, so a code typed halfway must neither open the
  // window nor be altered. The window opens on the key that completes "1-VV", with no Enter
  // needed.
  void aKindCodeTypedIntoTheChooserActsOnlyWhenWhole() {
    Desk desk;
    NAVIGATOR->UNOS1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(DOSTAVAUNOS));
    DOSTAVAUNOS->ComboBox1->setFocus();
    Type("1-V");
    QCOMPARE(DOSTAVAUNOS->ComboBox1->Text(), QString("1-V"));
    QCOMPARE(Application->ActiveForm(), DOSTAVAUNOS);
    QVERIFY(!PISMADOSTAVA->isVisible());
    Type("V");
    QVERIFY(QTest::qWaitForWindowActive(PISMADOSTAVA));
    Settle();
    QCOMPARE(PISMADOSTAVA->Caption(), QString("VREDNOSNA PISMA"));
    // The key that completed the code must not land in the window it opened as well, or the new
    // item would start with a stray sub-kind.
    QCOMPARE(PISMADOSTAVA->DBComboBox1->Text(), QString());
    PISMADOSTAVA->Close();
    Settle();
    QCOMPARE(Application->ActiveForm(), DOSTAVAUNOS);
    // Once the window has been closed, picking the same kind must open it again.
    Pick(DOSTAVAUNOS->ComboBox1, "1-VV");
    QVERIFY(QTest::qWaitForWindowActive(PISMADOSTAVA));
  }

  void plusWalksEveryFieldAndEnterStoresTheItem() {
    Desk desk;
    ChooseForDelivery("3-RR");
    Type("+");
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit4);
    // The six texts fill DBEdit4 to DBEdit9 in turn, and the last '+' leaves the focus on BitBtn1,
    // where Enter stores the item. Number and recipient are typed in small letters and must come
    // out in capitals.
    TypeFields({"rr123456789rs", "11000", "petar petrovic", "1500", "200", "35"});
    QCOMPARE(Focused(), PISMADOSTAVA->BitBtn1);
    QCOMPARE(PISMADOSTAVA->DBEdit6->Text(), QString("PETAR PETROVIC"));
    Press(Qt::Key_Return);
    // The last two values were never typed: the date comes from the chooser's working date and the
    // kind from its pick. The sub-kind was passed over with '+' and is stored as NULL.
    QCOMPARE(Items(allFields),
             QStringList{"<null>|RR123456789RS|11000.0|PETAR PETROVIC|1500.0|200.0|35.0|2024-03-15|3-RR"});
    QCOMPARE(ListShown(), QStringList{"RR123456789RS|PETAR PETROVIC"});
    QCOMPARE(PISMADOSTAVA->DBEdit3->Text(), QString("1"));
    // After a store the focus goes to the number, not to the sub-kind, so the next item is typed
    // without a leading '+'.
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit4);
    QCOMPARE(PISMADOSTAVA->DBEdit4->Text(), QString());
    QCOMPARE(PISMADOSTAVA->Table1->State(), TDataSetState::dsInsert);
    // The next item goes the same way from the number field; Enter in any field presses UNOS.
    Type("RR000000002RS+");
    // The first '+' passes the empty PRPOSTA field, which is stored as NULL. Enter is then pressed
    // in the recipient field, with the fields after it still blank.
    Type("+ana");
    Press(Qt::Key_Return);
    QCOMPARE(Items("BROJPOSILJKE, PRPOSTA, PRIMALAC").last(), QString("RR000000002RS|<null>|ANA"));
    QVERIFY(desk.dialogs.shown.empty());
  }

  void aBurstOfScannedItemsLandsFieldByField() {
    Desk desk;
    ChooseForDelivery("2-CC");
    // The second item has no '+' before its number. It lands correctly only if the store started
    // by '\r' has finished and moved the focus to the number field before the next character is
    // handled.
    Burst("+CC0000000001X+11000+ANA\rCC0000000002X++BOB\r");
    QCOMPARE(Items("BROJPOSILJKE, PRPOSTA, PRIMALAC"),
             (QStringList{"CC0000000001X|11000.0|ANA", "CC0000000002X|<null>|BOB"}));
    QVERIFY(desk.dialogs.shown.empty());
  }

  // In this mode a number of one character is enough, the value and cash on delivery fields are
  // gone, and BitBtn4 stores in place of BitBtn1.
  void rUpsModeTakesAnyNumberAndStaysUntilTheSubKindChanges() {
    Desk desk;
    ChooseForDelivery("5-R UPS");
    Pick(PISMADOSTAVA->DBComboBox1, "AR");
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit4);
    QVERIFY(!PISMADOSTAVA->BitBtn1->isEnabled());
    QVERIFY(PISMADOSTAVA->BitBtn4->isEnabled());
    QVERIFY(PISMADOSTAVA->DBEdit7->isHidden());
    QVERIFY(PISMADOSTAVA->DBEdit8->isHidden());
    // Only the entry field is hidden. Its label, VREDNOST:, stays on the window.
    QVERIFY(PISMADOSTAVA->Label7->isVisible());
    TypeFields({"7", "11000", "ana"});
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit9);
    Type("12+");
    // With BitBtn1 disabled, the next stop after DBEdit9 is BitBtn2, the button that deletes.
    // Enter must not be pressed there, so the focus goes back to the field first.
    QCOMPARE(Focused(), PISMADOSTAVA->BitBtn2);
    PISMADOSTAVA->DBEdit9->setFocus();
    Press(Qt::Key_Return);
    QCOMPARE(Items(allFields), QStringList{"AR|7|11000.0|ANA|<null>|<null>|12.0|2024-03-15|5-R UPS"});
    // Unlike in ordinary mode, the focus returns to the sub-kind. The store empties the chooser,
    // but that does not end R UPS mode: the buttons checked next are still those of that mode.
    QCOMPARE(Focused(), PISMADOSTAVA->DBComboBox1);
    QCOMPARE(PISMADOSTAVA->DBComboBox1->Text(), QString());
    QVERIFY(PISMADOSTAVA->BitBtn4->isEnabled());
    QVERIFY(!PISMADOSTAVA->BitBtn1->isEnabled());
    // A sub-kind typed by hand counts too; erased again, the window is back in ordinary mode.
    Type("X");
    // Tab leaves the chooser so that the typed X takes effect. The focus is then put back, because
    // only erasing the text by hand ends the mode.
    Press(Qt::Key_Tab);
    PISMADOSTAVA->DBComboBox1->setFocus();
    Press(Qt::Key_Backspace);
    QVERIFY(PISMADOSTAVA->BitBtn1->isEnabled());
    QVERIFY(!PISMADOSTAVA->BitBtn4->isEnabled());
    QVERIFY(!PISMADOSTAVA->DBEdit7->isHidden());
  }

  // In ordinary mode a number must have exactly 13 characters, and blanks count: "RR 12 3456 7X"
  // has ten letters and digits and three blanks, so it passes. In R UPS mode one character is
  // enough, and only an empty number is refused.
  void theNumberTestsOfBothModes_data() {
    QTest::addColumn<QString>("subKind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<bool>("stored");
    // clang-format off
    QTest::newRow("13 characters")          << ""    << "RR123456789RS"  << true;
    QTest::newRow("13 with blanks")         << ""    << "RR 12 3456 7X"  << true;
    QTest::newRow("12 characters")          << ""    << "RR12345678RS"   << false;
    QTest::newRow("14 characters")          << ""    << "RR1234567890RS" << false;
    QTest::newRow("empty")                  << ""    << ""               << false;
    QTest::newRow("R UPS one character")    << "ARS" << "1"              << true;
    QTest::newRow("R UPS 13 characters")    << "R"   << "RR123456789RS"  << true;
    QTest::newRow("R UPS empty")            << "ARS" << ""               << false;
    // clang-format on
  }
  void theNumberTestsOfBothModes() {
    QFETCH(QString, subKind);
    QFETCH(QString, number);
    QFETCH(bool, stored);
    Desk desk;
    ChooseForDelivery("5-R UPS");
    // The mode follows the sub-kind and not the kind: under 5-R UPS without a sub-kind, the 13
    // character rule still holds.
    if (!subKind.isEmpty()) Pick(PISMADOSTAVA->DBComboBox1, subKind);
    PISMADOSTAVA->DBEdit4->setFocus();
    Type(number);
    // Enter is pressed in the recipient field rather than the number field, so that the focus
    // check after a refusal shows that the focus was not moved.
    PISMADOSTAVA->DBEdit6->setFocus();
    Type("ana");
    Press(Qt::Key_Return);
    QCOMPARE(Items("BROJPOSILJKE").size(), stored ? 1 : 0);
    QCOMPARE(desk.dialogs.Texts(), stored ? QStringList() : QStringList{refused});
    if (stored) return;
    // Every value typed for the item is gone, the sub-kind included, and the focus stayed.
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit6);
    QCOMPARE(PISMADOSTAVA->DBEdit4->Text(), QString());
    QCOMPARE(PISMADOSTAVA->DBEdit6->Text(), QString());
    QCOMPARE(PISMADOSTAVA->DBComboBox1->Text(), QString());
    QCOMPARE(PISMADOSTAVA->Table1->State(), TDataSetState::dsInsert);
  }

  void numericFieldsRefuseLettersAndTextIsCutToItsWidth() {
    Desk desk;
    ChooseForDelivery("1-VV");
    PISMADOSTAVA->DBEdit4->setFocus();
    // PRPOSTA drops the letters of "a1b2" and keeps 12, and the 40 letters of the recipient are
    // cut to 30. The last '+' leads to DBEdit7, where the point of "12.5" is accepted, as that
    // field takes decimals.
    TypeFields({"RR123456789RS", "a1b2", QString(40, u'x')});
    Type("12.5");
    QCOMPARE(PISMADOSTAVA->DBEdit5->Text(), QString("12"));
    Press(Qt::Key_Return);
    QCOMPARE(Items("PRPOSTA, PRIMALAC, VREDNOST"), QStringList{"12.0|" + QString(30, u'X') + "|12.5"});
  }

  // Value and cash on delivery as the clerk types them, whichever decimal separator the key at
  // hand gives, in the locale the desk runs in.
  void amountsAreStoredAsTyped_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("cod");
    QTest::addColumn<QString>("stored"); // VREDNOST|OTKUPNINA
    QTest::addColumn<QString>("error");
    // In each case exactly one of stored and error is filled; an empty error means that the
    // amounts must be stored. Three cases in three locales give nine rows.
    struct Case {
      const char* name;
      const char* value;
      const char* cod;
      const char* stored;
      const char* error;
    };
    // clang-format off
    const Case cases[] = {
        {"comma, point",   "1234,5",  "7.25", "1234.5|7.25", ""},
        {"point, comma",   "1234.5",  "7,25", "1234.5|7.25", ""},
        {"two separators", "1.234,5", "7",    "",            "'1.234,5' is not a valid floating point value for field 'VREDNOST'"},
    };
    // clang-format on
    for (const char* locale : {"C", "sr_RS.UTF-8", "de_DE.UTF-8"})
      for (const Case& c : cases)
        QTest::addRow("%s: %s", locale, c.name)
            << QByteArray(locale) << c.value << c.cod << c.stored << c.error;
  }
  void amountsAreStoredAsTyped() {
    QFETCH(QByteArray, locale);
    QFETCH(QString, value);
    QFETCH(QString, cod);
    QFETCH(QString, stored);
    QFETCH(QString, error);
    // Set before the Desk is built and kept until the test ends, so that both the windows and the
    // conversion of the amounts run under this locale.
    const TestLocale typedUnder(locale);
    // A locale that is not installed fails the test here, as otherwise the row could pass without
    // having tried its separator.
    QVERIFY2(typedUnder.Installed(), "locale missing: run scripts/install-deps");
    Desk desk;
    ChooseForDelivery("1-VV");
    PISMADOSTAVA->DBEdit4->setFocus();
    Type("RR123456789RS");
    PISMADOSTAVA->DBEdit7->setFocus();
    Type(value);
    PISMADOSTAVA->DBEdit8->setFocus();
    Type(cod);
    QCOMPARE(PISMADOSTAVA->DBEdit7->Text(), value); // no key was refused
    QCOMPARE(PISMADOSTAVA->DBEdit8->Text(), cod);
    Click(PISMADOSTAVA->BitBtn1);
    if (error.isEmpty()) {
      QCOMPARE(Items("VREDNOST, OTKUPNINA"), QStringList{stored});
      QVERIFY(desk.dialogs.shown.empty());
      return;
    }
    // Refused: nothing stored, and the item stays as typed for the clerk to correct.
    QCOMPARE(desk.dialogs.Errors(), QStringList{error});
    QCOMPARE(Items(), QStringList());
    QCOMPARE(PISMADOSTAVA->DBEdit7->Text(), value);
    QCOMPARE(PISMADOSTAVA->Table1->State(), TDataSetState::dsInsert);
    PISMADOSTAVA->DBEdit7->setFocus();
    // Selecting the whole text makes the new amount replace the refused one instead of being added
    // to it.
    PISMADOSTAVA->DBEdit7->selectAll();
    Type("1234,5");
    Click(PISMADOSTAVA->BitBtn1);
    // Only VREDNOST was typed again. The number and the 7 for OTKUPNINA come from the refused
    // attempt, which shows that the row was kept whole.
    QCOMPARE(Items("BROJPOSILJKE, VREDNOST, OTKUPNINA"), QStringList{"RR123456789RS|1234.5|7.0"});
  }

  void aDateTypedIntoTheChooserAppliesUntilTheChooserIsActivatedAgain() {
    Desk desk;
    ChooseForDelivery("1-VV");
    // The date is changed after the intake window has opened, so the item gets it only if the
    // chooser is read at the moment of storing.
    DOSTAVAUNOS->Edit1->SetText("01.03.2024");
    PISMADOSTAVA->DBEdit4->setFocus();
    Type("RR000000001RS++ANA");
    Press(Qt::Key_Return);
    // Activating the chooser sets its date back to the test day. The second item is therefore
    // stored under 15.03., although nobody typed that date.
    Activate(DOSTAVAUNOS);
    QCOMPARE(DOSTAVAUNOS->Edit1->Text(), QString("15.03.2024"));
    Activate(PISMADOSTAVA);
    PISMADOSTAVA->DBEdit4->setFocus();
    Type("RR000000002RS++BOB");
    Press(Qt::Key_Return);
    QCOMPARE(Items("BROJPOSILJKE, DATUM"),
             (QStringList{"RR000000001RS|2024-03-01", "RR000000002RS|2024-03-15"}));
  }

  // A bad date is treated differently from a bad number: the number test clears the whole item,
  // while here the row stays as typed, so correcting the date and pressing the button again stores
  // it.
  void aDateThatIsNoDateStoresNothingAndKeepsTheRow() {
    Desk desk;
    ChooseForDelivery("1-VV");
    DOSTAVAUNOS->Edit1->SetText("32.13.2024");
    PISMADOSTAVA->DBEdit4->setFocus();
    Type("RR000000001RS++ANA");
    Press(Qt::Key_Return);
    QCOMPARE(desk.dialogs.Errors(), QStringList{"'32.13.2024' is not a valid date"});
    QCOMPARE(Items(), QStringList());
    QCOMPARE(PISMADOSTAVA->DBEdit4->Text(), QString("RR000000001RS"));
    QCOMPARE(PISMADOSTAVA->DBEdit6->Text(), QString("ANA"));
    DOSTAVAUNOS->Edit1->SetText("14.03.2024");
    PISMADOSTAVA->BitBtn1->click();
    QCOMPARE(Items("BROJPOSILJKE, PRIMALAC, DATUM"), QStringList{"RR000000001RS|ANA|2024-03-14"});
  }

  void brisiDeletesTheSelectedItemAndGivesTheFocusToTheNumber() {
    Desk desk({Insert("CC1", "2-CC", "2024-03-15", "ANA"), Insert("CC2", "2-CC", "2024-03-15", "BOB"),
               Insert("CC3", "2-CC", "2024-03-15", "")});
    ChooseForDelivery("2-CC");
    // Rows count from 0, so this selects CC2. CC3 has no recipient: it is missing from the list
    // from the start and must still be stored after the deletion.
    ClickCell(PISMADOSTAVA->DBGrid1, 1, 2);
    Click(PISMADOSTAVA->BitBtn2);
    QCOMPARE(Items("BROJPOSILJKE"), (QStringList{"CC1", "CC3"}));
    QCOMPARE(ListShown(), QStringList{"CC1|ANA"});
    QCOMPARE(PISMADOSTAVA->DBEdit3->Text(), QString("1"));
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit4);
    // The deletion asks no question and shows no message.
    QVERIFY(desk.dialogs.shown.empty());
  }

  // The table does hold an item, but an outgoing one, so the list is empty and there is nothing to
  // delete. The refusal must leave both that item and the half-typed number alone.
  void brisiOnAnEmptyListIsRefused() {
    Desk desk({Insert("CC3", "2-CC", "2024-03-15", "")});
    ChooseForDelivery("2-CC");
    PISMADOSTAVA->DBEdit4->setFocus();
    Type("RR0000");
    Click(PISMADOSTAVA->BitBtn2);
    QCOMPARE(desk.dialogs.Errors(), QStringList{"Cannot perform this operation on an empty dataset"});
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"CC3"});
    QCOMPARE(PISMADOSTAVA->DBEdit4->Text(), QString("RR0000"));
  }

  void aHalfTypedItemStaysBeingEnteredAcrossActivations() {
    Desk desk;
    ChooseForDelivery("1-VV");
    PISMADOSTAVA->DBEdit4->setFocus();
    // Seven characters now and six more after the activations make the 13 that the number test
    // asks for, so the store at the end succeeds only if the first part was kept and the rest is
    // added behind it.
    Type("RR12345+");
    Type("+ANA");
    Activate(DOSTAVAUNOS);
    Activate(PISMADOSTAVA);
    QCOMPARE(Items(), QStringList());
    QCOMPARE(PISMADOSTAVA->DBEdit4->Text(), QString("RR12345"));
    QCOMPARE(PISMADOSTAVA->DBEdit6->Text(), QString("ANA"));
    // The focus was in the recipient field when the window was left. Activation puts it on the
    // number, which is why typing can simply go on there.
    QCOMPARE(Focused(), PISMADOSTAVA->DBEdit4);
    QCOMPARE(ListShown(), QStringList());
    Type("6789RS");
    Press(Qt::Key_Return);
    QCOMPARE(Items("BROJPOSILJKE, PRIMALAC, DATUM, VRSTA"), QStringList{"RR123456789RS|ANA|2024-03-15|1-VV"});
  }

  // The new row is given its date and kind in advance, so it is never quite empty. Switching
  // windows or kinds must still not store it as an item when the clerk has typed nothing.
  void aRowHoldingOnlyThePresetDateAndKindIsDropped() {
    Desk desk;
    ChooseForDelivery("1-VV");
    Activate(DOSTAVAUNOS);
    Activate(PISMADOSTAVA);
    Pick(DOSTAVAUNOS->ComboBox1, "2-CC");
    Activate(NAVIGATOR);
    Activate(PISMADOSTAVA);
    QCOMPARE(Items(), QStringList());
    QCOMPARE(PISMADOSTAVA->Caption(), QString("PAKETI"));
  }

  void stampaPreviewsTheBookOfTheWorkingDateAndKind() {
    // Only CC1 and CC6 belong in the book of 14.03. for 2-CC. Each of the others fails one
    // condition: CC2 the date, CEDA's item the number, CC4 the recipient and VV5 the kind.
    Desk desk({Insert("CC1", "2-CC", "2024-03-14", "ANA"), Insert("CC2", "2-CC", "2024-03-15", "BOB"),
               Insert("", "2-CC", "2024-03-14", "CEDA"), Insert("CC4", "2-CC", "2024-03-14", ""),
               Insert("VV5", "1-VV", "2024-03-14", "DEJAN"), Insert("CC6", "2-CC", "2024-03-14", "EMA")});
    CapturingPreview preview;
    bool hiddenWhileOpen = false;
    // Runs while the preview is open, the only time at which the intake window can be seen to be
    // hidden; by the time the click returns it is on its way back.
    preview.whileOpen = [&](TQuickRep&) { hiddenWhileOpen = !PISMADOSTAVA->isVisible(); };
    ChooseForDelivery("2-CC");
    DOSTAVAUNOS->Edit1->SetText("14.03.2024");
    PISMADOSTAVA->DBEdit4->setFocus();
    Type("HALF");
    Click(PISMADOSTAVA->BitBtn3);
    QCOMPARE(int(preview.documents.size()), 1);
    QVERIFY(hiddenWhileOpen);
    const QStringList words = Words(preview.documents[0], 1);
    QVERIFY(words.contains("ISPORUCNA KNJIGA ZA POSTU 24680 VORANJE 7"));
    QStringList numbers;
    for (const QString& word : words)
      if (word.startsWith("CC") || word.startsWith("VV")) numbers << word;
    QCOMPARE(numbers, (QStringList{"CC1", "CC6"}));
    QVERIFY(words.contains("ANA") && words.contains("EMA") && !words.contains("BOB"));
    // Each printed item carries one signature rule of 30 underscores. Two rules for CC1 and CC6
    // show that CEDA's item is absent as well, which the search for numbers could not tell, as it
    // has none.
    QCOMPARE(words.count(QString(30, u'_')), 2);
    QVERIFY(words.contains("15.03.2024 09:30:00"));
    // The intake window is back with a fresh row; the half-typed item was discarded.
    Settle();
    QVERIFY(PISMADOSTAVA->isVisible());
    QCOMPARE(Application->ActiveForm(), PISMADOSTAVA);
    QCOMPARE(PISMADOSTAVA->DBEdit4->Text(), QString());
    QCOMPARE(PISMADOSTAVA->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(PISMADOSTAVA->Edit1->Text(), QString("14.03.2024"));
    // The six seeded items and no more: HALF was not stored on the way to the preview.
    QCOMPARE(Items("BROJPOSILJKE").size(), 6);
    QVERIFY(desk.dialogs.shown.empty());
  }

  // Left and width are in millimetres, with left counted from the page margin of 12.7. An empty
  // header means that the column prints no heading.
  void theBookPrintsEachValueInItsColumn_data() {
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("width");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("value");
    // clang-format off
    QTest::newRow("REDNIBROJ")    << 0.0   << 8.7  << ""              << "12";
    QTest::newRow("VRSTAR")       << 10.6  << 8.7  << ""              << "AR";
    QTest::newRow("BROJPOSILJKE") << 23.3  << 32.0 << "BROJ POSILJKE" << "CC1";
    QTest::newRow("PRPOSTA")      << 55.0  << 15.1 << "PRPOSTA"       << "11000";
    QTest::newRow("PRIMALAC")     << 72.0  << 34.1 << "PRIMALAC"      << "ANA";
    QTest::newRow("VREDNOST")     << 108.0 << 10.6 << "VR"            << "1500.5";
    QTest::newRow("OTKUPNINA")    << 120.7 << 10.8 << "OTK"           << "200";
    QTest::newRow("ZADUZENJE")    << 133.3 << 10.8 << "ZAD"           << "35";
    // clang-format on
  }
  void theBookPrintsEachValueInItsColumn() {
    QFETCH(double, left);
    QFETCH(double, width);
    QFETCH(QString, header);
    QFETCH(QString, value);
    // Every column gets a value of its own, so that a value printed in the wrong column cannot
    // pass for the right one.
    Desk desk({"INSERT INTO PISMA (REDNIBROJ, VRSTAR, BROJPOSILJKE, PRPOSTA, PRIMALAC, VREDNOST, OTKUPNINA, "
               "ZADUZENJE, VRSTA, DATUM) VALUES ('12', 'AR', 'CC1', 11000, 'ANA', 1500.5, 200, 35, '2-CC', "
               "'2024-03-15')"});
    CapturingPreview preview;
    ChooseForDelivery("2-CC");
    Click(PISMADOSTAVA->BitBtn3);
    const TPreparedDocument& book = preview.documents.at(0);
    // Bands from the top margin: title, column header, then the item, each 10.6 mm high.
    const double headerTop = 12.7 + 10.6 + 2.1, rowTop = 12.7 + 2 * 10.6 + 2.1;
    const std::vector<Seen> headers = TextsAt(book, 1, 12.7 + left, headerTop, width);
    QCOMPARE(headers.empty() ? QString() : headers.front().text, header);
    const std::vector<Seen> values = TextsAt(book, 1, 12.7 + left, rowTop, width);
    QCOMPARE(values.size(), std::size_t(1));
    QCOMPARE(values.front().text, value);
    // The signature rule is one word wider than its box: it starts at the box and runs past it.
    const std::vector<Seen> texts = TextsOf(book, 1);
    const auto rule = std::find_if(texts.begin(), texts.end(),
                                   [](const Seen& seen) { return seen.text == QString(30, u'_'); });
    QVERIFY(rule != texts.end());
    // The box begins 146.1 from the margin, that is 158.8 from the edge of the page.
    QCOMPARE(rule->left, 12.7 + 146.1);
    QCOMPARE(rule->top, rowTop);
    QCOMPARE(TextsAt(book, 1, 12.7 + 23.3, 12.7 + 2.1, 125.1).front().text,
             QString("ISPORUCNA KNJIGA ZA POSTU 24680 VORANJE 7"));
  }

  void eachBookListsOnlyItsKindAndAnEmptyOneShowsTheMoment() {
    Desk desk({Insert("CC1", "2-CC", "2024-03-15", "ANA"), Insert("VV1", "1-VV", "2024-03-15", "BOB")});
    CapturingPreview preview;
    ChooseForDelivery("2-CC");
    Click(PISMADOSTAVA->BitBtn3);
    // The clock is moved on after the first book, so the time in the last one shows that it is
    // taken when the book is made and not when the desk starts.
    desk.clock.Set(QDateTime(Today(), QTime(10, 5, 7)));
    Pick(DOSTAVAUNOS->ComboBox1, "1-VV");
    Click(PISMADOSTAVA->BitBtn3);
    Pick(DOSTAVAUNOS->ComboBox1, "3-RR");
    Click(PISMADOSTAVA->BitBtn3);
    QCOMPARE(int(preview.documents.size()), 3);
    QVERIFY(Words(preview.documents[0], 1).contains("CC1") &&
            !Words(preview.documents[0], 1).contains("VV1"));
    QVERIFY(Words(preview.documents[1], 1).contains("VV1") &&
            !Words(preview.documents[1], 1).contains("CC1"));
    // With no item to list, neither title nor headings are printed, and the moment is the only
    // text on the page.
    QCOMPARE(Words(preview.documents[2], 1), QStringList{"15.03.2024 10:05:07"});
    const Seen moment = TextsOf(preview.documents[2], 1).front();
    // The text is centred in a box that starts at 135.5 and is 57.4 wide, so its middle is at
    // 164.2. The middle is compared because the left edge would shift with the width of the text.
    QVERIFY(std::abs(moment.centre() - (135.5 + 57.4 / 2)) < 0.01);
    QCOMPARE(moment.top, 2.1);
  }

  void anItemRegisteredHereIsHandedOutOrSentBackAtTheCounter() {
    Desk desk;
    ChooseForDelivery("1-VV");
    Type("+RR000000001RS+24680+ANA");
    Press(Qt::Key_Return);
    Type("RR000000002RS+24680+BOB");
    Press(Qt::Key_Return);
    NAVIGATOR->ISPORUCI1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(ISPORUKA));
    Settle();
    QCOMPARE(ISPORUKA->DBGrid1->model()->rowCount(), 2);
    // The first is handed out, the second sent back to its sender.
    desk.dialogs.Answer(TModalResult::mrYes);
    // The answer is queued before the click that raises the question. Once the first item is
    // handed out it leaves the list, so the next button acts on the second without a new
    // selection.
    ISPORUKA->BitBtn1->click();
    desk.dialogs.Answer(TModalResult::mrYes);
    ISPORUKA->BitBtn2->click();
    Settle();
    // Handing out deletes the item. Sending back keeps it but clears the recipient, and that alone
    // turns it into an outgoing item.
    QCOMPARE(Items("BROJPOSILJKE, PRIMALAC, VRSTA"), QStringList{"RR000000002RS|<null>|1-VV"});
    QCOMPARE(ISPORUKA->DBGrid1->model()->rowCount(), 0);
    // The intake window lists what it read at its last pick, UNOS or BRISI.
    ChooseForDelivery("1-VV");
    QCOMPARE(ListShown(), QStringList());
    QCOMPARE(PISMADOSTAVA->DBEdit3->Text(), QString("0"));
    // Sent back, it is an outgoing value letter in the dispatch window's list and count.
    NAVIGATOR->UNOS2->trigger();
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJEUNOS));
    Pick(KARTOVANJEUNOS->ComboBox1, "1-VV");
    QVERIFY(QTest::qWaitForWindowActive(KARTOVANJE));
    QCOMPARE(KARTOVANJE->DBGrid1->model()->index(0, 0).data().toString(), QString("RR000000002RS"));
    QCOMPARE(KARTOVANJE->DBEdit3->Text(), QString("1"));
  }

  // From the main menu to the printed book with the keyboard alone.
  void aMorningOfIncomingMailByKeyboardAlone() {
    Desk desk;
    CapturingPreview preview;
    // The keys go to the window and not to one widget, so Qt passes each on to whatever should
    // have it, including the menu that the earlier keys opened.
    QWindow* menu = NAVIGATOR->windowHandle();
    for (const Qt::Key key : {Qt::Key_Alt, Qt::Key_Down, Qt::Key_Return}) // DOSTAVA, UNOS
      QTest::keyClick(menu, key);
    QVERIFY(QTest::qWaitForWindowActive(DOSTAVAUNOS));
    Settle();
    QCOMPARE(Focused(), DOSTAVAUNOS->Edit1);
    // Leads from the date to the kind chooser, where the complete code opens the intake window.
    Press(Qt::Key_Tab);
    Type("2-CC");
    QVERIFY(QTest::qWaitForWindowActive(PISMADOSTAVA));
    Settle();
    Type("+CC0000000001X+11000+ana");
    Press(Qt::Key_Return);
    Type("CC0000000002X++bob");
    Press(Qt::Key_Return);
    // The nine stops are DBEdit5 to DBEdit9, BitBtn1, BitBtn2, DBEdit3 and BitBtn3. A change to
    // the tab order changes this number as well.
    for (int i = 0; i < 9; ++i) // from the number field to STAMPA
      Press(Qt::Key_Tab);
    QCOMPARE(Focused(), PISMADOSTAVA->BitBtn3);
    Press(Qt::Key_Return);
    QCOMPARE(int(preview.documents.size()), 1);
    const QStringList words = Words(preview.documents[0], 1);
    QVERIFY(words.contains("CC0000000001X") && words.contains("ANA") && words.contains("BOB"));
    QCOMPARE(Items("BROJPOSILJKE, PRIMALAC, VRSTA, DATUM"),
             (QStringList{"CC0000000001X|ANA|2-CC|2024-03-15", "CC0000000002X|BOB|2-CC|2024-03-15"}));
  }

  // The date "15.3." has no year and cannot be converted. The error must come before any document
  // is made, and the report's query must not be left open.
  void stampaWithAnInvalidDateOpensNoPreview() {
    Desk desk({Insert("CC1", "2-CC", "2024-03-15", "ANA")});
    CapturingPreview preview;
    ChooseForDelivery("2-CC");
    DOSTAVAUNOS->Edit1->SetText("15.3.");
    Click(PISMADOSTAVA->BitBtn3);
    Settle();
    QCOMPARE(desk.dialogs.Errors(), QStringList{"'15.3.' is not a valid date"});
    QVERIFY(preview.documents.empty());
    QVERIFY(!PISMADOSTAVA->isVisible());
    QVERIFY(!ISPORUCNAKNJIGA->Query1->Active());
  }
};

POSTDESK_TEST_MAIN(TestDostava)
#include "Test_dostava.moc"
