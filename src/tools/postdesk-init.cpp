// postdesk-init [DIR | CONNECTION]: creates the desk's two empty tables, both or neither.
// postdesk-init --grant [--read-only] ROLE [CONNECTION]: gives a role a counter's or a supervisor's rights.
//
// DIR: PISMA.DB and VRECE.DB in that folder, finishing a run that was interrupted. CONNECTION, a
// libpq connection string (postgresql://..., or key words such as "service=postdesk"), or without
// either the server POSTDESK_DATABASE or the settings file names: the tables "PISMA" and "VRECE"
// with their indexes, kept counts and archive, in one transaction, in the schema the connection's
// search path names, made when missing. Never overwrites: when both tables exist (and have their
// archive), or one of them without the other, it creates nothing and exits with 1, saying what to
// delete or drop when the store was left half-made.
#include "ToolStore.h"
#include "options/ProgramOptions.h"
#include "store/CreateTables.h"
#include "store/ServerLink.h"
#include "store/ServerSetup.h"
#include "store/ServerTables.h"
#include "store/StoreSetting.h"

#include <QString>
#include <cstdio>

namespace {

const ProgramUsage usage{
    "postdesk-init",
    "Usage: postdesk-init [DIR | CONNECTION-STRING]\n"
    "       postdesk-init --grant [--read-only] ROLE [CONNECTION-STRING]\n"
    "Creates the desk's empty tables, both or neither: PISMA.DB and VRECE.DB in the\n"
    "existing folder DIR, or the tables PISMA and VRECE with their archive on the\n"
    "PostgreSQL server a libpq connection string names (postgresql://..., service=...),\n"
    "in the schema its search path names, made when missing. Without DIR or\n"
    "CONNECTION-STRING, on the server POSTDESK_DATABASE or the key database of\n"
    "~/.config/postdesk/postdesk.conf names. Never overwrites a table.\n"
    "\n"
    "Options:\n"
    "  --grant ROLE  give the existing role ROLE a counter's rights on the tables (read\n"
    "                and write them, close the day) instead, and the schema as its\n"
    "                search path\n"
    "  --read-only   with --grant: a supervisor's rights instead (read everything,\n"
    "                write nothing)\n"
    "  -h, --help    print this usage and exit\n"
    "  --version     print the version and exit\n",
    {"grant", "read-only"},
    0,
    2};

int Fail(const QString& error) {
  std::fprintf(stderr, "postdesk-init: %s\n", error.toLocal8Bit().constData());
  return 1;
}

int Usage(const char* what) {
  return RefuseUsage(usage, what);
}

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  const bool grant = options.flags.contains("grant");
  if (options.flags.contains("read-only") && !grant) return Usage("--read-only goes with --grant ROLE.");
  if (grant && options.arguments.isEmpty()) return Usage("--grant needs the ROLE.");
  if (!grant && options.arguments.size() > 1) return Usage("Too many arguments.");
  QStringList arguments = options.arguments;
  const QString role = grant ? arguments.takeFirst() : QString();
  const QString store = StoreArgument("postdesk-init", arguments);
  if (store.isEmpty())
    return Fail(QStringLiteral("no store given, and neither POSTDESK_DATABASE nor postdesk.conf names a "
                               "server"));
  switch (KindNamed(store)) {
  case StoreKind::Folder: {
    if (grant) return Fail(QStringLiteral("--grant works on a server; %1 is a folder").arg(store));
    const QString error = CreateEmptyStore(store);
    return error.isEmpty() ? 0 : Fail(error);
  }
  case StoreKind::Server:
    break;
  }
  ServerLink link(store);
  if (!link.Connected())
    return Fail(QStringLiteral("cannot connect to %1: %2").arg(link.Name(), link.Error()));
  const QString error =
      grant ? GrantServerRights(link, role, options.flags.contains("read-only")) : CreateServerTables(link);
  return error.isEmpty() ? 0 : Fail(error);
}
