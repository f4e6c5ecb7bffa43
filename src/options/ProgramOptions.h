#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Every program of the desk reads its command line first, before any Qt application object exists, so
// that asking it works without a display: --help (or -h) prints the usage and --version the program's
// name and version, both on standard output and ending the program with 0; an unknown option or a wrong
// number of arguments prints what is wrong and the usage on standard error and ends it with 2.

struct ProgramUsage {
  QString name;      // "postdesk-init"
  QString text;      // the usage as --help prints it, ending with a newline
  QStringList flags; // the program's own options, without their dashes: "user-data-folder"
  int minArguments = 0;
  int maxArguments = 0;
  // A window program also takes Qt's own options (-session that a session manager gives when it
  // restores the desktop, -platform, -style, ...): they are left to the application object.
  bool windowProgram = false;
  // The program's options that take a value (--after SEQ, --after=SEQ), without their dashes.
  QStringList valueOptions = {};
};

struct ProgramOptions {
  QStringList flags;             // the program's own options given, without their dashes
  QStringList arguments;         // the other arguments in order
  QMap<QString, QString> values; // the value options given, by name
};

// Says on standard error what is wrong with the command line, then the usage; returns the exit
// code 2 for it.
int RefuseUsage(const ProgramUsage& usage, const QString& what);
// Reads `argc`/`argv` as main got them. Returns the exit code when the program is to end now, having
// printed what it says; else fills `read` and returns nothing.
std::optional<int> ReadCommandLine(int argc, char** argv, const ProgramUsage& usage, ProgramOptions& read);

// "1.0.0": the version of the desk and its tools.
QString ProgramVersion();
