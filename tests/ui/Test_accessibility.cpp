/*
 * Checks what the program's windows present to a screen reader and to somebody working under a
 * dark theme: names and roles read through Qt's accessibility interfaces, palette colours read
 * from the widgets, and column widths of one grid. Each test makes a Desk before it touches the
 * window globals, and most then loop over Windows() and search each form's client area for
 * widgets. The helpers in the unnamed namespace choose those widgets, read their names and measure
 * their colours, so a change in a helper shifts what several tests cover.
 */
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

// The globals are read at the moment of the call, so this must be called after the Desk has been
// made. The tests that loop over windows cover only those listed here.
std::vector<TForm*> Windows() {
  return {NAVIGATOR, DOSTAVAUNOS, KARTOVANJEUNOS, PISMADOSTAVA, KARTOVANJE, ISPORUKA, VRECE};
}

// An object with no accessible interface and one with an empty name both give an empty string, so
// a check for a non-empty name fails for either.
QString NameOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name) : QString();
}

// The controls a clerk reaches: shown and taking the focus (the edit inside a combo box is
// the combo box's).
std::vector<QWidget*> Controls(TForm* form) {
  std::vector<QWidget*> controls;
  for (QWidget* w : form->ClientArea()->findChildren<QWidget*>()) {
    // isHidden() is false for a child that merely waits for its window to be shown, so controls of
    // unshown windows are found; isVisible() would drop them all. The focus mask also lets
    // StrongFocus and WheelFocus through, since both contain the tab bit, but not ClickFocus.
    if (w->isHidden() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QTableView*>(w))
      controls.push_back(w);
  }
  return controls;
}

// A dark theme: light text on dark grounds.
QPalette DarkPalette() {
  // The two-argument setColor() sets a role for the active, inactive and disabled groups together,
  // so disabled text turns light as well.
  QPalette dark;
  const QColor ground(53, 53, 53), text(220, 220, 220);
  for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
    dark.setColor(role, ground);
  dark.setColor(QPalette::Midlight, QColor(70, 70, 70));
  for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    dark.setColor(role, text);
  return dark;
}

// How far apart two colours are in lightness, 0 to 1.
double Contrast(const QColor& a, const QColor& b) {
  // This is the difference in HSL lightness, not a luminance ratio: the dark palette's text (220
  // of 255, about 0.86) on its ground (53 of 255, about 0.21) gives about 0.65, while pure red on
  // pure blue gives 0, both having lightness 0.5.
  return std::abs(a.lightnessF() - b.lightnessF());
}

} // namespace

// QTest runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row, with a new Desk each time.
class TestAccessibility : public QObject {
  Q_OBJECT

private slots:
  void everyWindowIsAWindowNamedByItsCaption() {
    Desk desk;
    for (TForm* form : Windows()) {
      QAccessibleInterface* face = QAccessible::queryAccessibleInterface(form);
      // A failed QVERIFY returns from the test, so the null pointer is not used below.
      QVERIFY(face);
      QCOMPARE(face->role(), QAccessible::Window);
      QCOMPARE(face->text(QAccessible::Name), form->Caption());
    }
  }

  void everyControlAClerkReachesHasAName() {
    Desk desk;
    for (TForm* form : Windows())
      for (QWidget* control : Controls(form))
        QVERIFY2(
            !NameOf(control).isEmpty(),
            qPrintable(form->Caption() + ": a " + control->metaObject()->className() + " without a name"));
  }

  // Controls are given as text because this slot runs before the test has made its Desk; the test
  // turns the text into a widget afterwards.
  void editsCarryTheirLabelsAndButtonsTheirCaptions_data() {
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
    // clang-format on
  }
  void editsCarryTheirLabelsAndButtonsTheirCaptions() {
    QFETCH(QString, control);
    Desk desk;
    // Built after the Desk, when the window pointers can be followed. A row added to the table
    // above needs its entry here too, as at() throws for an unknown key.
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
                                               {"VRECE.DBEdit1", VRECE->DBEdit1}};
    QTEST(NameOf(controls.at(control)), "name");
  }

  // Under a dark theme every text stands out from the ground it is drawn on: the edits' text on
  // their (some of them fixed) field colour, the labels' text on their window's colour.
  void everyTextIsReadableUnderADarkTheme() {
    // The guard is declared before the Desk, so it runs after the Desk is destroyed and also when
    // a check returns early; later tests get the old palette back. The dark palette has to be in
    // place before the Desk is made.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(DarkPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    Desk desk;
    for (TForm* form : Windows()) {
      form->show();
      for (QWidget* w : form->ClientArea()->findChildren<QWidget*>()) {
        if (w->isHidden()) continue;
        QString what = form->Caption() + ": " + w->metaObject()->className() + " " + NameOf(w);
        // Unlike Controls(), this loop does not skip the edit inside a combo box, so that text is
        // checked too.
        if (qobject_cast<QLineEdit*>(w))
          QVERIFY2(Contrast(w->palette().color(QPalette::Text), w->palette().color(QPalette::Base)) >= 0.4,
                   qPrintable(what));
        if (qobject_cast<QLabel*>(w)) {
          // A label paints no ground of its own here, so its text is measured against the nearest
          // ancestor that fills its background. A label on a filled panel is compared with the
          // panel's colour; with no such ancestor the form's own window colour stands.
          QColor ground = form->palette().color(QPalette::Window);
          for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (p->autoFillBackground()) {
              ground = p->palette().color(QPalette::Window);
              break;
            }
          QVERIFY2(Contrast(w->palette().color(QPalette::WindowText), ground) >= 0.4, qPrintable(what));
        }
      }
      form->hide();
    }
  }

  void aComboBoxsEditIsNamedAsTheBox() {
    Desk desk;
    int boxes = 0;
    for (TForm* form : Windows())
      for (QComboBox* box : form->ClientArea()->findChildren<QComboBox*>()) {
        // A combo box has a line edit only while it is editable, so this also requires each box to
        // be editable.
        QVERIFY(box->lineEdit());
        QCOMPARE(NameOf(box->lineEdit()), NameOf(box));
        // Without this, two empty names would pass as equal.
        QVERIFY(!NameOf(box).isEmpty());
        ++boxes;
      }
    // Guards against the loop passing because it found nothing. The count spans all the windows,
    // so adding or removing a combo box in one of them changes it.
    QCOMPARE(boxes, 3);
  }

  void aGridNamesItsColumnsByTheirTitles() {
    Desk desk;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(VRECE->DBGrid1);
    QVERIFY(grid && grid->tableInterface());
    QStringList titles;
    for (int c = 0; c < grid->tableInterface()->columnCount(); ++c)
      titles << grid->tableInterface()->columnDescription(c);
    // The comparison is case-sensitive and ordered: the titles with "Z" and "z" belong to two
    // different columns.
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
      // A title needs its width in the header's own font plus the style's margin on both sides:
      // one 90 pixels wide with a margin of 4 needs a section of at least 98.
      QVERIFY2(header->sectionSize(c) >= metrics.horizontalAdvance(title) +
                                             2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin),
               qPrintable(title + " is cut"));
    }
  }
};

POSTDESK_TEST_MAIN(TestAccessibility)
#include "Test_accessibility.moc"
