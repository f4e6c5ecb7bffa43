#pragma once

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A raw SQLite baseline's connection to PISMA.DB in the current folder, opened for writing with
// WAL and synchronous=FULL as the desk opens it. Its statements are prepared once, as the desk
// keeps its own prepared, and finalized with it.
class RawStore {
public:
  RawStore();
  ~RawStore();
  RawStore(const RawStore&) = delete;
  RawStore& operator=(const RawStore&) = delete;

  sqlite3_stmt* Prepare(const char* sql);

private:
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> statements_;
};
