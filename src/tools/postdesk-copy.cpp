// postdesk-copy FROM TO: copies both tables of the store FROM into the store TO, each a folder or
// a libpq connection string, all or nothing. A target holding rows, and a source that cannot be
// read whole, are refused with nothing written. Given TO alone, FROM is the server POSTDESK_DATABASE
// or the settings file names. --days and --restore-day list and bring back the copies of the day a
// server's end of day keeps in its archive tables. Exit codes: 0 done, 1 refused or failed (the
// reason on standard error, one line), 2 usage.
#include "ToolStore.h"
#include "options/ProgramOptions.h"
#include "store/ServerArchive.h"
#include "store/ServerLink.h"
#include "store/StoreCopy.h"
#include "store/StoreSetting.h"

#include <QString>
#include <cstdio>

namespace {

const ProgramUsage usage{"postdesk-copy",
                         "Usage: postdesk-copy [FROM] TO\n"
                         "       postdesk-copy --days [SERVER]\n"
                         "       postdesk-copy --restore-day CLOSED [SERVER]\n"
                         "Copies both tables of the store FROM into the store TO, each a folder or a\n"
                         "libpq connection string, all or nothing: consistently even while a desk works\n"
                         "on FROM. A target that holds rows is refused. Without FROM, and without SERVER,\n"
                         "the server POSTDESK_DATABASE or the key database of\n"
                         "~/.config/postdesk/postdesk.conf names.\n"
                         "\n"
                         "Options:\n"
                         "  --days         list the days whose copies the server's archive keeps: when each\n"
                         "                 was closed, and how many items and bag counts it held\n"
                         "  --restore-day  put back, in one transaction, the items and bag counts of the\n"
                         "                 day closed at CLOSED (as --days shows it) that the tables no\n"
                         "                 longer hold, each in its place in registration order\n"
                         "  -h, --help     print this usage and exit\n"
                         "  --version      print the version and exit\n",
                         {"days", "restore-day"},
                         0,
                         2};

int Fail(const QString& error) {
  std::fprintf(stderr, "postdesk-copy: %s\n", error.toLocal8Bit().constData());
  return 1;
}

int Usage(const char* what) {
  return RefuseUsage(usage, what);
}

void Print(const QString& line) {
  std::fputs((line + '\n').toLocal8Bit().constData(), stdout);
}

int Days(const QString& server) {
  ServerLink link(server);
  if (!link.Connected())
    return Fail(QStringLiteral("cannot connect to %1: %2").arg(link.Name(), link.Error()));
  QString error;
  const std::vector<ServerDay> days = ServerDays(link, error);
  if (!error.isEmpty()) return Fail(error);
  for (const ServerDay& day : days)
    Print(QStringLiteral("%1\t%2 items\t%3 bag counts").arg(day.closed).arg(day.items).arg(day.bags));
  return 0;
}

int RestoreDay(const QString& closed, const QString& server) {
  ServerLink link(server);
  if (!link.Connected())
    return Fail(QStringLiteral("cannot connect to %1: %2").arg(link.Name(), link.Error()));
  ServerDay restored;
  if (const QString error = RestoreServerDay(link, closed, restored); !error.isEmpty()) return Fail(error);
  Print(QStringLiteral("%1 items and %2 bag counts of the day closed at %3 put back")
            .arg(restored.items)
            .arg(restored.bags)
            .arg(restored.closed));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  const QStringList& arguments = options.arguments;
  const bool days = options.flags.contains("days"), restore = options.flags.contains("restore-day");
  if (days && restore) return Usage("--days and --restore-day go alone.");
  if (days && arguments.size() > 1) return Usage("Too many arguments.");
  if (!days && arguments.isEmpty()) return Usage("Too few arguments.");
  if (days || restore) {
    const QString server = StoreArgument("postdesk-copy", arguments, days ? 0 : 1);
    if (server.isEmpty())
      return Fail(
          QStringLiteral("no server given, and neither POSTDESK_DATABASE nor postdesk.conf names one"));
    if (KindNamed(server) == StoreKind::Folder)
      return Fail(QStringLiteral("%1 is a folder; the days are kept on a server").arg(server));
    return days ? Days(server) : RestoreDay(arguments[0], server);
  }
  for (const QString& store : arguments)
    WarnOfPasswordOnCommandLine("postdesk-copy", store);
  const QString from = arguments.size() == 2 ? arguments[0] : SettingsServer();
  if (from.isEmpty())
    return Fail(
        QStringLiteral("no store to copy from given, and neither POSTDESK_DATABASE nor postdesk.conf names "
                       "a server"));
  const QString error = CopyStore(from, arguments.back());
  return error.isEmpty() ? 0 : Fail(error);
}
