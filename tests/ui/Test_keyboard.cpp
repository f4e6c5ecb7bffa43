/*
 * Drives the application's windows by keyboard and checks where the focus goes, above all how
 * Ctrl+Tab gets out of a grid in which plain Tab moves between cells. Each test first builds a
 * Desk with seed rows, then calls Open, which goes through the menu as a clerk would and returns
 * the form, its grid and a name for each control. Walk turns a series of key presses into the
 * names of the controls reached, so a wrong tab order shows up as a readable list. The window must
 * be active before any focus is set or read.
 */
#include "support/DeskDrive.h"

#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"

namespace {

// One row is enough to give the intake and counter grids a cell to stand on. Its VRSTA is the
// '1-VV' that Open picks for the intake window.
const QStringList oneIncoming{"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, REDNIBROJ) "
                              "VALUES ('RR000000001RS', '1-VV', '2024-03-15', 24680, 'ILIC ANA', '1')"};
const QStringList oneBagCount{"INSERT INTO VRECE (VVRECE, ZVRECE) VALUES (1, 2)"};

// The window the clerk opens from the menu, with the names of the controls it has.
struct Opened {
  // The pointers are borrowed from the application's global windows; nothing here deletes them.
  TForm* form;
  TDBGrid* grid;
  std::map<QWidget*, QString> names;
};

// Any name other than VRECE and PISMADOSTAVA falls through to ISPORUKA, so a misspelt name opens
// that window instead of failing. The global window pointers are read only after the menu action
// has run.
Opened Open(const QString& window) {
  if (window == "VRECE") {
    NAVIGATOR->UNOSVRECA1->trigger();
    const TVRECE* w = VRECE;
    return {VRECE,
            w->DBGrid1,
            {{w->DBGrid1, "DBGrid1"},
             {w->DBEdit1, "DBEdit1"},
             {w->DBEdit2, "DBEdit2"},
             {w->DBEdit3, "DBEdit3"},
             {w->DBEdit5, "DBEdit5"},
             {w->DBEdit6, "DBEdit6"},
             {w->BitBtn1, "BitBtn1"}}};
  }
  if (window == "PISMADOSTAVA") {
    // Intake takes two steps: the menu action leads to DOSTAVAUNOS, and picking a kind there leads
    // to PISMADOSTAVA. Settle lets the first window finish opening before the choice is made.
    NAVIGATOR->UNOS1->trigger();
    Settle();
    Pick(DOSTAVAUNOS->ComboBox1, "1-VV");
    const TPISMADOSTAVA* w = PISMADOSTAVA;
    return {PISMADOSTAVA,
            w->DBGrid1,
            {{w->DBComboBox1, "DBComboBox1"},
             {w->DBEdit4, "DBEdit4"},
             {w->DBEdit5, "DBEdit5"},
             {w->DBEdit6, "DBEdit6"},
             {w->DBEdit7, "DBEdit7"},
             {w->DBEdit8, "DBEdit8"},
             {w->DBEdit9, "DBEdit9"},
             {w->BitBtn1, "BitBtn1"},
             {w->BitBtn2, "BitBtn2"},
             {w->DBEdit3, "DBEdit3"},
             {w->BitBtn3, "BitBtn3"},
             {w->BitBtn4, "BitBtn4"},
             {w->DBGrid1, "DBGrid1"},
             {w->DBEdit10, "DBEdit10"}}};
  }
  NAVIGATOR->ISPORUCI1->trigger();
  const TISPORUKA* w = ISPORUKA;
  return {ISPORUKA,
          w->DBGrid1,
          {{w->DBGrid1, "DBGrid1"},
           {w->BitBtn1, "BitBtn1"},
           {w->Edit1, "Edit1"},
           {w->BitBtn3, "BitBtn3"},
           {w->BitBtn4, "BitBtn4"},
           {w->Edit2, "Edit2"},
           {w->BitBtn2, "BitBtn2"}}};
}

// The control focused after each press, by name.
QStringList Walk(const std::map<QWidget*, QString>& names,
                 const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys) {
  // Holds one entry per key press. Focus on a control outside the map, or on none, is recorded as
  // "?" so that the list keeps its length and the comparison shows where the walk went astray.
  QStringList met;
  for (const auto& [key, modifiers] : keys) {
    Press(key, modifiers);
    met << (names.count(Focused()) ? names.at(Focused()) : QString("?"));
  }
  return met;
}

} // namespace

