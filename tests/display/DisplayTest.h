#pragma once

// What the tests on a real display server share: the display, started before the application
// object connects to it, and the clerk's input through it.

#include "display/DisplayServer.h"
#include "display/XTestInput.h"
#include "platform/ui/TApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

// The text of the box on screen, if one is.
inline QString BoxShown() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  return box && box->isVisible() ? box->text() : QString();
}

// The middle of a control, in screen pixels, where the clerk clicks it.
inline QPoint Centre(const QWidget* control) {
  return control->mapToGlobal(control->rect().center());
}

#define POSTDESK_DISPLAY_TEST_MAIN(TestClass)                                                                \
  int main(int argc, char** argv) {                                                                          \
    DisplayServer display;                                                                                   \
    TApplication application(argc, argv);                                                                    \
    TestClass test;                                                                                          \
    return QTest::qExec(&test, argc, argv);                                                                  \
  }
