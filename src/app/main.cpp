/*
 * Starts the desk, or only checks its store when asked to. The command line is read first and may
 * end the run at once; --check then runs without any application object. A normal start builds the
 * application, offers the request to a desk already running when started with --user-data-folder,
 * and only then opens its own desk and enters the event loop. Each stage can end the process with
 * its own exit code.
 */
#include "DataFolder.h"
#include "Desk.h"
#include "FirstPaint.h"
#include "SingleDesk.h"
#include "options/ProgramOptions.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TerminationSignals.h"
#include "store/StoreCheck.h"

#include <QDir>
#include <cstdio>

namespace {

// The flag names near the end, written without dashes, are those looked up in options.flags, so a
// renamed flag must change in the text, in this list and in the code that tests it.
const ProgramUsage usage{"postdesk",
                         "Usage: postdesk [--user-data-folder] [--check]\n"
                         "The registered-mail desk of the post office 24680 VORANJE 7.\n"
                         "\n"
                         "The desk works on the tables PISMA.DB and VRECE.DB of its working directory,\n"
                         "or on a PostgreSQL server that POSTDESK_DATABASE or the key database of\n"
                         "~/.config/postdesk/postdesk.conf names.\n"
                         "\n"
                         "Options:\n"
                         "  --user-data-folder  work on the user's data folder, $XDG_DATA_HOME/postdesk\n"
                         "                      (~/.local/share/postdesk), made with empty tables on the\n"
                         "                      first start; the desktop menu starts the desk so, and a\n"
                         "                      second such start brings the running desk to the front\n"
                         "  --check             print which store the settings name, connect to it, check\n"
                         "                      its tables and what the role may do on them, and exit with\n"
                         "                      0 when a desk can work there, else 1; opens no window\n"
                         "  -h, --help          print this usage and exit\n"
                         "  --version           print the version and exit\n"
                         "\n"
                         "Environment:\n"
                         "  POSTDESK_DIR        the folder whose tables the desk works on instead\n"
                         "  POSTDESK_DATABASE   a libpq connection string of the server whose tables the\n"
                         "                      desk works on; set empty, the folder\n"
                         "\n"
                         "Empty tables are made by postdesk-init FOLDER. Before each end of day the desk\n"
                         "copies both tables into archive/<date> <time>/ beside them; a server keeps the\n"
                         "copy in its archive tables (postdesk-copy --days).\n",
                         {"user-data-folder", "check"},
                         0,
                         0,
                         true};

// What --check prints, a line a step, and its exit code.
int CheckSettings(int argc, char** argv) {
  // The arguments are gathered by hand because this runs before TApplication is built.
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  try {
    // Must come before CheckStore, which is given the current folder. A failure here goes to
    // stderr and ends with 1, while the lines of the check itself go to stdout.
    EnterDataFolder(arguments);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "postdesk: %s\n", error.what());
    return 1;
  }
  const bool works = CheckStore(QDir::currentPath(), [](const QString& line) {
    std::fputs((line + '\n').toLocal8Bit().constData(), stdout);
  });
  std::fputs(works ? "the desk can work on this store\n" : "the desk cannot work on this store\n", stdout);
  return works ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  // A value means the run is over and is its exit code; no value means go on, with options filled
  // in.
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  // Tested before TApplication exists, so the check needs no display.
  if (options.flags.contains("check")) return CheckSettings(argc, argv);
  TApplication application(argc, argv);
  CloseOnTerminationSignals();
  // The flag is tested first, so a start without it neither asks another desk nor answers later
  // starts. On true the process ends before StartDesk opens anything.
  if (options.flags.contains("user-data-folder") && HandOverToRunningDesk(MenuStartFolder())) return 0;
  // Zero means the desk has started; any other value becomes the exit code and the event loop is
  // never entered.
  if (const int failed = StartDesk(application)) return failed;
  ExitAfterFirstPaintWhenAsked(application.MainForm());
  return QApplication::exec();
}
