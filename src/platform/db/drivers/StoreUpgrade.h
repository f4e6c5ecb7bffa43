#pragma once

#include <QString>
#include <atomic>
#include <thread>

struct TableLayout;

// Gives a large store made by an earlier version or by another tool what it lacks of the desk's
// additions to its file: the indexes of the desk's lists, the counts it keeps of its rows
// (store/ItemCounts.h) and the marks of its history (store/TableMarks.h). Added at once, they would keep the
// desk from showing for seconds (about five at 1,000,000 items), so they are added in the background instead,
// on a connection and a thread of their own, one immediate transaction an addition: a write of the desk waits
// for one addition at most (about a second at 1,000,000 items). Until then the desk counts from the rows and
// searches by scanning, with the same results; once the marks are there, the desk's open connection uses them
// for every new row and deletion, as the marks' trigger moves a new row whose id it did not give. A failure
// leaves the file as it was, and the next opening tries again.
class StoreUpgrade {
public:
  // A store with at least this many rows is upgraded in the background, a smaller one at once.
  static constexpr qint64 kBackgroundRows = 20000;

  // Starts upgrading the file at `path`; `marksKept`, `countsKept` and `eventsKept` are set once the
  // file keeps its marks (store/TableMarks.h), its counts and its item events (store/ItemEvents.h).
  StoreUpgrade(QString path, const TableLayout& layout, std::atomic<bool>& countsKept,
               std::atomic<bool>& marksKept, std::atomic<bool>& eventsKept);
  // Lets the upgrade end, so that a store is upgraded once however short the session that began
  // it: closing the desk meanwhile takes its windows away at once, and the process ends when
  // the upgrade is done. An upgrade waiting for another process's write gives up instead.
  ~StoreUpgrade();
  StoreUpgrade(const StoreUpgrade&) = delete;
  StoreUpgrade& operator=(const StoreUpgrade&) = delete;

private:
  void Run();
  static int Busy(void* self, int attempts);

  QString path_;
  const TableLayout& layout_;
  std::atomic<bool>& countsKept_;
  std::atomic<bool>& marksKept_;
  std::atomic<bool>& eventsKept_;
  std::atomic<bool> closing_ = false;
  std::thread thread_;
};
