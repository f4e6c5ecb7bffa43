#include "support/DeskDrive.h"

#include "app/Unit1.h"
#include "dispatch/Unit11.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/Design.h"

namespace {

void Open() {
  // Goes through the navigator's menu item, also when the window was shown before, so the same
  // call serves for the first showing and for coming back.
  NAVIGATOR->UNOSVRECA1->trigger();
  QVERIFY(QTest::qWaitForWindowActive(VRECE));
  Settle();
}

QStringList Rows() {
  // Sorting by rowid gives the expected lists a fixed order, which SQL does not promise otherwise.
  // A null reads "<null>" here, while Lines leaves its cell blank.
  return QueryRaw("VRECE.DB",
                  "SELECT VVRECE, ZVRECE, MALOZVRECE, \"PE PAKETI\", \"PE VRECE\" FROM VRECE ORDER BY rowid");
}

QStringList Lines() {
  // The five cells are joined by "|": "3||||" is a 3 followed by four blanks, and "||||" is a new
  // row with nothing typed yet.
  return GridRows(VRECE->DBGrid1);
}

// The clerk types over the value of a grid cell and confirms it with Enter.
void TypeIntoCell(int row, int column, const QString& text) {
  TDBGrid* grid = VRECE->DBGrid1;
  // The keys go to the focused widget, so the grid needs the focus before its cell is chosen.
  // Enter confirms the cell; both callers click BitBtn1 afterwards, before they look at the stored
  // rows.
  grid->setFocus();
  grid->setCurrentIndex(grid->model()->index(row, column));
  Type(text);
  Press(Qt::Key_Return);
}

// Ten different values, so that a value in the wrong column or row cannot pass for the right one.
const QString twoRows[] = {
    "INSERT INTO VRECE VALUES (1, 2, 3, 4, 5)",
    "INSERT INTO VRECE VALUES (6, 7, 8, 9, 10)",
};

} // namespace

class TestVrece : public QObject {
  Q_OBJECT

private slots:
  void theLayoutIsTheStoredOne() {
    Desk desk;
    QCOMPARE(VRECE->Caption(), QString("VRECE"));
    QCOMPARE(VRECE->Label4->Caption(), QString("BROJ VRECA:"));
    QCOMPARE(VRECE->Label4->font().pointSize(), 14);
    QVERIFY(VRECE->Label4->font().bold());
    QCOMPARE(VRECE->Label1->Caption(), QString("\"V\" ZAKLJUCAK:"));
    QCOMPARE(VRECE->Label2->Caption(), QString("\"Z\" ZAKLJUCAK:"));
    QCOMPARE(VRECE->Label3->Caption(), QString("\"z\"  ZAKLJUCAK:"));
    QCOMPARE(VRECE->Label5->Caption(), QString("PE PAKETI:"));
    QCOMPARE(VRECE->Label6->Caption(), QString("\"PE\"  ZAKLJUCAK:"));
    QCOMPARE(VRECE->DBEdit6->geometry(), QRect(Scaled(176), Scaled(176), Scaled(105), Scaled(21)));
    QCOMPARE(VRECE->Shape8->geometry(), QRect(Scaled(288), Scaled(208), Scaled(193), Scaled(1)));
    QCOMPARE(VRECE->BitBtn1->Caption(), QString("UNESI VRECE I SVEZNJEVE"));
    // The default button is what Enter presses, and the tests that store with Key_Return from an
    // edit depend on it.
    QCOMPARE(VRECE->DefaultButton(), VRECE->BitBtn1);
    CompareColumns(VRECE->DBGrid1,
                   {"\"V\" ZAKLJUCAK", "\"Z\" ZAKLJUCAK", "\"z\" ZAKLJUCAK", "PE PAKETI", "\"PE\" ZAKLJUCAK"},
                   {-1, 83, 86, -1, 98});
  }

