#pragma once

// What the tests on a real display server share: the display, started before the application
// object connects to it, and the clerk's input through it.

#include "display/DisplayServer.h"
#include "display/XTestInput.h"
#include "platform/ui/TApplication.h"

#include <QTest>

#define POSTDESK_DISPLAY_TEST_MAIN(TestClass)                                                                \
  int main(int argc, char** argv) {                                                                          \
    DisplayServer display;                                                                                   \
    TApplication application(argc, argv);                                                                    \
    TestClass test;                                                                                          \
    return QTest::qExec(&test, argc, argv);                                                                  \
  }
