/*
 * Drives the ISPORUKA window by clicks and keys and compares what it shows, asks and stores with
 * expected values. Each test builds its own Desk before it touches ISPORUKA, passing SQL inserts
 * as the fixture where it needs items, and calls OpenCounter before it works with the listed rows.
 * Incoming writes those inserts, Listed and Current read the grid back, Items reads the stored
 * rows, and desk.dialogs takes the scripted answer and keeps the boxes shown. A slot ending in
 * _data fills a table, and Qt Test runs the slot of the same name once for each of its rows.
 */
#include "support/Choosers.h"
#include "support/DeskDrive.h"

#include "delivery/Unit7.h"
#include "platform/ui/Design.h"

namespace {

// Number and recipient go through SqlLiteral, which has to supply the quotes, since %1 and %3
// stand bare in the text; that is how O'NEIL can be stored. The date is put between quotes as it
// is, so it must hold none. All three values go into one arg call, which fills the markers in a
// single pass, so a percent sign inside a value is not taken for a marker.
QString Incoming(const QString& number, const QString& recipient, const QString& date) {
  return QStringLiteral("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, REDNIBROJ) "
                        "VALUES (%1, '1-VV', '%2', 24680, %3, '7')")
      .arg(SqlLiteral(number), date, SqlLiteral(recipient));
}

// Sets only the number and the kind, so the other columns stay null. The window must never list
// this item, which makes it the fixture for an empty view over a table that is not empty.
const QString onlyOutgoing = "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('RR000000004RS', '2-CC')";
// Three incoming items, the last two for the same recipient, and the outgoing item.
const QStringList threeIncoming{Incoming("RR000000001RS", "PETROVIC MARKO", "2024-03-01"),
                                Incoming("RR000000002RS", "ILIC ANA", "2024-03-02"),
                                Incoming("RR000000003RS", "ILIC ANA", "2024-03-03"), onlyOutgoing};

// Rows count from 0, so ClickRow(2) makes the third item current. Column 4 is BROJPOSILJKE, as
// theGridColumns checks.
void ClickRow(int row) {
  ClickCell(ISPORUKA->DBGrid1, row, 4);
  Settle();
}

// The item numbers the grid lists, and the number of its current row.
QStringList Listed() {
  // Reads column 4 alone, so each listed row comes back as its item number, in grid order.
  return GridRows(ISPORUKA->DBGrid1, {4});
}

// Grid rows count from 0 and RecNo from 1, so the two agree when row + 1 equals RecNo. In an empty
// grid the index is invalid and its row is -1, which agrees with a RecNo of 0. On a mismatch the
// returned text equals no item number, so the caller's comparison fails and prints the reason.
QString Current() {
  const int row = ISPORUKA->DBGrid1->currentIndex().row();
  // DBEdit1 is hidden in the window but still follows the table's current record, so its text
  // gives the current number.
  if (row + 1 != ISPORUKA->Table1->RecNo()) return "grid and table disagree";
  return ISPORUKA->DBEdit1->Text();
}

// The exact button sets a box must offer: okOnly for search results, yesNo for the question before
// a command.
const TMsgDlgButtons okOnly{TMsgDlgBtn::mbOK};
const TMsgDlgButtons yesNo{TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo};

} // namespace

