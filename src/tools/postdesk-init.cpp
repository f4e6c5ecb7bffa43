// postdesk-init DIR: creates empty PISMA.DB and VRECE.DB in DIR, both or neither, and finishes a
// run that was interrupted. Never overwrites: when both files exist, or one of them without the
// other, it creates nothing and exits with 1, saying what to delete when the folder was left
// half-made.
#include "store/CreateTables.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: postdesk-init DIR\n");
    return 2;
  }
  const QString error = CreateEmptyStore(QString::fromLocal8Bit(argv[1]));
  if (!error.isEmpty()) {
    std::fprintf(stderr, "postdesk-init: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
