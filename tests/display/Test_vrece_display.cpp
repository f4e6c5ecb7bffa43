// The bag counts window by mouse on a real display: clicks through XTest on the button and the
// grid, as the clerk corrects a stored row after UNESI.
#include "display/DisplayTest.h"
#include "support/DeskDrive.h"

#include "dispatch/Unit11.h"

namespace {

constexpr int typingKeyMs = 40;

// The middle of the part of a grid cell in sight.
QPoint CellCentre(const QTableView* grid, int row, int column) {
  const QRect cell =
      grid->visualRect(grid->model()->index(row, column)).intersected(grid->viewport()->rect());
  return grid->viewport()->mapToGlobal(cell.center());
}

QStringList Rows() {
  return QueryRaw("VRECE.DB",
                  "SELECT VVRECE, ZVRECE, MALOZVRECE, \"PE PAKETI\", \"PE VRECE\" FROM VRECE ORDER BY rowid");
}

} // namespace

class TestVreceDisplay : public QObject {
  Q_OBJECT

private slots:
  // UNESI leaves an empty new row and the grid scrolled to it; the clerk clicks a stored row,
  // then the edit of "Z" ZAKLJUCAK, types the correction and clicks UNESI: the clicked row is
  // corrected, the empty row dropped, and no row added.
  void aClickAfterUnesiCorrectsTheClickedRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("first row") << 0 << QStringList{"1|12|3|4|5", "6|7|8|9|10"};
    QTest::newRow("second row") << 1 << QStringList{"1|2|3|4|5", "6|12|8|9|10"};
  }
  void aClickAfterUnesiCorrectsTheClickedRow() {
    QFETCH(int, row);
    QFETCH(QStringList, stored);
    Desk desk({}, {"INSERT INTO VRECE VALUES (1, 2, 3, 4, 5)", "INSERT INTO VRECE VALUES (6, 7, 8, 9, 10)"});
    NAVIGATOR->UNOSVRECA1->trigger();
    QVERIFY(QTest::qWaitForWindowActive(VRECE));
    XTestInput input;
    TDBGrid* grid = VRECE->DBGrid1;
    input.Play(XTestInput::Script().Click(Centre(VRECE->BitBtn1)).Pause(600));
    QCOMPARE(GridRows(grid), (QStringList{"1|2|3|4|5", "6|7|8|9|10", "||||"}));
    // Well apart from the click on UNESI, so that the two are no double click.
    input.Play(XTestInput::Script().Click(CellCentre(grid, row, 1)).Pause(600));
    QCOMPARE(GridRows(grid), (QStringList{"1|2|3|4|5", "6|7|8|9|10"}));
    QCOMPARE(VRECE->Table1->RecNo(), row + 1);
    QCOMPARE(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->model()->index(row, 1)});
    QCOMPARE(VRECE->DBEdit2->Text(), grid->model()->index(row, 1).data().toString());
    input.Play(XTestInput::Script()
                   .Click(Centre(VRECE->DBEdit2))
                   .Tap("ctrl+a")
                   .Type("12", typingKeyMs)
                   .Pause(600)
                   .Click(Centre(VRECE->BitBtn1)));
    QCOMPARE(Rows(), stored);
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestVreceDisplay)
#include "Test_vrece_display.moc"
