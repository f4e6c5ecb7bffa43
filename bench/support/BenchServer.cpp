/*
 * Starts and stops a PostgreSQL cluster through the TEST_SERVER script and makes stores on it.
 * Each store is a schema, chosen by the search path in its connection string, so several can share
 * the one database. The methods open a ServerLink of their own for each call and need the server
 * started first. The stop command sits in file-level variables that the signal handler reads, so a
 * process can have one BenchServer at a time.
 */
#include "BenchServer.h"

#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "store/StoreCopy.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The stop command, built before the server starts, for a signal handler to run.
QByteArray stopDir;
// Its third entry points into stopDir's buffer, so stopDir must stay unchanged while the handlers
// are installed.
const char* stopArgv[4];

// Keeps to fork, execv, waitpid and _exit, which are allowed in a signal handler; QProcess
// allocates memory and is not.
void StopOnSignal(int signal) {
  const pid_t child = fork();
  if (child == 0) {
    execv(stopArgv[0], const_cast<char* const*>(stopArgv));
    _exit(127);
  }
  if (child > 0) waitpid(child, nullptr, 0);
  // The shell's convention for death by a signal: SIGINT (2) gives 130. _exit runs no destructors.
  _exit(128 + signal);
}

bool Script(const QString& verb, const QString& dir) {
  return QProcess::execute(TEST_SERVER, {verb, dir}) == 0;
}

} // namespace

BenchServer::BenchServer() {
  // The server runs as an unprivileged owner when started by root: it must reach its folder.
  QFile::setPermissions(root_.path(), QFile::permissions(root_.path()) | QFileDevice::ExeOther);
  dir_ = root_.path() + "/server";
  stopDir = dir_.toLocal8Bit();
  stopArgv[0] = TEST_SERVER;
  stopArgv[1] = "stop";
  stopArgv[2] = stopDir.constData();
  stopArgv[3] = nullptr;
  // Installed before the start, so that a signal arriving while the script runs also stops the
  // server.
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    std::signal(signal, StopOnSignal);
  started_ = Script("start", dir_);
}

BenchServer::~BenchServer() {
  Script("stop", dir_);
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    std::signal(signal, SIG_DFL);
}

QString BenchServer::ConnectionString(const QString& schema) const {
  QString text = QStringLiteral("host=%1 port=5432 user=postdesk dbname=postgres").arg(dir_);
  if (!schema.isEmpty()) text += QStringLiteral(" options='-c search_path=%1'").arg(schema);
  return text;
}

QString BenchServer::EmptyStore(const QString& schema) const {
  ServerLink admin(ConnectionString());
  // Fails when the schema already exists, so a name serves once per server.
  if (!admin.RunScript("CREATE SCHEMA " + ServerQuoted(schema)).Ok()) return {};
  ServerLink store(ConnectionString(schema));
  const QString error = CreateServerTables(store);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return {};
  }
  return ConnectionString(schema);
}

QString BenchServer::CopyOf(const QString& folder, const QString& schema) const {
  ServerLink admin(ConnectionString());
  if (!admin.RunScript("CREATE SCHEMA " + ServerQuoted(schema)).Ok()) return {};
  const QString error = CopyStore(folder, ConnectionString(schema));
  if (!error.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return {};
  }
  ServerLink store(ConnectionString(schema));
  // Gives the query planner statistics on the rows just copied.
  store.RunScript("ANALYZE");
  return ConnectionString(schema);
}

void BenchServer::WaitForDisk() const {
  ServerLink admin(ConnectionString());
  for (const char* setting : {"fsync", "synchronous_commit", "full_page_writes"})
    admin.RunScript(QStringLiteral("ALTER SYSTEM SET %1 = on").arg(setting));
  // ALTER SYSTEM only writes the configuration file; the reload makes the running server take it
  // up.
  admin.RunScript("SELECT pg_reload_conf()");
}

void BenchServer::LogStatements(bool on) const {
  ServerLink admin(ConnectionString());
  // ALTER SYSTEM runs outside a transaction block, so apart from the reload.
  admin.RunScript(QStringLiteral("ALTER SYSTEM SET log_statement = '%1'").arg(on ? "all" : "none"));
  admin.RunScript("SELECT pg_reload_conf()");
}

QString BenchServer::LogPath() const {
  return dir_ + "/server.log";
}
