#include "StoreUpgrade.h"

#include "store/CreateTables.h"
#include "store/ItemCounts.h"
#include "store/ItemEvents.h"
#include "store/Layout.h"
#include "store/TableMarks.h"

#include <QFile>
#include <chrono>
#include <sqlite3.h>

namespace {

// The upgrade waits while the desk or another process writes, as long as an end of day at
// 1,000,000 items takes and more, in steps of kBusyStep.
constexpr std::chrono::milliseconds kBusyStep(10);
constexpr int kBusySteps = 60000;

} // namespace

StoreUpgrade::StoreUpgrade(QString path, const TableLayout& layout, std::atomic<bool>& countsKept,
                           std::atomic<bool>& marksKept, std::atomic<bool>& eventsKept)
    : path_(std::move(path)), layout_(layout), countsKept_(countsKept), marksKept_(marksKept),
      eventsKept_(eventsKept), thread_([this] { Run(); }) {}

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
        UpgradeTableFile(db, layout_).isEmpty()) {
      marksKept_ = KeepsMarks(db, layout_);
      countsKept_ = KeepsCounts(db, layout_);
      eventsKept_ = KeepsItemEvents(db, layout_);
      // The log of the additions goes into the file now, not when the desk closes.
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
  }
  sqlite3_close(db);
}
