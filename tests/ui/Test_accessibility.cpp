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
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <cmath>

namespace {

std::vector<TForm*> Windows() {
  return {NAVIGATOR, DOSTAVAUNOS, KARTOVANJEUNOS, PISMADOSTAVA, KARTOVANJE, ISPORUKA, VRECE};
}

QString NameOf(QObject* object) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
  return face ? face->text(QAccessible::Name) : QString();
}

// The controls a clerk reaches: shown and taking the focus (the edit inside a combo box is
// the combo box's).
std::vector<QWidget*> Controls(TForm* form) {
  std::vector<QWidget*> controls;
  for (QWidget* w : form->ClientArea()->findChildren<QWidget*>()) {
    if (w->isHidden() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (qobject_cast<QComboBox*>(w->parentWidget())) continue;
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QTableView*>(w))
      controls.push_back(w);
  }
  return controls;
}

// A theme of the given grounds and inks; the selection is dark enough for its white text.
QPalette Theme(const QColor& ground, const QColor& field, const QColor& ink, const QColor& highlight) {
  QPalette theme;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    for (const auto role : {QPalette::Window, QPalette::Button})
      theme.setColor(group, role, ground);
    for (const auto role : {QPalette::Base, QPalette::AlternateBase})
      theme.setColor(group, role, field);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      theme.setColor(group, role, group == QPalette::Disabled ? QColor(128, 128, 128) : ink);
    theme.setColor(group, QPalette::Midlight, ground.lighter(115));
    theme.setColor(group, QPalette::Highlight, highlight);
    theme.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  return theme;
}

// The relative luminance of a colour, as the contrast guidelines for the web define it.
double Luminance(const QColor& colour) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// 1:1 for the same colour up to 21:1 for black on white.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How a text stands out in a region of a window's picture: the ground is the region's commonest
// colour, the ink the pixel that stands out from it most (the core of a glyph's stem, where
// smoothing leaves the text's own colour).
// With `coloured`, only the pixels of a coloured picture (the themes' inks and grounds are grey)
// count as ink.
double InkContrast(const QImage& picture, const QRect& region, bool coloured = false) {
  std::map<QRgb, int> counts;
  const QRect inside = region.intersected(picture.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      ++counts[picture.pixel(x, y)];
  if (counts.empty()) return 0;
  const QColor ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                          return a.second < b.second;
                        })->first;
  double best = coloured ? 0 : 1;
  for (const auto& [rgb, count] : counts)
    if (!coloured || QColor(rgb).hsvSaturationF() > 0.2)
      best = std::max(best, ContrastRatio(QColor(rgb), ground));
  return best;
}

