#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

struct pg_conn;

// A raw libpq baseline's connection to a server store. Its statements are prepared once with
// the parameter types left to the server and run with every parameter in text form, as the desk
// prepares and runs its own.
class RawServer {
public:
  explicit RawServer(const QString& connectionString);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  // The prepared statement's number, for Run.
  int Prepare(const char* sql);
  // Runs a prepared statement and reads every value of every row as text; the number of rows.
  int Run(int statement, const std::vector<QByteArray>& parameters = {});
  // The first value of the last Run's first row.
  const QByteArray& First() const { return first_; }
  // The first value of the last Run's last row.
  const QByteArray& Last() const { return last_; }
  // A statement without parameters, unprepared ("BEGIN", "COMMIT").
  void Exec(const char* sql);

private:
  pg_conn* conn_ = nullptr;
  int prepared_ = 0;
  QByteArray first_, last_;
};
