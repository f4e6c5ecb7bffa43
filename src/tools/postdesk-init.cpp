// postdesk-init DIR | CONNECTION: creates the desk's two empty tables, both or neither.
//
// DIR: PISMA.DB and VRECE.DB in that folder, finishing a run that was interrupted. CONNECTION, a
// libpq connection string (postgresql://..., or key words such as "service=postdesk"): the tables
// "PISMA" and "VRECE" with their indexes and kept counts, in one transaction, in the schema the
// connection's search path names. Never overwrites: when both tables exist, or one of them
// without the other, it creates nothing and exits with 1, saying what to delete or drop when the
// store was left half-made.
#include "options/ProgramOptions.h"
#include "store/CreateTables.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"

#include <QString>
#include <cstdio>

namespace {

const ProgramUsage usage{"postdesk-init",
                         "Usage: postdesk-init DIR | CONNECTION-STRING\n"
                         "Creates the desk's empty tables, both or neither: PISMA.DB and VRECE.DB in the\n"
                         "existing folder DIR, or the tables PISMA and VRECE on the PostgreSQL server a\n"
                         "libpq connection string names (postgresql://..., service=...). Never\n"
                         "overwrites a table.\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help  print this usage and exit\n"
                         "  --version   print the version and exit\n",
                         {},
                         1,
                         1};

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  const QString store = options.arguments[0];
  QString error;
  if (NamesServer(store)) {
    ServerLink link(store);
    error = link.Connected() ? CreateServerTables(link)
                             : QStringLiteral("cannot connect to %1: %2").arg(link.Name(), link.Error());
  } else {
    error = CreateEmptyStore(store);
  }
  if (!error.isEmpty()) {
    std::fprintf(stderr, "postdesk-init: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
