/*
 * Checks what a screen reader is told about the desk's windows and whether their texts and lines
 * can be seen. Names, roles and states are read through Qt's accessibility interfaces, the same
 * way assistive software reads them, while contrast is measured on pictures of the windows. Each
 * test makes a Desk first and uses the global window pointers only while it lives. Several tests
 * walk through the list of windows and the controls found in them, so a new control in a listed
 * window is covered without a new row, while the expected names are kept in a table of their own.
 */
#include "support/Contrast.h"
#include "support/DeskDrive.h"

#include "app/Unit1.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QTableView>

namespace {

// The list is built from the global pointers at each call, so call it after the Desk is made. A
// window missing here escapes all the tests that loop over the list.
std::vector<TForm*> Windows() {
  return {NAVIGATOR, DOSTAVAUNOS, KARTOVANJEUNOS, PISMADOSTAVA, KARTOVANJE, ISPORUKA, VRECE};
}

QString NameOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  // An object without an accessibility interface gives an empty name, so the callers report it as
  // unnamed instead of reading through a null pointer.
  return face ? face->text(QAccessible::Name) : QString();
}

// The controls a clerk reaches: shown and taking the focus (the edit inside a combo box is
// the combo box's).
std::vector<QWidget*> Controls(TForm* form) {
  std::vector<QWidget*> controls;
  // The search goes through all levels, so controls inside panels and other containers are found
  // too.
  for (QWidget* w : form->ClientArea()->findChildren<QWidget*>()) {
    // isHidden() tells whether the control itself was hidden, not whether it is on screen, so this
    // also works for windows not shown yet. The focus test drops controls that take the focus by
    // mouse alone.
    if (w->isHidden() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    // Other widgets that take the focus, such as plain containers, are passed over: the clerk
    // neither types into them nor presses them.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QTableView*>(w))
      controls.push_back(w);
  }
  return controls;
}

} // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

