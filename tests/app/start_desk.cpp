// The desk's start-up in a process of its own, for tests that start several desks at once: it
// says "ready" once loaded, starts the desk on its working folder when it reads a line, prints
// what the error box would show, and ends with the start's exit code.
#include "app/Desk.h"
#include "support/DeskTest.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  ScriptedDialogs dialogs;
  std::cout << "ready" << std::endl;
  std::string go;
  std::getline(std::cin, go);
  const int code = StartDesk(application);
  for (const QString& error : dialogs.Errors())
    std::fprintf(stderr, "%s\n", qPrintable(error));
  application.DestroyForms();
  return code;
}
