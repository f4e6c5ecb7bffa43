#pragma once

// The desk as the dispatch tests drive it: all thirteen objects created on a fresh working
// folder and the main window shown, with scripted boxes and a fixed today, and the keyboard of
// the clerk.

#include "app/Desk.h"
#include "app/Unit1.h"
#include "support/DeskTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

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

// Lets posted events run: the focus moves of WM_NEXTDLGCTL, window activation.
inline void Settle() {
  for (int i = 0; i < 3; ++i)
    QCoreApplication::processEvents();
}

// What the clerk types goes to whatever has the focus.
inline QWidget* Focused() {
  return QApplication::focusWidget();
}

inline void Type(const QString& text) {
  for (const QChar c : text) {
    QWidget* target = Focused();
    QVERIFY2(target, "nothing has the focus");
    QTest::keyClick(target, c.toLatin1());
  }
  Settle();
}

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = Focused();
  QVERIFY2(target, "nothing has the focus");
  QTest::keyClick(target, key, modifiers);
  Settle();
}

// The clerk brings a window to the front (clicks it, or its menu command shows it).
template <class Form> void Activate(Form* form) {
  form->Show();
  QVERIFY(QTest::qWaitForWindowActive(form));
  Settle();
}

inline QStringList
Items(const QString& columns = "BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, \"VAN VRECE\"") {
  return QueryRaw("PISMA.DB", "SELECT " + columns + " FROM PISMA ORDER BY rowid");
}

// The clerk opens a combo box's list and picks an item from it with the keyboard.
inline void Pick(QComboBox* box, const QString& text) {
  const int index = box->findText(text);
  QVERIFY2(index >= 0, qPrintable("no item " + text));
  box->showPopup();
  QAbstractItemView* list = box->view();
  list->setCurrentIndex(list->model()->index(index, 0));
  QTest::keyClick(list, Qt::Key_Return);
  Settle();
}
