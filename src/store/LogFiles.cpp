#include "LogFiles.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

struct LogFile {
  const char* suffix;
  bool onlyEmpty; // a log with frames holds another connection's writes
};
constexpr std::array<LogFile, 2> kFiles = {{{"-wal", true}, {"-shm", false}}};

} // namespace

LogFiles::LogFiles(const QString& path) : path_(path) {
  for (size_t i = 0; i < kFiles.size(); ++i)
    existed_[i] = QFileInfo::exists(path_ + kFiles[i].suffix);
}

void LogFiles::RemoveMade() const {
  bool made = false;
  for (size_t i = 0; i < kFiles.size(); ++i)
    made = made || (!existed_[i] && QFileInfo::exists(path_ + kFiles[i].suffix));
  if (!made) return;
  sqlite3* db = nullptr;
  // Reading in exclusive locking mode takes the file's exclusive lock, or fails at once while
  // another connection has the file open. Only the header is read, and a writable schema lets a
  // file shorter than its header says be read too, so a damaged file is locked as well.
  if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
          SQLITE_OK &&
      sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA writable_schema=ON; PRAGMA user_version;",
                   nullptr, nullptr, nullptr) == SQLITE_OK) {
    for (size_t i = 0; i < kFiles.size(); ++i) {
      const QFileInfo file(path_ + kFiles[i].suffix);
      if (!existed_[i] && file.exists() && (!kFiles[i].onlyEmpty || file.size() == 0))
        QFile::remove(file.filePath());
    }
  }
  sqlite3_close(db);
}
