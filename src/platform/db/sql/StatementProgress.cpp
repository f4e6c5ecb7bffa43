#include "StatementProgress.h"

#include <sqlite3.h>

namespace {

// Steps of SQLite's virtual machine between two pulses: a few milliseconds of a bulk deletion.
constexpr int kStepsPerPulse = 10000;

std::function<void()>& Pulse() {
  static std::function<void()> pulse;
  return pulse;
}

int Called(void*) {
  if (!Pulse()) return 0;
  try {
    Pulse()();
  } catch (...) {
    return 1;
  }
  return 0;
}

} // namespace

StatementProgress::StatementProgress(std::function<void()> pulse) {
  Pulse() = std::move(pulse);
}

StatementProgress::~StatementProgress() {
  Pulse() = nullptr;
}

void WatchStatements(sqlite3* db) {
  sqlite3_progress_handler(db, kStepsPerPulse, &Called, nullptr);
}
