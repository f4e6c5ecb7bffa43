/*
 * Settles which store a command-line tool works on: the argument at a given position or, without
 * one, the server that the settings name, read anew at each call.
 */
#include "ToolStore.h"

#include "store/ServerLink.h"
#include "store/StoreSetting.h"

#include <cstdio>

QString SettingsServer() {
  return ChosenStore(StoreSetting()).server;
}

void WarnOfPasswordOnCommandLine(const char* program, const QString& argument) {
  if (KindNamed(argument) != StoreKind::Server || !HoldsSecret(argument)) return;
  std::fprintf(stderr,
               "%s: warning: the connection string on the command line holds a password, which every user "
               "of this machine can read in the process list; keep it in ~/.pgpass or a service file, or "
               "name the server in POSTDESK_DATABASE or postdesk.conf and leave it off the command line\n",
               program);
}

// An argument that is present wins even when it is the empty text, which names the working folder.
// A password in it brings a warning on stderr, and the argument is still used.
QString StoreArgument(const char* program, const QStringList& arguments, int index) {
  if (arguments.size() <= index) return SettingsServer();
  WarnOfPasswordOnCommandLine(program, arguments[index]);
  return arguments[index];
}