// Q_OBJECT stands in a .cpp file here, so the .moc file included after the main macro is needed
// for the slots to be found and linked.
class TestIsporuka : public QObject {
  Q_OBJECT

private slots:
  // Bounds are the unscaled design values; the test passes them through Scaled before comparing.
  // The tab orders run from 0 to 10 without a gap, hidden controls included, so adding or moving a
  // control means renumbering its neighbours too.
  void theLayoutIsTheStoredOne_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("tabOrder");
    // clang-format off
    QTest::newRow("BitBtn3") << "BitBtn3" << QRect(200, 0, 169, 41)   << true  << 4;
    QTest::newRow("Edit1")   << "Edit1"   << QRect(376, 8, 169, 23)   << true  << 3;
    QTest::newRow("BitBtn4") << "BitBtn4" << QRect(200, 48, 169, 41)  << true  << 5;
    QTest::newRow("Edit2")   << "Edit2"   << QRect(376, 56, 169, 23)  << true  << 6;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(8, 152, 137, 41)   << true  << 1;
    QTest::newRow("BitBtn2") << "BitBtn2" << QRect(152, 152, 145, 41) << true  << 7;
    QTest::newRow("DBGrid1") << "DBGrid1" << QRect(8, 200, 857, 313)  << true  << 0;
    QTest::newRow("DBEdit1") << "DBEdit1" << QRect(8, 64, 161, 23)    << false << 2;
    QTest::newRow("DBEdit2") << "DBEdit2" << QRect(8, 96, 161, 23)    << false << 8;
    QTest::newRow("Edit3")   << "Edit3"   << QRect(584, 16, 153, 23)  << false << 9;
    QTest::newRow("DBEdit3") << "DBEdit3" << QRect(536, 112, 209, 21) << false << 10;
    // clang-format on
  }
  void theLayoutIsTheStoredOne() {
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    QFETCH(bool, visible);
    QFETCH(int, tabOrder);
    Desk desk;
    const std::map<QString, QWidget*> controls{
        {"BitBtn3", ISPORUKA->BitBtn3}, {"Edit1", ISPORUKA->Edit1},     {"BitBtn4", ISPORUKA->BitBtn4},
        {"Edit2", ISPORUKA->Edit2},     {"BitBtn1", ISPORUKA->BitBtn1}, {"BitBtn2", ISPORUKA->BitBtn2},
        {"DBGrid1", ISPORUKA->DBGrid1}, {"DBEdit1", ISPORUKA->DBEdit1}, {"DBEdit2", ISPORUKA->DBEdit2},
        {"Edit3", ISPORUKA->Edit3},     {"DBEdit3", ISPORUKA->DBEdit3}};
    // at throws for a name that is not in the map, so a new data row needs its control added to
    // the map as well.
    QWidget* widget = controls.at(control);
    QCOMPARE(widget->geometry(), Scaled(bounds));
    QCOMPARE(TabOrderOf(widget), tabOrder);
    // Visibility is compared only after the counter is open, because isVisible is false for every
    // child of a window that is not shown.
    OpenCounter();
    QCOMPARE(widget->isVisible(), visible);
  }

  // The order matters beyond this test: ClickRow and Listed address BROJPOSILJKE as column 4, so
  // moving it means changing them as well.
  void theGridColumns() {
    Desk desk;
    CompareColumns(ISPORUKA->DBGrid1,
                   {"REDNIBROJ", "DATUM", "VRSTA", "VRSTAR", "BROJPOSILJKE", "PRPOSTA", "PRIMALAC",
                    "VREDNOST", "OTKUPNINA", "ZADUZENJE", "VAN VRECE"},
                   {71, 57, 102, 52, 142, -1, -1, -1, -1, -1, -1});
  }

  void theWindowStartsAsStored() {
    Desk desk(threeIncoming);
    QCOMPARE(ISPORUKA->Caption(), QString("ISPORUKA"));
    QCOMPARE(ISPORUKA->BitBtn3->Caption(), QString("PRETRAGA PO BROJU"));
    QCOMPARE(ISPORUKA->BitBtn4->Caption(), QString("PRETRAGA PO PRIMAOCU"));
    QCOMPARE(ISPORUKA->BitBtn1->Caption(), QString("ISPORUCI"));
    QCOMPARE(ISPORUKA->BitBtn2->Caption(), QString("OTPREMI POSILJAOCU"));
    for (TBitBtn* button : {ISPORUKA->BitBtn1, ISPORUKA->BitBtn2, ISPORUKA->BitBtn3, ISPORUKA->BitBtn4})
      QVERIFY(!button->icon().isNull());
    // Right-to-left layout puts the icon on the right of the caption, next to the edit box that
    // the button searches for.
    QCOMPARE(ISPORUKA->BitBtn3->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ISPORUKA->BitBtn4->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ISPORUKA->Edit1->palette().color(QPalette::Base), QColor(192, 192, 192));
    QCOMPARE(ISPORUKA->Edit2->palette().color(QPalette::Base), QColor(192, 192, 192));
    // With neither a default nor a cancel button, Enter and Esc have no button to trigger;
    // enterAndEscStartNoCommand checks the effect.
    QCOMPARE(ISPORUKA->DefaultButton(), nullptr);
    QCOMPARE(ISPORUKA->CancelButton(), nullptr);
    OpenCounter();
    // Four items are stored and three are listed, as the outgoing one stays out. The first row is
    // current, and its stored date 2024-03-01 is shown as 01.03.2024.
    QCOMPARE(Listed(), (QStringList{"RR000000001RS", "RR000000002RS", "RR000000003RS"}));
    QCOMPARE(Current(), QString("RR000000001RS"));
    QCOMPARE(ISPORUKA->DBEdit2->Text(), QString("PETROVIC MARKO"));
    QCOMPARE(ISPORUKA->DBEdit3->Text(), QString("01.03.2024"));
    QCOMPARE(ISPORUKA->Edit3->Text(), QString());
  }

  // The grid's current row is the third item (RR000000003RS) when the search starts; every
  // search is clicked twice and shows the same box each time.
  void search_data() {
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("current");
    // A found message is prefix, typed text, closing quote, this text and the date, as in BROJ
    // POSILJKE'"RR000000002RS" JE PRONADJEN POD DATUMOM   02.03.2024. The three spaces at the end
    // belong to the expected text.
    const QString found = " JE PRONADJEN POD DATUMOM   ";
    const QString number = "BROJ POSILJKE'\"";
    const QString recipient = "PRIMALAC'\"";
    const QString fifty(50, 'R');
    // clang-format off
    QTest::newRow("number")                  << true  << "RR000000002RS" << number + "RR000000002RS\"" + found + "02.03.2024" << "RR000000002RS";
    QTest::newRow("number in small letters") << true  << "rr000000001rs" << number + "RR000000001RS\"" + found + "01.03.2024" << "RR000000001RS";
    // A miss must leave the third item current. This row and the next wildcard rows hold the
    // search to whole, literal matches: as a LIKE pattern, RR% or RR00000000_RS would hit all
    // three incoming items.
    QTest::newRow("part of a number")        << true  << "RR00000000"    << number + "RR00000000\" NIJE NADJEN"             << "RR000000003RS";
    // The item is stored but not in the view, so the search must miss it.
    QTest::newRow("an outgoing item")        << true  << "RR000000004RS" << number + "RR000000004RS\" NIJE NADJEN"          << "RR000000003RS";
    QTest::newRow("percent")                 << true  << "RR%"           << number + "RR%\" NIJE NADJEN"                    << "RR000000003RS";
    QTest::newRow("underscore")              << true  << "RR00000000_RS" << number + "RR00000000_RS\" NIJE NADJEN"          << "RR000000003RS";
    QTest::newRow("star")                    << true  << "*"             << number + "*\" NIJE NADJEN"                      << "RR000000003RS";
    QTest::newRow("quotes: only their equal") << true << "Q'\"%_*"       << number + "Q'\"%_*\"" + found + "05.03.2024"     << "Q'\"%_*";
    // The fixture holds an item of 50 R's. A search that cut the typed text to 50 characters would
    // find it, so the miss shows that all 200 count.
    QTest::newRow("200 characters")          << true  << QString(200, 'R') << number + QString(200, 'R') + "\" NIJE NADJEN" << "RR000000003RS";
    QTest::newRow("50 of 200 characters")    << true  << fifty           << number + fifty + '"' + found + "06.03.2024"     << fifty;
    // ILIC ANA has items dated 02.03 and 03.03, and the later one is current at the start.
    // Expecting the earlier one on both clicks means that the search begins at the first row each
    // time and does not step on to the next match.
    QTest::newRow("first of two recipients") << false << "ILIC ANA"      << recipient + "ILIC ANA\"" + found + "02.03.2024" << "RR000000002RS";
    QTest::newRow("recipient in small letters") << false << "petrovic marko" << recipient + "PETROVIC MARKO\"" + found + "01.03.2024" << "RR000000001RS";
    QTest::newRow("part of a recipient")     << false << "ILIC"          << recipient + "ILIC\" NIJE NADJEN"                << "RR000000003RS";
    QTest::newRow("recipient with a quote")  << false << "O'NEIL"        << recipient + "O'NEIL\"" + found + "05.03.2024"   << "Q'\"%_*";
    // clang-format on
  }
  void search() {
    QFETCH(bool, byNumber);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(QString, current);
    Desk desk(threeIncoming + QStringList{Incoming("Q'\"%_*", "O'NEIL", "2024-03-05"),
                                          Incoming(QString(50, 'R'), "MARKOVIC", "2024-03-06")});
    // Taken before the counter opens, so the last comparison covers opening the window as well as
    // searching: neither may change a stored item.
    const QStringList before = Items();
    OpenCounter();
    ClickRow(2);
    QCOMPARE(Current(), QString("RR000000003RS"));
    TEdit* edit = byNumber ? ISPORUKA->Edit1 : ISPORUKA->Edit2;
    edit->setFocus();
    Type(typed);
    // The box turns typed letters into capitals, which is why rr000000001rs finds RR000000001RS
    // and the message shows capitals.
    QCOMPARE(edit->Text(), typed.toUpper());
    TBitBtn* button = byNumber ? ISPORUKA->BitBtn3 : ISPORUKA->BitBtn4;
    Click(button);
    Click(button);
    QCOMPARE(desk.dialogs.Texts(), (QStringList{message, message}));
    // Found or not, the result comes in an error box with a single OK button.
    for (const ScriptedDialogs::Shown& box : desk.dialogs.shown) {
      QCOMPARE(box.type, TMsgDlgType::mtError);
      QVERIFY(box.buttons == okOnly);
    }
    QCOMPARE(Current(), current);
    QCOMPARE(Items(), before);
  }

  // The clerk scans a number, searches it (Tab and Enter, or a click on the button) and scans
  // the next: the search left the box focused with its text selected, so the next number
  // replaces the last instead of running on from it. The recipient box does the same.
  void afterASearchTheNextTextReplacesTheLast_data() {
    QTest::addColumn<bool>("byNumber");
    QTest::addColumn<bool>("byKeys");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // clang-format off
    QTest::newRow("number found, keys")       << true  << true  << "RR000000002RS" << "RR000000003RS";
    QTest::newRow("number not found, keys")   << true  << true  << "RR000000009RS" << "RR000000001RS";
    QTest::newRow("number found, clicked")    << true  << false << "RR000000002RS" << "RR000000003RS";
    QTest::newRow("recipient found, clicked") << false << false << "ILIC ANA"      << "PETROVIC MARKO";
    // clang-format on
  }
  // Both texts run through the same loop without the box being cleared between them. If the
  // selection were lost, the second pass would read RR000000002RSRR000000003RS and fail at the
  // first comparison.
  void afterASearchTheNextTextReplacesTheLast() {
    QFETCH(bool, byNumber);
    QFETCH(bool, byKeys);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Desk desk(threeIncoming);
    OpenCounter();
    TEdit* edit = byNumber ? ISPORUKA->Edit1 : ISPORUKA->Edit2;
    TBitBtn* button = byNumber ? ISPORUKA->BitBtn3 : ISPORUKA->BitBtn4;
    Click(edit);
    for (const QString& text : {first, second}) {
      Type(text);
      QCOMPARE(edit->Text(), text);
      if (byKeys) {
        // In the tab order the number box (3) comes just before its button (4), while the
        // recipient box (6) comes just after its own (5), so that one is reached backwards.
        Press(byNumber ? Qt::Key_Tab : Qt::Key_Backtab);
        QCOMPARE(Focused(), button);
        Press(Qt::Key_Return);
      } else {
        Click(button);
      }
      QCOMPARE(Focused(), edit);
      QCOMPARE(edit->selectedText(), text);
    }
    QCOMPARE(desk.dialogs.shown.size(), size_t(2));
    // The quotes around the text make sure that the second search used exactly the second text,
    // not one that merely ends with it.
    QVERIFY(desk.dialogs.Texts()[1].contains('"' + second + '"'));
    QCOMPARE(Current(), byNumber ? second : QString("RR000000001RS"));
  }

  // Each command asks first; the grid's current row is the second item where there is one.
  void theCommands_data() {
    QTest::addColumn<bool>("handOut");
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<TModalResult>("answer");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QStringList>("errors");
    const QString handOut = "DA LI ZAISTA ZELIS DA ISPORUCIS PISMO    ";
    const QString sendBack = "DA LI ZAISTA ZELIS DA OTPREMIS PISMO     ";
    // Expected rows as Items returns them: the selected columns joined by a bar, with <null> for
    // an empty column.
    const QStringList all{"RR000000001RS|1-VV|2024-03-01|24680|PETROVIC MARKO|7",
                          "RR000000002RS|1-VV|2024-03-02|24680|ILIC ANA|7",
                          "RR000000003RS|1-VV|2024-03-03|24680|ILIC ANA|7",
                          "RR000000004RS|2-CC|<null>|<null>|<null>|<null>"};
    const QStringList outgoing{all[3]};
    const QStringList three{"RR000000001RS", "RR000000002RS", "RR000000003RS"};
    const QStringList two{"RR000000001RS", "RR000000003RS"};
    const QStringList handedOut{all[0], all[2], all[3]};
    // Sending back keeps the record and, among the compared columns, empties only PRIMALAC; the
    // item then drops out of the listing though its kind is still 1-VV. Handing out deletes the
    // record instead.
    const QStringList sentBack{all[0], "RR000000002RS|1-VV|2024-03-02|24680|<null>|7", all[2], all[3]};
    const QStringList none;
    const QStringList refused{"Cannot perform this operation on an empty dataset"};
    const TModalResult yes = TModalResult::mrYes, no = TModalResult::mrNo;
    // clang-format off
    QTest::newRow("hand out, yes: gone, the next current")    << true  << threeIncoming << yes << handOut + "RR000000002RS" << handedOut << two   << "RR000000003RS" << none;
    QTest::newRow("hand out, no: nothing changes")            << true  << threeIncoming << no  << handOut + "RR000000002RS" << all       << three << "RR000000002RS" << none;
    // With no current item the question ends after its fixed text. Only a yes to handing out
    // brings the second box with the error; a yes to sending back passes silently and must not
    // insert a record.
    QTest::newRow("hand out, yes on an empty view: refused")  << true  << QStringList{onlyOutgoing} << yes << handOut       << outgoing  << none  << ""              << refused;
    QTest::newRow("hand out, no on an empty view")            << true  << QStringList{onlyOutgoing} << no  << handOut       << outgoing  << none  << ""              << none;
    QTest::newRow("send back, yes: outgoing, out of the view") << false << threeIncoming << yes << sendBack + "ILIC ANA"    << sentBack  << two   << "RR000000003RS" << none;
    QTest::newRow("send back, no: nothing changes")           << false << threeIncoming << no  << sendBack + "ILIC ANA"     << all       << three << "RR000000002RS" << none;
    QTest::newRow("send back, yes on an empty view: nothing stored") << false << QStringList{onlyOutgoing} << yes << sendBack << outgoing << none << ""             << none;
    QTest::newRow("send back, no on an empty view")           << false << QStringList{onlyOutgoing} << no  << sendBack      << outgoing  << none  << ""              << none;
    // clang-format on
  }
  void theCommands() {
    QFETCH(bool, handOut);
    QFETCH(QStringList, fixture);
    QFETCH(TModalResult, answer);
    QFETCH(QString, question);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, listed);
    QFETCH(QString, current);
    QFETCH(QStringList, errors);
    Desk desk(fixture);
    OpenCounter();
    // The second row is chosen so that a removed item has a following one to become current. An
    // empty view has no row to click.
    if (!Listed().isEmpty()) ClickRow(1);
    // The answer has to be queued before the click, since the box opens and is answered while the
    // click is being handled.
    desk.dialogs.Answer(answer);
    Click(handOut ? ISPORUKA->BitBtn1 : ISPORUKA->BitBtn2);
    // The question must come first and a refusal after it; the lists are compared whole, so an
    // unexpected extra box fails too.
    QCOMPARE(desk.dialogs.Texts(), QStringList{question} + errors);
    QCOMPARE(desk.dialogs.shown.front().type, TMsgDlgType::mtConfirmation);
    QVERIFY(desk.dialogs.shown.front().buttons == yesNo);
    // The cast makes PRPOSTA read as the plain whole number 24680 that the expected rows contain.
    QCOMPARE(Items("BROJPOSILJKE, VRSTA, DATUM, CAST(PRPOSTA AS INTEGER), PRIMALAC, REDNIBROJ"), stored);
    QCOMPARE(Listed(), listed);
    QCOMPARE(Current(), current);
    // Whatever the answer, and even after a refusal, the table must not be left in an edit or
    // insert state.
    QCOMPARE(ISPORUKA->Table1->State(), TDataSetState::dsBrowse);
  }

  void anItemStoredElsewhereIsListedAfterSwitchingBack_data() {
    QTest::addColumn<bool>("throughATable");
    QTest::newRow("raw SQL") << false;
    QTest::newRow("another table object") << true;
  }
  void anItemStoredElsewhereIsListedAfterSwitchingBack() {
    QFETCH(bool, throughATable);
    Desk desk(threeIncoming);
    OpenCounter();
    ClickRow(1);
    if (throughATable) {
      TTable other("Table1");
      other.SetTableName("PISMA.DB");
      other.Open();
      other.Insert();
      // Only number and recipient are set, with no kind or date, and the item is still expected in
      // the listing.
      other.FieldByName("BROJPOSILJKE")->SetAsString("RR000000005RS");
      other.FieldByName("PRIMALAC")->SetAsString("NOVI PRIMALAC");
      other.Post();
    } else {
      ExecRaw("PISMA.DB", Incoming("RR000000005RS", "NOVI PRIMALAC", "2024-03-05"));
    }
    ExecRaw("PISMA.DB", "DELETE FROM PISMA WHERE BROJPOSILJKE = 'RR000000001RS'");
    QCOMPARE(Listed().size(), 3); // as last read
    // Leaving for the other window and coming back is what makes the grid read the table again.
    Activate(NAVIGATOR);
    Activate(ISPORUKA);
    QCOMPARE(Listed(), (QStringList{"RR000000002RS", "RR000000003RS", "RR000000005RS"}));
    // The second item was current before; with the first one deleted it now stands in the top row
    // and must still be current.
    QCOMPARE(Current(), QString("RR000000002RS"));
    ISPORUKA->Edit2->setFocus();
    Type("NOVI PRIMALAC");
    Click(ISPORUKA->BitBtn4);
    // The new item must be within reach of the search too, not just drawn in the grid.
    QCOMPARE(Current(), QString("RR000000005RS"));
  }

  void switchingBackKeepsTheCurrentRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("deletedElsewhere");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("recNo");
    // Row counts from 0 and recNo from 1. The item is kept, not its position: RR000000002RS moves
    // from record 2 to record 1 when the first is deleted. If the item itself is gone, the one
    // after it takes its place, here RR000000003RS as record 2.
    QTest::newRow("the third of three") << 2 << ""
                                        << "RR000000003RS" << 3;
    QTest::newRow("the second, the first deleted elsewhere") << 1 << "RR000000001RS"
                                                             << "RR000000002RS" << 1;
    QTest::newRow("the second deleted elsewhere: the following one") << 1 << "RR000000002RS"
                                                                     << "RR000000003RS" << 2;
  }
  void switchingBackKeepsTheCurrentRow() {
    QFETCH(int, row);
    QFETCH(QString, deletedElsewhere);
    QFETCH(QString, current);
    QFETCH(int, recNo);
    Desk desk(threeIncoming);
    OpenCounter();
    ClickRow(row);
    // An empty name means that nothing is deleted.
    if (!deletedElsewhere.isEmpty())
      ExecRaw("PISMA.DB", "DELETE FROM PISMA WHERE BROJPOSILJKE = '" + deletedElsewhere + "'");
    Activate(NAVIGATOR);
    Activate(ISPORUKA);
    QCOMPARE(Current(), current);
    QCOMPARE(ISPORUKA->Table1->RecNo(), recNo);
  }

  void enterAndEscStartNoCommand() {
    Desk desk(threeIncoming);
    OpenCounter();
    ISPORUKA->Edit1->setFocus();
    // The number belongs to the second item, so a search started by Enter would show a box and
    // move the current row off the first item. Esc must not close the window either.
    Type("RR000000002RS");
    Press(Qt::Key_Return);
    Press(Qt::Key_Escape);
    QVERIFY(desk.dialogs.shown.empty());
    QVERIFY(ISPORUKA->isVisible());
    QCOMPARE(Current(), QString("RR000000001RS"));
  }

  void theClerkMeetsTheStoredTabOrder() {
    Desk desk;
    OpenCounter();
    const std::map<QWidget*, QString> names{{ISPORUKA->DBGrid1, "DBGrid1"}, {ISPORUKA->BitBtn1, "BitBtn1"},
                                            {ISPORUKA->Edit1, "Edit1"},     {ISPORUKA->BitBtn3, "BitBtn3"},
                                            {ISPORUKA->BitBtn4, "BitBtn4"}, {ISPORUKA->Edit2, "Edit2"},
                                            {ISPORUKA->BitBtn2, "BitBtn2"}};
    ISPORUKA->BitBtn1->setFocus();
    // Follows the tab orders of theLayoutIsTheStoredOne with the hidden controls skipped: 1, 3, 4,
    // 5, 6, 7, then round to the grid at 0. Seven stops from BitBtn1 therefore cover each visible
    // control once.
    QCOMPARE(TabWalk(names, 7),
             (QStringList{"BitBtn1", "Edit1", "BitBtn3", "BitBtn4", "Edit2", "BitBtn2", "DBGrid1"}));
  }
};

POSTDESK_TEST_MAIN(TestIsporuka)
#include "Test_isporuka.moc"
