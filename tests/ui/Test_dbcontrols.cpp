/*
 * Checks that the data controls and the table behind them follow each other in both directions. A
 * control is bound to a data source, which stands on a table in a fresh folder: moving, opening or
 * closing the table changes what the control shows, and typing or clicking puts the table into its
 * edit or insert state. What the user enters reaches the file when the row is posted, so many
 * tests end by posting and comparing the stored rows. Most start from a fixture that leaves the
 * table closed, bind their controls and then open it. The grid tests add what is special to long
 * results: rows known but not yet read, scrolling, and lists read again.
 */
#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBComboBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TDBGridModel.h"
#include "platform/ui/TForm.h"
#include "support/DeskTest.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <memory>

namespace {

// A window with one table on PISMA.DB of a fresh working folder, and its data source. The
// controls a test makes are destroyed with the window, before the table and the source.
struct Fixture {
  // Declared first and so destroyed last: the folder outlives the table that works on a file in
  // it.
  DeskFolder folder;
  // Records the error messages the controls raise, so that a test can compare them.
  ScriptedDialogs dialogs;
  std::unique_ptr<TTable> table;
  std::unique_ptr<TDataSource> source;
  std::unique_ptr<TForm> form;

  // Each string is the SQL value list of one row for the three columns named below, so the caller
  // writes the quotes around texts himself. The rows are stored before the table is opened, so its
  // first Open finds them.
  explicit Fixture(const QStringList& rows = {}) {
    for (const QString& values : rows)
      ExecRaw("PISMA.DB", "INSERT INTO PISMA (BROJPOSILJKE, PRPOSTA, \"VAN VRECE\") VALUES (" + values + ")");
    table = std::make_unique<TTable>("Table1");
    // The table is only named here and stays closed: each test opens it at the point it needs,
    // usually after its controls are bound.
    table->SetTableName("PISMA.DB");
    source = std::make_unique<TDataSource>(table.get());
    form = std::make_unique<TForm>();
    form->SetBounds(0, 0, 600, 400);
  }
  // The controls refer to the source, so the window that owns them goes first.
  ~Fixture() { form.reset(); }

  // The window owns the edit, so the pointer is good as long as the fixture lives and must not be
  // deleted by the test.
  TDBEdit* Edit(const QString& field) {
    auto* edit = new TDBEdit(form.get());
    edit->SetDataSource(source.get());
    edit->SetDataField(field);
    return edit;
  }
  // For tests that depend on the focus or on a real layout: Qt gives the keyboard focus only to a
  // widget of the active window.
  void Show() {
    form->Show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
};

// A window whose description declares its grid's columns one call at a time and whose
// FormCreate notes what the grid has by then.
class GridForm : public TForm {
public:
  GridForm() {
    SetBounds(0, 0, 600, 400);
    DBGrid1 = new TDBGrid(this);
    // Without a title the column is headed by its field's name. The three columns cover a given
    // width, a width left out, and one too narrow for its title.
    DBGrid1->AddColumn("BROJPOSILJKE", {}, 138);
    DBGrid1->AddColumn("PRPOSTA", "POSTA");
    DBGrid1->AddColumn("PRIMALAC", "PRIMALAC POSILJKE", 10);
    OnCreate = [this] {
      for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
        atCreate << DBGrid1->model()->headerData(c, Qt::Horizontal).toString() + " " +
                        QString::number(DBGrid1->horizontalHeader()->sectionSize(c));
    };
  }
  TDBGrid* DBGrid1;
  // One entry for each column, its title and width in pixels, such as "BROJPOSILJKE 138".
  QStringList atCreate;
};
// Null until the application creates the window through this pointer.
GridForm* GRIDFORM = nullptr;

} // namespace

class TestDBControls : public QObject {
  Q_OBJECT

private slots:
  void anEditShowsTheFieldOfTheCurrentRow() {
    Fixture f({"'RA1', 24680, NULL", "'RA2', 11000, NULL"});
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    TDBEdit* office = f.Edit("PRPOSTA");
    // Bound but with the table still closed, the edit is empty; closing the table at the end
    // brings it back to that.
    QCOMPARE(number->Text(), QString());
    f.table->Open();
    QCOMPARE(number->Text(), QString("RA1"));
    QCOMPARE(office->Text(), QString("24680"));
    f.table->Next();
    QCOMPARE(number->Text(), QString("RA2"));
    f.table->Insert();
    // The row being entered starts blank, whatever the row before it held.
    QCOMPARE(number->Text(), QString());
    f.table->Close();
    QCOMPARE(office->Text(), QString());
  }