class TestKeyboard : public QObject {
  Q_OBJECT

private slots:
  void ctrlTabLeavesTheGridBothWays_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("after");
    // The tab order from the control after the grid round to the grid.
    QTest::newRow("bag counts") << "VRECE" << QStringList{"DBEdit1", "DBEdit2", "DBEdit3",
                                                          "DBEdit5", "DBEdit6", "BitBtn1"};
    // BitBtn4 is known to Open but is not expected here, so a stop on it would appear by name in
    // the failure.
    QTest::newRow("intake") << "PISMADOSTAVA" << QStringList{"DBEdit10", "DBComboBox1", "DBEdit4", "DBEdit5",
                                                             "DBEdit6",  "DBEdit7",     "DBEdit8", "DBEdit9",
                                                             "BitBtn1",  "BitBtn2",     "DBEdit3", "BitBtn3"};
    QTest::newRow("counter") << "ISPORUKA"
                             << QStringList{"BitBtn1", "Edit1", "BitBtn3", "BitBtn4", "Edit2", "BitBtn2"};
  }
  void ctrlTabLeavesTheGridBothWays() {
    QFETCH(QString, window);
    QFETCH(QStringList, after);
    Desk desk(oneIncoming, oneBagCount);
    const Opened opened = Open(window);
    QVERIFY(QTest::qWaitForWindowActive(opened.form));
    Settle();
    opened.grid->setFocus();
    // Starting in column 0 makes the effect of the next Tab visible: the grid keeps the focus and
    // the current column becomes 1.
    opened.grid->setCurrentIndex(opened.grid->model()->index(0, 0));
    Settle();

    // Tab keeps moving between cells.
    Press(Qt::Key_Tab);
    QCOMPARE(Focused(), opened.grid);
    QCOMPARE(opened.grid->currentIndex().column(), 1);

    // Ctrl+Tab reaches the first control after the grid, and one plain Tab per entry does the
    // rest. For VRECE that is 1 + 6 presses: six controls and then the grid again, where the
    // backward walk starts.
    QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> forward{{Qt::Key_Tab, Qt::ControlModifier}};
    for (int i = 0; i < after.size(); ++i)
      forward.append({Qt::Key_Tab, Qt::NoModifier});
    QCOMPARE(Walk(opened.names, forward), after + QStringList{"DBGrid1"});

    // Qt reports Shift+Tab as Key_Backtab, hence the different key once the grid has been left.
    // The expected list is the forward one reversed, again ending on the grid.
    QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> back{
        {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier}};
    for (int i = 0; i < after.size(); ++i)
      back.append({Qt::Key_Backtab, Qt::ShiftModifier});
    QStringList backOrder = after;
    std::reverse(backOrder.begin(), backOrder.end());
    QCOMPARE(Walk(opened.names, back), backOrder + QStringList{"DBGrid1"});
  }

  void ctrlTabLeavesACellBeingEdited() {
    Desk desk({}, oneBagCount);
    Open("VRECE");
    QVERIFY(QTest::qWaitForWindowActive(VRECE));
    VRECE->DBGrid1->setFocus();
    VRECE->DBGrid1->setCurrentIndex(VRECE->DBGrid1->model()->index(0, 0));
    // Typing opens an editor inside the cell, so the focus is on a child of the grid when Ctrl+Tab
    // arrives. The key must still leave the whole grid, and the typed 7 must reach the field that
    // DBEdit1 shows.
    Type("7");
    QVERIFY(VRECE->DBGrid1->isAncestorOf(Focused())); // the cell's editor
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Focused(), VRECE->DBEdit1);
    QCOMPARE(VRECE->DBEdit1->Text(), QString("7"));
  }

  void aHiddenOrDisabledControlIsPassedOver() {
    Desk desk({}, oneBagCount);
    Open("VRECE");
    QVERIFY(QTest::qWaitForWindowActive(VRECE));
    // With DBEdit1 disabled and DBEdit2 hidden, the first stop going forward is DBEdit3.
    VRECE->DBEdit1->setEnabled(false);
    VRECE->DBEdit2->hide();
    VRECE->DBGrid1->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Focused(), VRECE->DBEdit3);
    VRECE->BitBtn1->setEnabled(false);
    // Both directions start from the grid, so the focus is put back before going backward. The
    // disabled BitBtn1 is last in the order, which makes DBEdit6 the stop.
    VRECE->DBGrid1->setFocus();
    Press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(Focused(), VRECE->DBEdit6);
  }
};

POSTDESK_TEST_MAIN(TestKeyboard)
#include "Test_keyboard.moc"
