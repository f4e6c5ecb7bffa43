#pragma once

#include <QString>
#include <QTemporaryDir>

// A throwaway PostgreSQL cluster of a benchmark's own (tests/pg/test-server), in a temporary
// folder, listening on a socket there. It is stopped at destruction, and also when the program
// is ended by SIGINT, SIGTERM or SIGHUP; only a SIGKILL leaves it running.
class BenchServer {
public:
  // Starts it; Started() tells whether it did (the script said why on standard error).
  BenchServer();
  ~BenchServer();
  BenchServer(const BenchServer&) = delete;
  BenchServer& operator=(const BenchServer&) = delete;

  bool Started() const { return started_; }
  // The superuser's connection string, its search path on `schema` when one is given.
  QString ConnectionString(const QString& schema = {}) const;
  // A new schema with the desk's two empty tables; its connection string, empty on failure.
  QString EmptyStore(const QString& schema) const;
  // A new schema holding a copy of the folder's tables, as postdesk-copy makes it; its
  // connection string, empty on failure.
  QString CopyOf(const QString& folder, const QString& schema) const;
  // From now on a commit waits for the server's disk, as an office's server does (fsync,
  // synchronous_commit and full_page_writes on, which the test cluster turns off).
  void WaitForDisk() const;
  // Every statement the server runs from now on goes to its log (log_statement = all), or none.
  void LogStatements(bool on) const;
  // The server's log.
  QString LogPath() const;

private:
  QTemporaryDir root_;
  QString dir_;
  bool started_ = false;
};