  void typingOnAnEmptyTableStartsANewRow() {
    Fixture f;
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    f.table->Open();
    // No Insert is called: the first key finds no row to edit and so begins a new one, which is
    // then marked as changed.
    QTest::keyClicks(number, "RR1");
    QCOMPARE(f.table->State(), TDataSetState::dsInsert);
    QVERIFY(f.table->Modified());
    QCOMPARE(number->Text(), QString("RR1"));
    f.table->Post();
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"RR1"});
  }

  void typingOverAStoredRowEditsIt() {
    Fixture f({"'RA1', 24680, NULL"});
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    f.table->Open();
    // Puts the cursor behind the three characters of "RA1", so that the X is added at the end and
    // gives "RA1X".
    number->setCursorPosition(3);
    QTest::keyClicks(number, "X");
    QCOMPARE(f.table->State(), TDataSetState::dsEdit);
    f.table->Post();
    QCOMPARE(Items("BROJPOSILJKE"), QStringList{"RA1X"});
  }

  void textFromCodeChangesOnlyARowBeingEntered() {
    Fixture f({"'RA1', 24680, NULL"});
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    f.table->Open();
    // While rows are only browsed, text set by code must not start an edit, or filling a control
    // would change the stored row. Once a row is being entered, the same call counts as input.
    number->SetText("FROM CODE");
    QCOMPARE(f.table->State(), TDataSetState::dsBrowse);
    QVERIFY(!f.table->Modified());
    f.table->Insert();
    number->SetText("NEW");
    QCOMPARE(f.table->State(), TDataSetState::dsInsert);
    QVERIFY(f.table->Modified());
    f.table->Post();
    QCOMPARE(Items("BROJPOSILJKE"), (QStringList{"RA1", "NEW"}));
  }

  void upperCaseForcesCapitalsAsTyped() {
    Fixture f;
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    number->SetCharCase(TEditCharCase::ecUpperCase);
    f.table->Open();
    QTest::keyClicks(number, "rr123yu");
    QCOMPARE(number->Text(), QString("RR123YU"));
    // The capitals must reach the field as well, not just the screen.
    QCOMPARE(f.table->FieldByName("BROJPOSILJKE")->AsString(), QString("RR123YU"));
  }

  void aNumberFieldRefusesKeysThatCannotOccurInANumber_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("digits")                         << "PISMA.DB" << "PRPOSTA"      << "24680"    << "24680";
    // Keys are judged one at a time: from "2a4 6x" the letters and the blank are dropped, which
    // leaves "246".
    QTest::newRow("letters and blanks refused")     << "PISMA.DB" << "PRPOSTA"      << "2a4 6x"   << "246";
    // Each of these keys can occur in some number, so all pass, although the text as a whole is
    // not one.
    QTest::newRow("signs, decimal point, exponent") << "PISMA.DB" << "PRPOSTA"      << "-1.5e+3E" << "-1.5e+3E";
    // The conversion, not the keys, refuses a text with both.
    QTest::newRow("either decimal separator")       << "PISMA.DB" << "PRPOSTA"      << "1,5.3"    << "1,5.3";
    // In a field for whole numbers the comma and the point are dropped, so "1,5.3" becomes "153".
    QTest::newRow("a whole number takes neither")   << "VRECE.DB" << "VVRECE"       << "1,5.3"    << "153";
    QTest::newRow("a text field takes anything")    << "PISMA.DB" << "BROJPOSILJKE" << "a 1,x"    << "a 1,x";
    // clang-format on
  }
  void aNumberFieldRefusesKeysThatCannotOccurInANumber() {
    QFETCH(QString, file);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Fixture f;
    // The fixture names PISMA.DB; the table can be pointed at another file here because it is
    // still closed.
    f.table->SetTableName(file);
    TDBEdit* edit = f.Edit(field);
    f.table->Open();
    QTest::keyClicks(edit, typed);
    // The row is not posted, so this checks the filtering of keys alone and not the conversion to
    // a number.
    QCOMPARE(edit->Text(), shown);
  }

  void aKeyPressHandlerSeesAndSwallowsKeys() {
    Fixture f;
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    QString seen;
    // The handler receives the key by reference and before the edit does; setting it to a null
    // character swallows it. It therefore sees "aqb" while the edit shows "ab".
    number->OnKeyPress = [&](QChar& key) {
      seen += key;
      if (key == u'q') key = QChar();
    };
    f.table->Open();
    QTest::keyClicks(number, "aqb");
    QCOMPARE(seen, QString("aqb"));
    QCOMPARE(number->Text(), QString("ab"));
  }

  void aDisplayOnlyEditTakesNoTyping() {
    Fixture f({"'RA1', 24680, NULL"});
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    number->SetReadOnly(true);
    f.table->Open();
    QTest::keyClicks(number, "X");
    QCOMPARE(number->Text(), QString("RA1"));
    // The refused key must not put the table into its edit state either.
    QCOMPARE(f.table->State(), TDataSetState::dsBrowse);
  }

  void enteringAnEditRunsItsHandlerButReturningToTheWindowDoesNot() {
    Fixture f;
    TDBEdit* first = f.Edit("BROJPOSILJKE");
    TDBEdit* second = f.Edit("PRPOSTA");
    int entered = 0;
    second->OnEnter = [&] { ++entered; };
    f.Show();
    first->setFocus();
    // Tab goes from the first edit to the second because they were made in that order.
    QTest::keyClick(first, Qt::Key_Tab);
    QVERIFY(second->hasFocus());
    QCOMPARE(entered, 1);
    // A second window takes the activation and with it the focus. When the first is active again,
    // Qt gives the focus back to the same edit, which must not count as entering it.
    TForm other;
    other.Show();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    f.Show();
    // The focus may come back a little after the window becomes active, so the check is repeated
    // until it holds or times out.
    QTRY_VERIFY(second->hasFocus());
    QCOMPARE(entered, 1);
  }

  void aCheckBoxShowsItsValues_data() {
    // An SQL literal with its quotes, as it is pasted into the row's value list.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("state");
    QTest::newRow("DA") << "'DA'" << int(Qt::Checked);
    QTest::newRow("da, case ignored") << "'da'" << int(Qt::Checked);
    QTest::newRow("NE") << "'NE'" << int(Qt::Unchecked);
    QTest::newRow("Ne, case ignored") << "'Ne'" << int(Qt::Unchecked);
    // A value that is neither of the two texts is shown as grey, so a blank can be told from NE.
    QTest::newRow("blank is grey") << "NULL" << int(Qt::PartiallyChecked);
    QTest::newRow("another text is grey") << "'X'" << int(Qt::PartiallyChecked);
  }
  void aCheckBoxShowsItsValues() {
    QFETCH(QString, stored);
    QFETCH(int, state);
    Fixture f({"'RA1', 1, " + stored});
    auto* box = new TDBCheckBox(f.form.get());
    box->SetValueChecked("DA");
    box->SetValueUnchecked("NE");
    box->SetDataSource(f.source.get());
    box->SetDataField("VAN VRECE");
    f.table->Open();
    QCOMPARE(int(box->checkState()), state);
  }

  void aCheckBoxClickCyclesAndWritesTheValue_data() {
    QTest::addColumn<int>("clicks");
    // "<null>" stands for a blank field in the list of stored values.
    QTest::addColumn<QString>("stored");
    QTest::newRow("untouched stays blank") << 0 << "<null>";
    QTest::newRow("one click from grey") << 1 << "DA";
    QTest::newRow("two clicks") << 2 << "NE";
    // The clicks lead from grey to DA, then NE, then DA again: once clicked, the box does not
    // return to grey.
    QTest::newRow("three clicks") << 3 << "DA";
  }
  void aCheckBoxClickCyclesAndWritesTheValue() {
    QFETCH(int, clicks);
    QFETCH(QString, stored);
    Fixture f;
    auto* box = new TDBCheckBox(f.form.get());
    box->SetValueChecked("DA");
    box->SetValueUnchecked("NE");
    box->SetDataSource(f.source.get());
    box->SetDataField("VAN VRECE");
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    f.Show();
    f.table->Open();
    f.table->Insert();
    // Gives the new row a content of its own, so that there is something to store even when the
    // box is not clicked.
    QTest::keyClicks(number, "RA1");
    for (int i = 0; i < clicks; ++i)
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    f.table->Post();
    QCOMPARE(Items("\"VAN VRECE\""), QStringList{stored});
  }

  void aCheckBoxSetFromCodeWritesNothing() {
    Fixture f;
    auto* box = new TDBCheckBox(f.form.get());
    box->SetValueChecked("DA");
    box->SetValueUnchecked("NE");
    box->SetDataSource(f.source.get());
    box->SetDataField("VAN VRECE");
    TDBEdit* number = f.Edit("BROJPOSILJKE");
    f.table->Open();
    f.table->Insert();
    // Changes what the box shows but not the field. A click has to be told apart from a call, or a
    // window that sets a default look would store NE.
    box->SetChecked(false);
    QTest::keyClicks(number, "RA1");
    // Looked at after another field was typed into: that change must not make the box read its
    // blank field again and turn grey.
    QCOMPARE(box->checkState(), Qt::Unchecked);
    f.table->Post();
    QCOMPARE(Items("\"VAN VRECE\""), QStringList{"<null>"});
  }

  void aComboBoxTakesATypedOrPickedText() {
    Fixture f({"'RA1', 1, 'AR'"});
    auto* box = new TDBComboBox(f.form.get());
    box->SetItems({"ARS", "AR", "R"});
    box->SetCharCase(TEditCharCase::ecUpperCase);
    box->SetDataSource(f.source.get());
    box->SetDataField("VAN VRECE");
    f.table->Open();
    QCOMPARE(box->Text(), QString("AR"));
    // The cursor stands behind the stored "AR", and the small s is turned into a capital, which
    // gives "ARS".
    QTest::keyClicks(box->lineEdit(), "s");
    QCOMPARE(box->Text(), QString("ARS"));
    QCOMPARE(f.table->State(), TDataSetState::dsEdit);
    f.table->Post();
    f.table->Insert();
    QCOMPARE(box->Text(), QString());
    box->setCurrentIndex(2);
    // Qt sends textActivated when the user picks an entry, not when code sets the index, so the
    // pick is completed by hand.
    emit box->textActivated("R");
    f.table->Post();
    QCOMPARE(Items("\"VAN VRECE\""), (QStringList{"ARS", "R"}));
  }

  void aGridShowsItsColumnsAndTheRowBeingEntered() {
    Fixture f({"'RA1', 24680, NULL", "'RA2', 11000.5, NULL"});
    auto* grid = new TDBGrid(f.form.get());
    grid->AddColumn("BROJPOSILJKE", {}, 138);
    grid->AddColumn("PRPOSTA", "POSTA");
    grid->SetDataSource(f.source.get());
    QAbstractItemModel* model = grid->model();
    QCOMPARE(model->rowCount(), 0);
    // Opened while its window is hidden, the grid shows the rows once the window is shown.
    f.table->Open();
    f.Show();
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("BROJPOSILJKE"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("POSTA"));
    QCOMPARE(grid->horizontalHeader()->sectionSize(0), 138);
    // A column added without a width is 64 pixels wide.
    QCOMPARE(grid->horizontalHeader()->sectionSize(1), 64);
    QCOMPARE(model->index(1, 1).data().toString(), QString("11000.5"));
    f.table->Insert();
    // The row being entered is an extra line below the two stored rows, and the grid's current
    // line moves to it.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(grid->currentIndex().row(), 2);
    f.table->FieldByName("BROJPOSILJKE")->SetAsString("RA3");
    // The new value is visible at once, before the row is posted.
    QCOMPARE(model->index(2, 0).data().toString(), QString("RA3"));
    f.table->Insert();
    // A second Insert first stores RA3 and then begins another row: three stored and one being
    // entered make four lines.
    QCOMPARE(model->rowCount(), 4);
    // Deleting while a row is being entered drops that row alone, so RA3 stays as the third line.
    f.table->Delete();
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(2, 0).data().toString(), QString("RA3"));
  }

  // Created by the application, a window lays out its grid's columns once its description is
  // loaded: its FormCreate finds every column with its width, a title wider than the stored
  // width widening its column; a column added afterwards is there at once.
  void aGridHasItsColumnsWhenItsWindowIsCreated() {
    DeskFolder folder;
    Application->CreateForm(GRIDFORM);
    // The application owns this window, so it is destroyed through the application, also when a
    // check fails and leaves the test early.
    const auto destroy = qScopeGuard([] { Application->DestroyForms(); });
    const QFontMetrics metrics(GRIDFORM->DBGrid1->horizontalHeader()->font());
    // The third column is stored with width 10, too narrow for its title, so it must be as wide as
    // the title in the header's font plus a margin on each side.
    const int margins = 2 * GRIDFORM->DBGrid1->style()->pixelMetric(QStyle::PM_HeaderMargin);
    QCOMPARE(GRIDFORM->atCreate,
             (QStringList{"BROJPOSILJKE 138", "POSTA 64",
                          "PRIMALAC POSILJKE " +
                              QString::number(metrics.horizontalAdvance("PRIMALAC POSILJKE") + margins)}));
    GRIDFORM->DBGrid1->AddColumn("VRSTA");
    QCOMPARE(GRIDFORM->DBGrid1->model()->columnCount(), 4);
    QCOMPARE(GRIDFORM->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(), QString("VRSTA"));
  }

  // The grid has every row of a long result from the start while only its first page is read,
  // and the row being entered is the line after the last row of the whole result.
  void aRowBeingEnteredFollowsTheWholeResult() {
    Fixture f;
    ExecRaw("PISMA.DB", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
                        "INSERT INTO PISMA (BROJPOSILJKE) SELECT 'RA' || i FROM n");
    // The model is used without a grid and gets its table through a function. No data source tells
    // it about changes, so the test calls Update itself after each of them.
    TDBGridModel model(nullptr, [&] { return f.table.get(); });
    model.AddColumns({{"BROJPOSILJKE", {}, -1}});
    f.table->Open();
    model.Update();
    QCOMPARE(model.rowCount(), 100);
    // Shows that the count of 100 does not come from reading all the rows.
    QVERIFY(f.table->ReadRecordCount() < 100);
    f.table->Insert();
    f.table->FieldByName("BROJPOSILJKE")->SetAsString("NEW");
    model.Update();
    QCOMPARE(model.rowCount(), 101);
    QCOMPARE(model.index(100, 0).data().toString(), QString("NEW"));
  }

  // A list closed and opened again in one go (as the windows re-read their lists) shows the new
  // result with its current row in sight, wherever the clerk had scrolled; one left closed
  // empties the grid once the command is over.
  void aListReadAgainShowsTheNewResult_data() {
    // The rows stored while the list is open, whether it is opened again, and the lines expected:
    // 60 plus the added ones, or 0 when it stays closed.
    QTest::addColumn<int>("added");
    QTest::addColumn<bool>("reopened");
    QTest::addColumn<int>("lines");
    QTest::newRow("left closed") << 0 << false << 0;
    QTest::newRow("the same rows") << 0 << true << 60;
    QTest::newRow("one more row") << 1 << true << 61;
    QTest::newRow("many more rows") << 40 << true << 100;
  }
  void aListReadAgainShowsTheNewResult() {
    QFETCH(int, added);
    QFETCH(bool, reopened);
    QFETCH(int, lines);
    Fixture f;
    // Stores RA<from> to RA<to>, both included. The query gives its first number before it tests
    // the limit, so at least one row is stored even when from is greater than to.
    const auto addRows = [](int from, int to) {
      ExecRaw("PISMA.DB",
              QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n "
                             "WHERE i < %2) INSERT INTO PISMA (BROJPOSILJKE) SELECT 'RA' || i FROM n")
                  .arg(from)
                  .arg(to));
    };
    addRows(1, 60);
    auto* grid = new TDBGrid(f.form.get());
    // Far too low for 60 rows, so the grid has something to scroll.
    grid->setGeometry(0, 0, 400, 300);
    grid->AddColumn("BROJPOSILJKE");
    grid->SetDataSource(f.source.get());
    f.table->Open();
    f.Show();
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    // The top line is no longer the first one, which proves that the grid really was scrolled
    // before the list is read again.
    QVERIFY(grid->rowAt(0) > 0);
    // With added at 0 the call would be addRows(61, 60) and would still store one row, so it is
    // skipped.
    if (added > 0) addRows(61, 60 + added);
    f.table->Close();
    if (reopened) f.table->Open();
    // Close and Open happen within one command; the grid catches up when the events are handled,
    // and so sees only the final state.
    QCoreApplication::processEvents();
    QCOMPARE(grid->model()->rowCount(), lines);
    if (!reopened) return;
    QCOMPARE(grid->model()->index(lines - 1, 0).data().toString(), "RA" + QString::number(lines));
    // The new result starts at its first row, and that row must also be the top line, not
    // somewhere above the old scroll position.
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(grid->rowAt(0), 0);
  }

  void theSelectedRowIsTheCurrentRow() {
    Fixture f({"'RA1', 1, NULL", "'RA2', 2, NULL", "'RA3', 3, NULL"});
    auto* grid = new TDBGrid(f.form.get());
    grid->setGeometry(0, 0, 400, 300);
    grid->AddColumn("BROJPOSILJKE");
    grid->SetDataSource(f.source.get());
    f.table->Open();
    f.Show();
    QCOMPARE(grid->currentIndex().row(), 0);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 0)).center());
    QCOMPARE(f.table->RecNo(), 3);
    QCOMPARE(f.table->FieldByName("BROJPOSILJKE")->AsString(), QString("RA3"));
    // The other direction: moving in the table moves the grid's selection.
    f.table->First();
    QCOMPARE(grid->currentIndex().row(), 0);
  }

  void aCellEditedInPlaceIsStoredWhenTheSelectionLeavesTheRow() {
    Fixture f({"'RA1', 1, NULL", "'RA2', 2, NULL"});
    auto* grid = new TDBGrid(f.form.get());
    grid->setGeometry(0, 0, 400, 300);
    grid->AddColumn("BROJPOSILJKE");
    grid->AddColumn("PRPOSTA");
    grid->SetDataSource(f.source.get());
    f.table->Open();
    f.Show();
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // The first key opens the cell's editor and replaces the old value. The focus is then in the
    // editor, which is why the second key is sent there; together they give 77.
    QTest::keyClick(grid, '7');
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor != grid);
    QTest::keyClick(editor, '7');
    // Leaving the row is what stores it: the table posts the first row before it moves to the
    // second.
    QTest::keyClick(editor, Qt::Key_Down);
    QCOMPARE(f.table->RecNo(), 2);
    QCOMPARE(Items("BROJPOSILJKE, PRPOSTA"), (QStringList{"RA1|77.0", "RA2|2.0"}));
  }

  void aRefusedCellKeepsTheRowBeingEdited() {
    Fixture f({"'RA1', 1, NULL", "'RA2', 2, NULL"});
    auto* grid = new TDBGrid(f.form.get());
    grid->setGeometry(0, 0, 400, 300);
    grid->AddColumn("PRPOSTA");
    grid->SetDataSource(f.source.get());
    f.table->Open();
    f.Show();
    // "1e" is made of keys a number may contain but is not a number. It is accepted into the row
    // for now and refused only when the row is to be stored.
    grid->model()->setData(grid->model()->index(0, 0), "1e", Qt::EditRole);
    QCOMPARE(f.table->State(), TDataSetState::dsEdit);
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(f.dialogs.Errors(), QStringList{"'1e' is not a valid floating point value for field 'PRPOSTA'"});
    // The refused row holds both the table and the grid in place, still in the edit state, so that
    // the entry can be corrected.
    QCOMPARE(f.table->RecNo(), 1);
    QCOMPARE(grid->currentIndex().row(), 0);
    QCOMPARE(f.table->State(), TDataSetState::dsEdit);
  }

  // The grid knows the length of its result from the start, so its scroll bar covers the whole
  // of it; Ctrl+End and dragging the scroll bar to the bottom show the last rows at once, read
  // backwards from the end, and Ctrl+Home shows the first again. The rows in between are not read.
  void aGridOfAMillionRowsJumpsToItsEnd_data() {
    QTest::addColumn<bool>("byKeys");
    QTest::newRow("Ctrl+End") << true;
    QTest::newRow("scroll bar dragged to the bottom") << false;
  }
  void aGridOfAMillionRowsJumpsToItsEnd() {
    QFETCH(bool, byKeys);
    Fixture f;
    ExecRaw("PISMA.DB", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
                        "INSERT INTO PISMA (BROJPOSILJKE, PRPOSTA) SELECT 'RR' || i, i FROM n");
    auto* grid = new TDBGrid(f.form.get());
    grid->setGeometry(0, 0, 400, 300);
    grid->AddColumn("BROJPOSILJKE");
    grid->SetDataSource(f.source.get());
    f.table->Open();
    f.Show();
    QCOMPARE(grid->model()->rowCount(), 1000000);
    QScrollBar* bar = grid->verticalScrollBar();
    // The scroll bar counts in lines, and its maximum is the number of rows less those that fit in
    // the grid, so it lies close to a million.
    QVERIFY(bar->maximum() > 999000);
    if (byKeys) {
      grid->setFocus();
      // The keys move the current row as well, so the record number shows the jump. The branch for
      // the mouse checks the scroll bar's position instead.
      QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
      QCOMPARE(f.table->RecNo(), 1000000);
      QCOMPARE(f.table->FieldByName("BROJPOSILJKE")->AsString(), QString("RR1000000"));
    } else {
      // QScrollBar keeps its own method for filling this option protected, so it is filled by hand
      // from the bar's public values. The style then tells where the handle is.
      QStyleOptionSlider option;
      option.initFrom(bar);
      option.orientation = Qt::Vertical;
      option.minimum = bar->minimum();
      option.maximum = bar->maximum();
      option.sliderPosition = option.sliderValue = bar->value();
      option.pageStep = bar->pageStep();
      const QPoint handle =
          bar->style()
              ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar)
              .center();
      QTest::mousePress(bar, Qt::LeftButton, {}, handle);
      // Fifty pixels below the bar's end, so that the handle is pushed all the way to the bottom
      // however small it is.
      QTest::mouseMove(bar, QPoint(handle.x(), bar->height() + 50));
      QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(handle.x(), bar->height() + 50));
      QCOMPARE(bar->value(), bar->maximum());
    }
    // Lets the grid handle the scrolling before its visible lines are examined.
    QCoreApplication::processEvents();
    // Two pixels above the lower edge must lie on the last line; rowAt gives -1 where there is no
    // line.
    const int last = grid->rowAt(grid->viewport()->height() - 2);
    QCOMPARE(last, 999999);
    QCOMPARE(grid->model()->index(last, 0).data().toString(), QString("RR1000000"));
    // Reading forward to the end would take a million rows, so a count below 1000 proves that the
    // ones in between were skipped.
    QVERIFY2(f.table->ReadRecordCount() < 1000, "the rows before the end are not read");
    // A click one line above the last, index 999998, must give record 999999: rows read from the
    // end still carry their right numbers.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(last - 1, 0)).center());
    QCOMPARE(f.table->RecNo(), 999999);
    QCOMPARE(f.table->FieldByName("BROJPOSILJKE")->AsString(), QString("RR999999"));
    // The way back: the first rows must be shown again with the numbers they had at the start.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(f.table->RecNo(), 1);
    QCOMPARE(grid->rowAt(0), 0);
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("RR1"));
  }
};

POSTDESK_TEST_MAIN(TestDBControls)
#include "Test_dbcontrols.moc"
