// Reading every row of a query with First()/Next() and two fields of each, as a report's
// preparation does, on lists of growing length; the cost per row should not grow with the list.
//
//   build/bench/db/bench_rows [sizes...]   default sizes: 3900 39000 100000

#include "platform/db/TQuery.h"
#include "support/SampleStores.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

void ReadRows(TQuery& rows) {
  for (rows.First(); !rows.Eof(); rows.Next()) {
    rows.FieldByName("BROJPOSILJKE")->AsString();
    rows.FieldByName("PRPOSTA")->AsString();
  }
}

// Best of `runs` passes over an open query, in nanoseconds per row; the first pass, which
// reads the pages, is timed apart.
void Measure(int items) {
  QTemporaryDir dir;
  FillValueLetters(dir.path(), items);
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path());
  {
    TQuery query("Query1");
    query.SQL()->Add("SELECT * FROM PISMA");
    query.SQL()->Add("WHERE VRSTA = \"1-VV\" and primalac = \"\"");
    QElapsedTimer timer;
    timer.start();
    query.Open();
    ReadRows(query);
    const double first = double(timer.nsecsElapsed()) / items;
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
      timer.start();
      ReadRows(query);
      best = std::min(best, double(timer.nsecsElapsed()) / items);
    }
    std::printf("%8d rows  first pass %8.0f ns/row  later passes %8.0f ns/row\n", items, first, best);
    std::fflush(stdout);
  }
  QDir::setCurrent(previous);
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<int> sizes = SizesFrom(argc, argv, {3900, 39000, 100000});
  for (int items : sizes)
    Measure(items);
  return 0;
}