  void onAnEmptyTableTypingStartsARowAndUnesiStoresIt() {
    Desk desk;
    Open();
    QCOMPARE(Focused(), VRECE->DBGrid1);
    // An empty table shows no line at all, not even a blank one; the first key typed creates the
    // row.
    QCOMPARE(Lines(), QStringList());
    VRECE->DBEdit1->setFocus();
    Type("3");
    QCOMPARE(VRECE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(Lines(), QStringList{"3||||"});
    // Tab must lead from DBEdit1 to DBEdit2, since the 2 is expected in the second column.
    Press(Qt::Key_Tab);
    Type("2");
    QTest::mouseClick(VRECE->BitBtn1, Qt::LeftButton);
    Settle();
    QCOMPARE(Rows(), QStringList{"3|2|<null>|<null>|<null>"});
    // Storing starts the next blank row at once: the grid has two lines while the table has one,
    // and DBEdit1 is empty again.
    QCOMPARE(Lines(), (QStringList{"3|2|||", "||||"}));
    QCOMPARE(VRECE->DBEdit1->Text(), QString());
  }

  void withStoredRowsTypingChangesTheCurrentRow() {
    Desk desk({}, {twoRows[0], twoRows[1]});
    Open();
    QCOMPARE(Lines(), (QStringList{"1|2|3|4|5", "6|7|8|9|10"}));
    QCOMPARE(VRECE->DBEdit2->Text(), QString("2"));
    // With the old text selected, "12" replaces the "2" instead of being added to it.
    VRECE->DBEdit2->selectAll();
    VRECE->DBEdit2->setFocus();
    Type("12");
    QCOMPARE(VRECE->Table1->State(), TDataSetState::dsEdit);
    Press(Qt::Key_Return);
    QCOMPARE(Rows(), (QStringList{"1|12|3|4|5", "6|7|8|9|10"}));
    // The changed row stays first, and the blank third line is the new row that follows a store;
    // Rows does not have it.
    QCOMPARE(Lines(), (QStringList{"1|12|3|4|5", "6|7|8|9|10", "||||"}));
  }

  void selectingAnotherRowInTheGridStoresTheChangedRow() {
    Desk desk({}, {twoRows[0], twoRows[1]});
    Open();
    VRECE->DBEdit5->selectAll();
    VRECE->DBEdit5->setFocus();
    Type("40");
    // Neither Enter nor the button is used here: leaving the first row is enough to store its 40.
    // DBEdit5 then shows 9, the fourth value of the second row.
    ClickCell(VRECE->DBGrid1, 1, 0);
    Settle();
    QCOMPARE(Rows(), (QStringList{"1|2|3|40|5", "6|7|8|9|10"}));
    QCOMPARE(VRECE->DBEdit5->Text(), QString("9"));
  }

  // UNESI leaves an empty new row, and the view scrolled to it; the clerk clicks a stored row to
  // correct it. The click drops the untouched new row, which scrolls the rows under the pointer,
  // and lands on the row clicked: the edits and the grid's cell show it, and a correction typed
  // next changes it, in an edit or in the cell (double-clicked).
  void aClickAfterUnesiLandsOnTheClickedRow_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inTheCell");
    QTest::addColumn<QString>("stored");
    // clang-format off
    QTest::newRow("UNESI clicked, first row")       << false << 0 << false << "1|12|3|4|5,6|7|8|9|10";
    QTest::newRow("UNESI clicked, second row")      << false << 1 << false << "1|2|3|4|5,6|12|8|9|10";
    QTest::newRow("Enter in an edit, first row")    << true  << 0 << false << "1|12|3|4|5,6|7|8|9|10";
    QTest::newRow("Enter in an edit, second row")   << true  << 1 << false << "1|2|3|4|5,6|12|8|9|10";
    QTest::newRow("cell double-clicked, first row")  << false << 0 << true  << "1|12|3|4|5,6|7|8|9|10";
    QTest::newRow("cell double-clicked, second row") << false << 1 << true  << "1|2|3|4|5,6|12|8|9|10";
    // clang-format on
  }
  void aClickAfterUnesiLandsOnTheClickedRow() {
    QFETCH(bool, byEnter);
    QFETCH(int, row);
    QFETCH(bool, inTheCell);
    QFETCH(QString, stored);
    Desk desk({}, {twoRows[0], twoRows[1]});
    Open();
    if (byEnter) {
      VRECE->DBEdit1->setFocus();
      Press(Qt::Key_Return);
    } else {
      Click(VRECE->BitBtn1);
    }
    QCOMPARE(Lines(), (QStringList{"1|2|3|4|5", "6|7|8|9|10", "||||"}));
    TDBGrid* grid = VRECE->DBGrid1;
    const QModelIndex cell = grid->model()->index(row, 1);
    const QPoint at = grid->visualRect(cell).intersected(grid->viewport()->rect()).center();
    if (inTheCell) {
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
      Settle();
      Type("12");
      Press(Qt::Key_Return);
    } else {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
      Settle();
      QCOMPARE(Lines(), (QStringList{"1|2|3|4|5", "6|7|8|9|10"}));
      QCOMPARE(VRECE->Table1->State(), TDataSetState::dsBrowse);
      QCOMPARE(VRECE->Table1->RecNo(), row + 1);
      QCOMPARE(grid->currentIndex(), cell);
      QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{cell});
      QCOMPARE(VRECE->DBEdit2->Text(), cell.data().toString());
      Click(VRECE->DBEdit2);
      VRECE->DBEdit2->selectAll();
      Type("12");
    }
    Click(VRECE->BitBtn1);
    QCOMPARE(Rows(), stored.split(','));
  }

  // The row being entered holds a count the field cannot take: a click on a stored row shows
  // the error once, and the row stays current with its text.
  void aClickThatCannotStoreTheRowBeingEnteredIsRefusedOnce() {
    Desk desk({}, {twoRows[0], twoRows[1]});
    Open();
    Click(VRECE->BitBtn1);
    VRECE->DBEdit1->setFocus();
    Type("1-");
    ClickCell(VRECE->DBGrid1, 1, 1);
    Settle();
    QCOMPARE(desk.dialogs.Errors().size(), 1);
    QCOMPARE(VRECE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(VRECE->DBEdit1->Text(), QString("1-"));
    QCOMPARE(VRECE->DBGrid1->currentIndex().row(), 2);
    QCOMPARE(Rows(), (QStringList{"1|2|3|4|5", "6|7|8|9|10"}));
  }

  void unesiTwiceWithoutTypingStoresNothing() {
    Desk desk;
    Open();
    // The first click starts a blank row. The second finds nothing typed in it, so it neither
    // stores a row of nulls nor adds another blank line.
    VRECE->BitBtn1->click();
    VRECE->BitBtn1->click();
    QCOMPARE(Rows(), QStringList());
    QCOMPARE(Lines(), QStringList{"||||"});
  }

  void enterInAnyEditPressesUnesi_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("stored");
    QTest::newRow("VVRECE") << 0 << "7|<null>|<null>|<null>|<null>";
    QTest::newRow("ZVRECE") << 1 << "<null>|7|<null>|<null>|<null>";
    QTest::newRow("MALOZVRECE") << 2 << "<null>|<null>|7|<null>|<null>";
    QTest::newRow("PE PAKETI") << 3 << "<null>|<null>|<null>|7|<null>";
    QTest::newRow("PE VRECE") << 4 << "<null>|<null>|<null>|<null>|7";
  }
  void enterInAnyEditPressesUnesi() {
    QFETCH(int, edit);
    QFETCH(QString, stored);
    Desk desk;
    Open();
    // Listed in the column order of Rows, so that the index in the data row is also the place of
    // the 7 in the stored text. DBEdit4 is not among them: index 3 is DBEdit5.
    TDBEdit* edits[] = {VRECE->DBEdit1, VRECE->DBEdit2, VRECE->DBEdit3, VRECE->DBEdit5, VRECE->DBEdit6};
    edits[edit]->setFocus();
    Type("7");
    Press(Qt::Key_Return);
    QCOMPARE(Rows(), QStringList{stored});
    // The stored row and the blank one started after it.
    QCOMPARE(Lines().size(), 2);
  }

  void aCountThatIsNoWholeNumberIsRefusedWhenStored() {
    Desk desk;
    Open();
    VRECE->DBEdit1->setFocus();
    // The edit drops the "x" but lets digits and the minus through, so "1-" can be typed although
    // it is no number, and it is refused only on storing.
    Type("x1-");
    QCOMPARE(VRECE->DBEdit1->Text(), QString("1-"));
    Press(Qt::Key_Return);
    QCOMPARE(desk.dialogs.Errors().size(), 1);
    QVERIFY(desk.dialogs.Errors().front().startsWith("'1-' is not a valid"));
    QCOMPARE(Rows(), QStringList());
    // The refused row stays in entry with its text, so the clerk can correct it instead of typing
    // it again.
    QCOMPARE(VRECE->Table1->State(), TDataSetState::dsInsert);
    QCOMPARE(VRECE->DBEdit1->Text(), QString("1-"));
  }

  void aPendingRowIsKeptAcrossCloseAndShow() {
    Desk desk({}, {twoRows[0]});
    Open();
    // Starts a new row first; without this click the 5 would go into the stored row, which is the
    // current one after Open.
    VRECE->BitBtn1->click();
    VRECE->DBEdit3->setFocus();
    Type("5");
    VRECE->Close();
    Settle();
    QCOMPARE(Application->ActiveForm(), NAVIGATOR);
    // Closing does not store the pending row. It waits in the window, and the second Open finds it
    // with its text and the focus as they were.
    QCOMPARE(Rows(), QStringList{"1|2|3|4|5"});
    Open();
    QCOMPARE(Focused(), VRECE->DBEdit3);
    QCOMPARE(VRECE->DBEdit3->Text(), QString("5"));
    QCOMPARE(Lines(), (QStringList{"1|2|3|4|5", "||5||"}));
    Press(Qt::Key_Return);
    QCOMPARE(Rows(), (QStringList{"1|2|3|4|5", "<null>|<null>|5|<null>|<null>"}));
  }

  // Yesterday's "3" is deleted by the end of day and today's "5" entered: the window shows the
  // "3" no longer, and a correction in the grid goes to today's row.
  void aRowDeletedByTheEndOfDayIsGoneWhenTheWindowIsNextActivated() {
    Desk desk({}, {"INSERT INTO VRECE (VVRECE) VALUES (3)"});
    Open();
    QCOMPARE(Lines(), QStringList{"3||||"});
    EndOfDay(desk);
    Open();
    QCOMPARE(Lines(), QStringList());
    QCOMPARE(VRECE->DBEdit1->Text(), QString());
    VRECE->DBEdit1->setFocus();
    Type("5");
    Press(Qt::Key_Return);
    QCOMPARE(Rows(), QStringList{"5|<null>|<null>|<null>|<null>"});
    TypeIntoCell(0, 0, "4");
    VRECE->BitBtn1->click();
    QCOMPARE(Rows(), QStringList{"4|<null>|<null>|<null>|<null>"});
    QCOMPARE(desk.dialogs.Errors(), QStringList());
  }

  // Another desk on the same store closed the day: the bag counts it deleted are gone from this
  // desk's window at its next activation, and a correction through them is never offered.
  void theBagCountsAnotherDesksEndOfDayDeletedGoAtTheNextActivation() {
    Desk desk({}, {"INSERT INTO VRECE (VVRECE) VALUES (3)"});
    Open();
    QCOMPARE(Lines(), QStringList{"3||||"});
    // Takes the activation away from the window, so that the Open below is a new activation and
    // brings the re-read.
    Activate(NAVIGATOR);
    QCOMPARE(RunAsOtherDesk(OTHER_DESK, "DELETE FROM VRECE"), QString());
    QTest::qWait(100); // the other desk's word arrives
    Open();
    QCOMPARE(Lines(), QStringList());
    QCOMPARE(desk.dialogs.Errors(), QStringList());
  }

  // A row being entered survives the re-read after the end of day.
  void aPendingRowOutlivesTheEndOfDay() {
    Desk desk({}, {twoRows[0]});
    Open();
    VRECE->BitBtn1->click();
    VRECE->DBEdit3->setFocus();
    Type("5");
    EndOfDay(desk);
    Open();
    // The stored row has gone with the end of day, and only the unfinished one is left. Enter then
    // stores it as the sole row.
    QCOMPARE(Lines(), QStringList{"||5||"});
    Press(Qt::Key_Return);
    QCOMPARE(Rows(), QStringList{"<null>|<null>|5|<null>|<null>"});
  }

  // Another desk on the store ran its end of day and entered "5" where the "3" still shown here
  // was: correcting the "3" in its grid cell is refused as of a row deleted, and the grid shows
  // the "5".
  void aGridCorrectionOfARowReplacedElsewhereIsRefused() {
    Desk desk({}, {"INSERT INTO VRECE (VVRECE) VALUES (3)"});
    Open();
    // The window stays active through both statements, so no activation refreshes it and its grid
    // still shows the "3" when the cell is typed over.
    ExecRaw("VRECE.DB", "DELETE FROM VRECE");
    ExecRaw("VRECE.DB", "INSERT INTO VRECE (VVRECE) VALUES (5)");
    TypeIntoCell(0, 0, "4");
    VRECE->BitBtn1->click();
    Settle();
    QCOMPARE(desk.dialogs.Errors(), QStringList{kRecordDeleted});
    QCOMPARE(Rows(), QStringList{"5|<null>|<null>|<null>|<null>"});
    QCOMPARE(Lines(), QStringList{"5||||"});
    QCOMPARE(VRECE->DBEdit1->Text(), QString("5"));
  }
};

POSTDESK_TEST_MAIN(TestVrece)
#include "Test_vrece.moc"
