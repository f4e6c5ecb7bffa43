#pragma once

#include <functional>

struct sqlite3;

// Keeps a window alive while a long statement runs: while an object of this class lives, `pulse` is
// called every few thousand steps of each statement that the desk's table files run, on the thread that
// runs it. A pulse that throws interrupts the statement, which then fails.
class StatementProgress {
public:
  explicit StatementProgress(std::function<void()> pulse);
  ~StatementProgress();
  StatementProgress(const StatementProgress&) = delete;
  StatementProgress& operator=(const StatementProgress&) = delete;
};

// Lets the statements of a connection call the pulse in use. Internal to the database layer.
void WatchStatements(sqlite3* db);
