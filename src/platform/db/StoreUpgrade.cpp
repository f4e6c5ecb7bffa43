#include "StoreUpgrade.h"

#include "store/CreateTables.h"
#include "store/ItemCounts.h"
#include "store/Layout.h"

#include <QFile>
#include <chrono>
#include <sqlite3.h>

namespace {

// The upgrade waits while the desk or another process writes, as long as an end of day at
// 1,000,000 items takes and more, in steps of kBusyStep.
constexpr std::chrono::milliseconds kBusyStep(10);
constexpr int kBusySteps = 60000;

} // namespace

bool StoreUpgrade::InBackground(sqlite3* db, const TableLayout& layout) {
  QString table = layout.name;
  table.replace('"', QStringLiteral("\"\""));
  const QByteArray sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM \"%1\" LIMIT %2)")
                             .arg(table)
                             .arg(kBackgroundRows)
                             .toUtf8();
  sqlite3_stmt* stmt = nullptr;
  bool large = false;
  if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    large = sqlite3_column_int64(stmt, 0) >= kBackgroundRows;
  sqlite3_finalize(stmt);
  return large;
}

StoreUpgrade::StoreUpgrade(QString path, const TableLayout& layout, std::atomic<bool>& countsKept)
    : path_(std::move(path)), layout_(layout), countsKept_(countsKept), thread_([this] { Run(); }) {}

StoreUpgrade::~StoreUpgrade() {
  closing_ = true;
  thread_.join();
}

int StoreUpgrade::Busy(void* self, int attempts) {
  if (static_cast<StoreUpgrade*>(self)->closing_ || attempts >= kBusySteps) return 0;
  std::this_thread::sleep_for(kBusyStep);
  return 1;
}

void StoreUpgrade::Run() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path_).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
      SQLITE_OK) {
    sqlite3_busy_handler(db, &Busy, this);
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA journal_size_limit=4194304;", nullptr, nullptr,
                     nullptr) == SQLITE_OK &&
        AddMissingIndexes(db, layout_).isEmpty() && AddMissingCounts(db, layout_).isEmpty() &&
        KeepsCounts(db, layout_)) {
      countsKept_ = true;
      // The log of the additions goes into the file now, not when the desk closes.
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
  }
  sqlite3_close(db);
}
