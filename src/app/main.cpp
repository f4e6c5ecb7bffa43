#include "Desk.h"
#include "platform/ui/TApplication.h"

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  if (const int failed = StartDesk(application)) return failed;
  return QApplication::exec();
}
