#include "LogMode.h"

#include "RawSql.h"

#include <sqlite3.h>
#include <thread>

QString UseWal(sqlite3* db, std::chrono::milliseconds timeout) {
  constexpr std::chrono::milliseconds kStep(5);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const QString error =
        Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA journal_size_limit=4194304;");
    // The low byte is the primary code, so extended codes count as busy too: SQLITE_BUSY_SNAPSHOT,
    // 517, gives 517 & 0xff = 5.
    if (error.isEmpty() || (sqlite3_errcode(db) & 0xff) != SQLITE_BUSY ||
        std::chrono::steady_clock::now() >= deadline)
      return error;
    std::this_thread::sleep_for(kStep);
  }
}
