// registering_desk PREFIX: a desk that registers outgoing items PREFIX1, PREFIX2, ... one after
// another through one table object, as the dispatch window does, on the server POSTDESK_DATABASE
// names, until its standard input ends. Each post prints one line: "stored NUMBER" once its
// commit was confirmed, or "failed NUMBER: MESSAGE"; a failed item keeps its texts and is posted
// again, as a clerk does after the box.
#include "platform/db/EDatabaseError.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TTable.h"
#include "store/Layout.h"

#include <QCoreApplication>
#include <cstdio>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

bool InputEnded() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) <= 0) return false;
  char byte;
  return read(STDIN_FILENO, &byte, 1) <= 0;
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: registering_desk PREFIX\n");
    return 2;
  }
  const QString prefix = QString::fromLocal8Bit(argv[1]);
  TTable items("Table1");
  try {
    items.SetTableName("PISMA.DB");
    items.SetFieldDefs(FieldDefsOf(PismaLayout()));
    items.Open();
  } catch (const EDatabaseError& error) {
    std::fprintf(stderr, "registering_desk: %s\n", qPrintable(error.Message()));
    return 1;
  }
  for (int item = 1; !InputEnded(); ++item) {
    const QString number = prefix + QString::number(item);
    items.Insert();
    items.FieldByName("BROJPOSILJKE")->SetAsString(number);
    items.FieldByName("VRSTA")->SetAsString("2-CC");
    items.FieldByName("PRPOSTA")->SetAsString("24680");
    for (bool stored = false; !stored;) {
      try {
        items.Post();
        stored = true;
        std::printf("stored %s\n", qPrintable(number));
      } catch (const EDatabaseError& error) {
        std::printf("failed %s: %s\n", qPrintable(number), qPrintable(error.Message()));
        // While no server takes the desk, every attempt fails at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      std::fflush(stdout);
    }
  }
  return 0;
}