// The regions of a window (in its own coordinates) where a text is drawn, each named for the
// message of a failure: labels, the status bar's panels, edits, buttons, check boxes, the menu
// bar's items, a grid's titles and filled cells. A control that is switched off draws its text
// faint on purpose, and is left out.
std::vector<std::pair<QString, QRect>> TextRegions(TForm* form) {
  std::vector<std::pair<QString, QRect>> regions;
  const auto add = [&](const QString& what, QWidget* w, const QRect& local) {
    regions.emplace_back(form->Caption() + ": " + what, QRect(w->mapTo(form, local.topLeft()), local.size()));
  };
  for (QWidget* w : form->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(form) || !w->isEnabled()) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty())
      add("label " + label->text(), label, label->contentsRect());
    else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !edit->text().isEmpty())
      add("edit " + edit->text(), edit, edit->rect().adjusted(3, 3, -3, -3));
    else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      add("check box " + box->text(), box,
          box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box));
    } else if (auto* button = qobject_cast<QPushButton*>(w))
      add("button " + button->text(), button, button->rect().adjusted(4, 4, -4, -4));
    else if (auto* bar = qobject_cast<QMenuBar*>(w))
      for (QAction* item : bar->actions())
        add("menu " + item->text(), bar, bar->actionGeometry(item).adjusted(1, 1, -1, -1));
    else if (auto* grid = qobject_cast<QTableView*>(w)) {
      QHeaderView* header = grid->horizontalHeader();
      const QAbstractItemModel* model = grid->model();
      for (int c = 0; c < model->columnCount(); ++c) {
        add("title " + model->headerData(c, Qt::Horizontal).toString(), header,
            QRect(header->sectionViewportPosition(c) + 2, 2, header->sectionSize(c) - 4,
                  header->height() - 4));
        for (int r = 0; r < model->rowCount(); ++r)
          if (!model->index(r, c).data().toString().isEmpty())
            add("cell " + model->index(r, c).data().toString(), grid->viewport(),
                grid->visualRect(model->index(r, c))
                    .adjusted(0, 0, -1, -1)
                    .intersected(grid->viewport()->rect()));
      }
    }
  }
  return regions;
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
      std::map<QString, int> uses;
      for (QWidget* control : Controls(form)) {
        const QString name = NameOf(control);
        QVERIFY2(!name.isEmpty(), qPrintable(form->Caption() + ": a " + control->metaObject()->className() +
                                             " without a name"));
        QVERIFY2(++uses[name] == 1, qPrintable(form->Caption() + ": two controls named " + name));
      }
    }
  }

  void controlsCarryTheirNames_data() {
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
  void everyTextAndLineStandsOut_data() {
    QTest::addColumn<QPalette>("theme");
    QTest::newRow("light") << Theme(QColor(240, 240, 240), Qt::white, Qt::black, QColor(0, 84, 166));
    QTest::newRow("dark") << Theme(QColor(53, 53, 53), QColor(35, 35, 35), QColor(220, 220, 220),
                                   QColor(30, 90, 160));
  }
  void everyTextAndLineStandsOut() {
    QFETCH(QPalette, theme);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(theme);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    Desk desk({"INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, REDNIBROJ) "
               "VALUES ('RR000000001RS', '1-VV', '2024-03-15', 24680, 'PETROVIC MARKO', '1')"},
              {"INSERT INTO VRECE VALUES (1, 2, 3, 4, 5)"});
    QStringList faint;
    int measured = 0;
    for (TForm* form : Windows()) {
      form->show();
      // Every edit shows a text, so that its ink is drawn; a data edit's row is not changed.
      for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        if (edit->text().isEmpty()) edit->setText("RR000000002RS");
      Settle();
      const QImage picture = form->grab().toImage();
      for (const auto& [what, region] : TextRegions(form)) {
        const double ratio = InkContrast(picture, region);
        ++measured;
        if (ratio < 4.5) faint << what + QString(" %1:1").arg(ratio, 0, 'f', 2);
      }
      for (const QPushButton* button : form->findChildren<QPushButton*>()) {
        if (button->icon().isNull() || !button->isVisibleTo(form) || !button->isEnabled()) continue;
        const double ratio = InkContrast(
            picture, QRect(button->mapTo(form, QPoint(4, 4)), button->size() - QSize(8, 8)), true);
        ++measured;
        if (ratio < 4.5)
          faint << form->Caption() + ": picture of " + button->text() +
                       QString(" %1:1").arg(ratio, 0, 'f', 2);
      }
      // A shape is no Q_OBJECT: findChildren would take every widget for one.
      for (const QWidget* line : form->findChildren<QWidget*>()) {
        if (!dynamic_cast<const TShape*>(line)) continue;
        const QRect at(line->mapTo(form, QPoint()), line->size());
        // The ground beside the line: below a horizontal one, right of a vertical one.
        const QPoint beside = at.width() > at.height() ? at.bottomLeft() + QPoint(at.width() / 2, 2)
                                                       : at.topRight() + QPoint(2, at.height() / 2);
        const double ratio = ContrastRatio(picture.pixel(at.center()), picture.pixel(beside));
        ++measured;
        if (ratio < 4.5) faint << form->Caption() + QString(": line %1:1").arg(ratio, 0, 'f', 2);
      }
      form->hide();
    }
    QVERIFY(measured > 80);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
  }

  // The counts beside UKUPNO only show a number: a screen reader hears them as read-only text,
  // and is offered no way to change it.
  void theCountsAreReadOnly_data() {
    QTest::addColumn<bool>("dispatch");
    QTest::newRow("dispatch") << true;
    QTest::newRow("intake") << false;
  }
  void theCountsAreReadOnly() {
    QFETCH(bool, dispatch);
    Desk desk;
    (dispatch ? NAVIGATOR->UNOS2 : NAVIGATOR->UNOS1)->trigger();
    TForm* chooser = dispatch ? static_cast<TForm*>(KARTOVANJEUNOS) : static_cast<TForm*>(DOSTAVAUNOS);
    QVERIFY(QTest::qWaitForWindowActive(chooser));
    Pick(dispatch ? KARTOVANJEUNOS->ComboBox1 : DOSTAVAUNOS->ComboBox1, "1-VV");
    TDBEdit* count = dispatch ? KARTOVANJE->DBEdit3 : PISMADOSTAVA->DBEdit3;
    QCOMPARE(count->Text(), QString("0"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(count);
    QVERIFY(face);
    QVERIFY(face->state().readOnly);
    QVERIFY(!face->state().editable);
    QVERIFY(!face->editableTextInterface());
    QCOMPARE(face->text(QAccessible::Name), QString("UKUPNO:"));
    QCOMPARE(face->text(QAccessible::Value), QString("0"));
    QVERIFY(face->textInterface());
    QCOMPARE(face->textInterface()->text(0, face->textInterface()->characterCount()), QString("0"));
  }

  void aComboBoxsEditIsNamedAsTheBox() {
    Desk desk;
    int boxes = 0;
    for (TForm* form : Windows())
      for (QComboBox* box : form->ClientArea()->findChildren<QComboBox*>()) {
        QVERIFY(box->lineEdit());
        QCOMPARE(NameOf(box->lineEdit()), NameOf(box));
        QVERIFY(!NameOf(box).isEmpty());
        ++boxes;
      }
    QCOMPARE(boxes, 3);
  }

  void aGridNamesItsColumnsByTheirTitles() {
    Desk desk;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(VRECE->DBGrid1);
    QVERIFY(grid && grid->tableInterface());
    QStringList titles;
    for (int c = 0; c < grid->tableInterface()->columnCount(); ++c)
      titles << grid->tableInterface()->columnDescription(c);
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
      QVERIFY2(header->sectionSize(c) >= metrics.horizontalAdvance(title) +
                                             2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin),
               qPrintable(title + " is cut"));
    }
  }
};

POSTDESK_TEST_MAIN(TestAccessibility)
#include "Test_accessibility.moc"
