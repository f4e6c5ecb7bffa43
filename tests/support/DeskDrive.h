#pragma once

// The desk as the window tests drive it: all thirteen objects created on a fresh working folder
// and the main window shown, with scripted boxes and a fixed today, and the keyboard and mouse
// of the clerk.

#include "app/Desk.h"
#include "app/Unit1.h"
#include "platform/ui/Design.h"
#include "support/DeskTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <qpa/qwindowsysteminterface.h>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <map>

// 15 March 2024; in the C locale the desk writes it "15.03.2024".
inline QDate Today() {
  return QDate(2024, 3, 15);
}

struct Desk {
  DeskFolder folder;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(Today(), QTime(9, 30))};

  // `fixture`: SQL run on PISMA.DB and VRECE.DB before the desk is created.
  explicit Desk(const QStringList& pisma = {}, const QStringList& vrece = {}) {
    for (const QString& sql : pisma)
      ExecRaw("PISMA.DB", sql);
    for (const QString& sql : vrece)
      ExecRaw("VRECE.DB", sql);
    CreateDesk(*Application);
    NAVIGATOR->Show();
    QVERIFY(QTest::qWaitForWindowActive(NAVIGATOR));
  }
  ~Desk() {
    Application->DestroyForms();
    QCoreApplication::processEvents();
  }
};

// A rectangle of a form's description, in screen pixels.
inline QRect Scaled(const QRect& design) {
  return QRect(Scaled(design.x()), Scaled(design.y()), Scaled(design.width()), Scaled(design.height()));
}

// Lets posted events run: the focus moves of WM_NEXTDLGCTL, window activation.
inline void Settle() {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

// What the clerk types goes to whatever has the focus.
inline QWidget* Focused() {
  return QApplication::focusWidget();
}

// Keys go to the window, as the window system delivers them, which passes each to the control
// focused at that moment; the keys of one text follow each other with no pause between them.
inline void Type(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = Focused();
    QVERIFY2(target, "nothing has the focus");
    QTest::keyClick(target->window()->windowHandle(), c.toLatin1());
  }
  Settle();
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = Focused();
  QVERIFY2(target, "nothing has the focus");
  QTest::keyClick(target->window()->windowHandle(), key, modifiers);
  Settle();
}

// The controls the clerk meets pressing Tab `steps` times from the focused one, by their names
// ("?" for a control without one).
inline QStringList TabWalk(const std::map<QWidget*, QString>& names, int steps) {
  QStringList met;
  for (int i = 0; i < steps; ++i) {
    met << (names.count(Focused()) ? names.at(Focused()) : QString("?"));
    Press(Qt::Key_Tab);
  }
  return met;
}

// The clerk clicks a control near its left edge, where a check box has its box; what the click
// posted runs before the next step.
inline void Click(QWidget* control) {
  QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
  Settle();
}

// The clerk clicks a cell of a grid.
inline void ClickCell(QTableView* grid, int row, int column) {
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                    grid->visualRect(grid->model()->index(row, column)).center());
}

// The clerk brings a window to the front (clicks it, or its menu command shows it).
template <class Form> void Activate(Form* form) {
  form->Show();
  QVERIFY(QTest::qWaitForWindowActive(form));
  Settle();
}

// The clerk runs the end of day from the main window and confirms it.
inline void EndOfDay(Desk& desk) {
  Activate(NAVIGATOR);
  desk.dialogs.Answer(TModalResult::mrYes);
  NAVIGATOR->KRAJDANA1->trigger();
  Settle();
}

// A scanner's burst into a busy window: every key of the text ('\r' is Enter) waits in the
// window system's queue before the first is handled, then all are let through at once.
inline void Burst(const QString& text) {
  QWidget* target = Focused();
  QVERIFY2(target, "nothing has the focus");
  QWindow* window = target->window()->windowHandle();
  for (const QChar c : text) {
    const int key = c == u'\r' ? int(Qt::Key_Return) : int(c.toUpper().unicode());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
      QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
          window, type, key, Qt::NoModifier, QString(c));
  }
  Settle();
}

// The rows a grid shows, each the texts of the given columns (of every column when none are
// given) joined by '|'.
inline QStringList GridRows(const QTableView* grid, const QList<int>& columns = {}) {
  const QAbstractItemModel* model = grid->model();
  QStringList rows;
  for (int r = 0; r < model->rowCount(); ++r) {
    QStringList cells;
    if (columns.isEmpty())
      for (int c = 0; c < model->columnCount(); ++c)
        cells << model->index(r, c).data().toString();
    for (const int c : columns)
      cells << model->index(r, c).data().toString();
    rows << cells.join('|');
  }
  return rows;
}

// A grid's column titles, and each column's width: its design width (design pixels, -1 for the
// default of 64), widened no further than its title needs to show whole.
inline void CompareColumns(QTableView* grid, const QStringList& titles, const QList<int>& designWidths) {
  QHeaderView* header = grid->horizontalHeader();
  const QFontMetrics metrics(header->font());
  const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  QStringList shown;
  for (int c = 0; c < grid->model()->columnCount(); ++c)
    shown << grid->model()->headerData(c, Qt::Horizontal).toString();
  QCOMPARE(shown, titles);
  for (int c = 0; c < int(designWidths.size()); ++c) {
    const int design = Scaled(designWidths[c] < 0 ? 64 : designWidths[c]);
    const int wanted = std::max(design, metrics.horizontalAdvance(titles[c]) + margins);
    QVERIFY2(header->sectionSize(c) == wanted, qPrintable(titles[c]));
  }
}

// The clerk opens a combo box's list and picks an item from it with the keyboard.
inline void Pick(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable("no item " + text));
  box->showPopup();
  QAbstractItemView* list = box->view();
  list->setCurrentIndex(list->model()->index(index, 0));
  QTest::keyClick(list, Qt::Key_Return);
  // A window manager gives the activation back to the window when its popup closes; the
  // offscreen platform leaves it with the hidden popup.
  Settle();
  if (!QApplication::activeWindow() || QApplication::activeWindow() == list->window()) {
    box->window()->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), box->window());
  }
  Settle();
}
