/*
 * Turns argc and argv into a ProgramOptions or an exit code. ReadCommandLine decodes the
 * arguments, drops Qt's own for a window program, parses the rest and then tests in turn for bad
 * options, help, version and the number of arguments; whichever applies first prints its text and
 * ends the reading. A caller goes on only when the result is empty.
 */
#include "ProgramOptions.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

void Print(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
}

// Qt's options of a window program that take a value, and those that take none.
const QStringList kQtValueOptions{"platform",        "platformpluginpath",
                                  "platformtheme",   "plugin",
                                  "qwindowgeometry", "qwindowtitle",
                                  "qwindowicon",     "style",
                                  "stylesheet",      "session",
                                  "display",         "geometry"};
const QStringList kQtFlags{"reverse", "nograb", "dograb", "sync", "widgetcount"};

// The arguments without Qt's own options and their values.
QStringList WithoutQtOptions(const QStringList& arguments) {
  QStringList kept;
  for (int i = 0; i < arguments.size(); ++i) {
    QString name = arguments[i];
    // Item 0 is the program's name, which the parser expects to find and skip.
    if (i == 0 || !name.startsWith('-')) {
      kept << name;
      continue;
    }
    name = name.mid(name.startsWith(QLatin1String("--")) ? 2 : 1);
    // Of -style fusion --after 5 only --after 5 is kept: the name style matches and the extra step
    // skips fusion. In -style=fusion the value sits in the same argument, so nothing more is
    // skipped.
    if (kQtValueOptions.contains(name.section('=', 0, 0))) {
      if (!name.contains('=')) ++i; // its value follows
      continue;
    }
    if (!kQtFlags.contains(name)) kept << arguments[i];
  }
  return kept;
}

} // namespace

int RefuseUsage(const ProgramUsage& usage, const QString& what) {
  Print(stderr, QStringLiteral("%1: %2\n\n%3").arg(usage.name, what, usage.text));
  return 2;
}

QString ProgramVersion() {
  return QStringLiteral(POSTDESK_VERSION);
}

std::optional<int> ReadCommandLine(int argc, char** argv, const ProgramUsage& usage, ProgramOptions& read) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  if (usage.windowProgram) arguments = WithoutQtOptions(arguments);
  QCommandLineParser parser;
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
  const QCommandLineOption version(QStringLiteral("version"), {});
  parser.addOption(help);
  parser.addOption(version);
  for (const QString& flag : usage.flags)
    parser.addOption(QCommandLineOption(flag, {}));
  for (const QString& option : usage.valueOptions)
    parser.addOption(QCommandLineOption(option, {}, option.toUpper()));
  // On an error parse only returns false, where process would end the program itself, so the usage
  // text and the code 2 can be given here.
  if (!parser.parse(arguments)) return RefuseUsage(usage, parser.errorText());
  // Tested before the argument count, so --help works without the required arguments.
  if (parser.isSet(help)) {
    Print(stdout, usage.text);
    return 0;
  }
  if (parser.isSet(version)) {
    Print(stdout, QStringLiteral("%1 %2\n").arg(usage.name, ProgramVersion()));
    return 0;
  }
  read.arguments = parser.positionalArguments();
  if (read.arguments.size() < usage.minArguments || read.arguments.size() > usage.maxArguments)
    return RefuseUsage(usage, read.arguments.size() < usage.minArguments
                                  ? QStringLiteral("Too few arguments.")
                                  : QStringLiteral("Too many arguments."));
  for (const QString& flag : usage.flags)
    if (parser.isSet(flag)) read.flags << flag;
  // Only options that were given get an entry; of a repeated one, as in --after 5 --after 9, value
  // returns the last, 9.
  for (const QString& option : usage.valueOptions)
    if (parser.isSet(option)) read.values.insert(option, parser.value(option));
  return std::nullopt;
}
