// postdesk-copy FROM TO: copies both tables of the store FROM into the store TO, each a folder or
// a libpq connection string, all or nothing. A target holding rows, and a source that cannot be
// read whole, are refused with nothing written. Exit codes: 0 copied, 1 refused or failed (the
// reason on standard error, one line), 2 usage.
#include "options/ProgramOptions.h"
#include "store/StoreCopy.h"

#include <QString>
#include <cstdio>

namespace {

const ProgramUsage usage{"postdesk-copy",
                         "Usage: postdesk-copy FROM TO\n"
                         "Copies both tables of the store FROM into the store TO, each a folder or a\n"
                         "libpq connection string, all or nothing: consistently even while a desk works\n"
                         "on FROM. A target that holds rows is refused.\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help  print this usage and exit\n"
                         "  --version   print the version and exit\n",
                         {},
                         2,
                         2};

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  const QString error = CopyStore(options.arguments[0], options.arguments[1]);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "postdesk-copy: %s\n", error.toLocal8Bit().constData());
    return 1;
  }
  return 0;
}
