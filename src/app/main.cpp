#include "Desk.h"
#include "FirstPaint.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  if (const int failed = StartDesk(application)) return failed;
  ExitAfterFirstPaintWhenAsked(application.MainForm());
  return QApplication::exec();
}