private slots:
  void everyWindowIsAWindowNamedByItsCaption() {
    Desk desk;
    for (TForm* form : Windows()) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form);
      QVERIFY(face);
      QCOMPARE(face->role(), QAccessible::Window);
      QCOMPARE(face->text(QAccessible::Name), form->Caption());
    }
  }

  // A name of its own: an edit named as the button beside it leaves the clerk guessing which
  // one has the focus.
  void everyControlAClerkReachesHasANameOfItsOwn() {
    Desk desk;
    for (TForm* form : Windows()) {
      // Counted anew for each window: "UKUPNO:" may name a count in both KARTOVANJE and
      // PISMADOSTAVA, but not two controls of one window.
      std::map<QString, int> uses;
      for (QWidget* control : Controls(form)) {
        const QString name = NameOf(control);
        QVERIFY2(!name.isEmpty(), qPrintable(form->Caption() + ": a " + control->metaObject()->className() +
                                             " without a name"));
        // A name not seen before starts at 0 and becomes 1 here; its second use gives 2 and fails.
        QVERIFY2(++uses[name] == 1, qPrintable(form->Caption() + ": two controls named " + name));
      }
    }
  }

  void controlsCarryTheirNames_data() {
    // The control is written as window and member, and the test looks it up under exactly this
    // text in its map.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // clang-format off
    QTest::newRow("dispatch date")   << "KARTOVANJEUNOS.Edit1"     << "DATUM:";
    QTest::newRow("dispatch kind")   << "KARTOVANJEUNOS.ComboBox1" << "VRSTA:";
    QTest::newRow("delivery date")   << "DOSTAVAUNOS.Edit1"        << "DATUM:";
    QTest::newRow("delivery kind")   << "DOSTAVAUNOS.ComboBox1"    << "VRSTA:";
    QTest::newRow("number")          << "KARTOVANJE.DBEdit4"       << "BROJ POSILJKE:";
    QTest::newRow("count")           << "KARTOVANJE.DBEdit3"       << "UKUPNO:";
    QTest::newRow("sub-kind")        << "PISMADOSTAVA.DBComboBox1" << "VRSTA R UPS";
    QTest::newRow("recipient")       << "PISMADOSTAVA.DBEdit6"     << "PRIMALAC";
    QTest::newRow("ordinal number")  << "PISMADOSTAVA.DBEdit10"    << "REDNIBROJ";
    QTest::newRow("incoming count")  << "PISMADOSTAVA.DBEdit3"     << "UKUPNO:";
    QTest::newRow("UNOS R UPS")      << "PISMADOSTAVA.BitBtn4"     << "UNOS R UPS";
    QTest::newRow("bag count")       << "VRECE.DBEdit1"            << "\"V\" ZAKLJUCAK:";
    QTest::newRow("number to find")  << "ISPORUKA.Edit1"           << "BROJ POSILJKE";
    QTest::newRow("recipient to find") << "ISPORUKA.Edit2"         << "PRIMALAC";
    QTest::newRow("dispatch list")   << "KARTOVANJE.DBGrid1"       << "PISMA ZA KARTOVANJE";
    QTest::newRow("intake list")     << "PISMADOSTAVA.DBGrid1"     << "PISMA SA DOSTAVE";
    QTest::newRow("counter list")    << "ISPORUKA.DBGrid1"         << "PISMA ZA ISPORUKU";
    QTest::newRow("bag counts list") << "VRECE.DBGrid1"            << "BROJ VRECA";
    // clang-format on
  }
  void controlsCarryTheirNames() {
    QFETCH(QString, control);
    Desk desk;
    // Built after the Desk, because each entry reads a member through a window pointer. A row of
    // the table whose control has no entry here makes at() throw.
    const std::map<QString, QWidget*> controls{{"KARTOVANJEUNOS.Edit1", KARTOVANJEUNOS->Edit1},
                                               {"KARTOVANJEUNOS.ComboBox1", KARTOVANJEUNOS->ComboBox1},
                                               {"DOSTAVAUNOS.Edit1", DOSTAVAUNOS->Edit1},
                                               {"DOSTAVAUNOS.ComboBox1", DOSTAVAUNOS->ComboBox1},
                                               {"KARTOVANJE.DBEdit4", KARTOVANJE->DBEdit4},
                                               {"KARTOVANJE.DBEdit3", KARTOVANJE->DBEdit3},
                                               {"PISMADOSTAVA.DBComboBox1", PISMADOSTAVA->DBComboBox1},
                                               {"PISMADOSTAVA.DBEdit6", PISMADOSTAVA->DBEdit6},
                                               {"PISMADOSTAVA.DBEdit10", PISMADOSTAVA->DBEdit10},
                                               {"PISMADOSTAVA.DBEdit3", PISMADOSTAVA->DBEdit3},
                                               {"PISMADOSTAVA.BitBtn4", PISMADOSTAVA->BitBtn4},
                                               {"VRECE.DBEdit1", VRECE->DBEdit1},
                                               {"ISPORUKA.Edit1", ISPORUKA->Edit1},
                                               {"ISPORUKA.Edit2", ISPORUKA->Edit2},
                                               {"KARTOVANJE.DBGrid1", KARTOVANJE->DBGrid1},
                                               {"PISMADOSTAVA.DBGrid1", PISMADOSTAVA->DBGrid1},
                                               {"ISPORUKA.DBGrid1", ISPORUKA->DBGrid1},
                                               {"VRECE.DBGrid1", VRECE->DBGrid1}};
    QTEST(NameOf(controls.at(control)), "name");
  }

  // Under a light and a dark theme every text of the desk's windows, every line and every
  // button's picture stands out from the ground it is drawn on by at least 4.5:1, measured from
  // the window's pixels: the fixed colours (the counter's silver search boxes, the intake
  // window's ground, the marks' green and red) take a shade that suits the ground, the rest
  // follows the theme.
  void everyTextAndLineStandsOut_data() { AddThemeRows(); }
  void everyTextAndLineStandsOut() {
    QFETCH(QPalette, theme);
    // The palette belongs to the whole application. The guard puts the old one back even when a
    // check fails and returns early, and as it is declared before the Desk, it does so after the
    // windows are gone.
    const QPalette before = QApplication::palette();
    // Set before the Desk is made, so that the windows are built under the theme as well as drawn
    // in it.
    QApplication::setPalette(theme);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    Desk desk(contrastItems, contrastBagCounts);
    QStringList faint;
    int measured = 0;
    for (TForm* form : Windows()) {
      form->show();
      // Every edit shows a text, so that its ink is drawn; a data edit's row is not changed.
      for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        if (edit->text().isEmpty()) edit->setText("RR000000002RS");
      Settle();
      faint << FaintParts(form, form->grab().toImage(), measured);
      form->hide();
    }
    // An empty list of faint parts proves nothing if nothing was measured, so the count over all
    // the windows must be well above zero.
    QVERIFY(measured > 80);
    // Judged after the last window, so one failing run lists every faint part found under this
    // theme.
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
  }

  // The counts beside UKUPNO only show a number: a screen reader hears them as read-only text,
  // and is offered no way to change it.
  void theCountsAreReadOnly_data() {
    // The flag selects the menu command, the window that asks for the kind, and the window whose
    // count is examined.
    QTest::addColumn<bool>("dispatch");
    QTest::newRow("dispatch") << true;
    QTest::newRow("intake") << false;
  }
  void theCountsAreReadOnly() {
    QFETCH(bool, dispatch);
    Desk desk;
    (dispatch ? NAVIGATOR->UNOS2 : NAVIGATOR->UNOS1)->trigger();
    // The two windows have different types, and the conditional operator needs a common one.
    TForm* chooser = dispatch ? static_cast<TForm*>(KARTOVANJEUNOS) : static_cast<TForm*>(DOSTAVAUNOS);
    QVERIFY(QTest::qWaitForWindowActive(chooser));
    // The choice of a kind leads on to the window with the count. No items were given to the Desk,
    // so the count is 0.
    Pick(dispatch ? KARTOVANJEUNOS->ComboBox1 : DOSTAVAUNOS->ComboBox1, "1-VV");
    TDBEdit* count = dispatch ? KARTOVANJE->DBEdit3 : PISMADOSTAVA->DBEdit3;
    QCOMPARE(count->Text(), QString("0"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(count);
    QVERIFY(face);
    // Three separate signs must agree: the read-only state is set, the editable state is clear,
    // and no interface for changing the text is offered.
    QVERIFY(face->state().readOnly);
    QVERIFY(!face->state().editable);
    QVERIFY(!face->editableTextInterface());
    QCOMPARE(face->text(QAccessible::Name), QString("UKUPNO:"));
    QCOMPARE(face->text(QAccessible::Value), QString("0"));
    // Read-only must not mean unreadable: the text can still be fetched by character positions,
    // here from 0 to its full length.
    QVERIFY(face->textInterface());
    QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()), QString("0"));
  }

  void aComboBoxsEditIsNamedAsTheBox() {
    Desk desk;
    int boxes = 0;
    for (TForm* form : Windows())
      for (QComboBox* box : form->ClientArea()->findChildren<QComboBox*>()) {
        // A combo box has an edit inside it only when it is editable; otherwise this pointer is
        // null.
        QVERIFY(box->lineEdit());
        QCOMPARE(NameOf(box->lineEdit()), NameOf(box));
        // Two empty names would be equal as well, so the comparison above is not enough alone.
        QVERIFY(!NameOf(box).isEmpty());
        ++boxes;
      }
    // One box in each of the two windows that ask for a kind and one in PISMADOSTAVA. The count
    // also keeps the test from passing when the loops find nothing.
    QCOMPARE(boxes, 3);
  }

  void aGridNamesItsColumnsByTheirTitles() {
    Desk desk;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(VRECE->DBGrid1);
    QVERIFY(grid && grid->tableInterface());
    QStringList titles;
    // Reads each title through the table interface, as a screen reader does, not from the grid's
    // model.
    for (int c = 0; c < grid->tableInterface()->columnCount(); ++c)
      titles << grid->tableInterface()->columnDescription(c);
    // The second and third titles differ only in the case of one letter, which the comparison
    // keeps apart.
    QCOMPARE(titles, (QStringList{"\"V\" ZAKLJUCAK", "\"Z\" ZAKLJUCAK", "\"z\" ZAKLJUCAK", "PE PAKETI",
                                  "\"PE\" ZAKLJUCAK"}));
  }

  void theBagCountsGridShowsEveryTitleWhole() {
    Desk desk;
    const QHeaderView* header = VRECE->DBGrid1->horizontalHeader();
    const QFontMetrics metrics(header->font());
    const QAbstractItemModel* model = VRECE->DBGrid1->model();
    for (int c = 0; c < model->columnCount(); ++c) {
      const QString title = model->headerData(c, Qt::Horizontal).toString();
      // The style leaves a margin on both sides of the title. With a title 100 pixels wide and a
      // margin of 4, the column must be at least 108 wide.
      QVERIFY2(header->sectionSize(c) >= metrics.horizontalAdvance(title) +
                                             2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin),
               qPrintable(title + " is cut"));
    }
  }
};

POSTDESK_TEST_MAIN(TestAccessibility)
#include "Test_accessibility.moc"
