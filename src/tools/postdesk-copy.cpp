// postdesk-copy FROM TO: copies both tables of the store FROM into the store TO, each a folder or
// a libpq connection string, all or nothing. A target holding rows, and a source that cannot be
// read whole, are refused with nothing written. Exit codes: 0 copied, 1 refused or failed (the
// reason on standard error, one line), 2 usage.
#include "store/StoreCopy.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: postdesk-copy FROM TO (each a folder or a connection string)\n");
    return 2;
  }
  const QString error = CopyStore(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
  if (!error.isEmpty()) {
    std::fprintf(stderr, "postdesk-copy: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
