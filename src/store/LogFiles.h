#pragma once

#include <QString>
#include <array>

// The files SQLite keeps beside a table file in WAL mode ("PISMA.DB-wal", "PISMA.DB-shm"), noted
// before the file is first read, so that an opening that fails takes away the ones it made and the
// folder stays as it was. They go only while no other connection has the file open: under the
// exclusive lock of a connection in exclusive locking mode, which keeps the log's index in memory
// and so makes no file itself. A log goes only while it holds nothing.
class LogFiles {
public:
  explicit LogFiles(const QString& path);
  // After a failed opening, the handle closed.
  void RemoveMade() const;

private:
  QString path_;
  std::array<bool, 2> existed_{}; // the log, then its index
};
