// postdesk-init DIR: creates empty PISMA.DB and VRECE.DB in DIR. Never overwrites: when either
// file exists, creates neither and exits with 1.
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
