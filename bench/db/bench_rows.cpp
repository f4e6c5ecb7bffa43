// Reading every row of a query with First()/Next() and two fields of each, as a report's
// preparation does, on lists of growing length; the cost per row should not grow with the list.
//
//   build/bench/db/bench_rows [sizes...]   default sizes: 3900 39000 100000

#include "platform/db/TQuery.h"
#include "store/CreateTables.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// PISMA.DB in `dir` holding `items` outgoing value letters.
void FillStore(const QString& dir, int items) {
  CreateEmptyStore(dir);
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/PISMA.DB").toUtf8().constData(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES (?, '1-VV', 24680)", -1,
                     &insert, nullptr);
  for (int i = 1; i <= items; ++i) {
    const QByteArray number = QString("RR%1RS").arg(i, 9, 10, QChar('0')).toLatin1();
    sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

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
  FillStore(dir.path(), items);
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
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i)
    sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {3900, 39000, 100000};
  for (int items : sizes)
    Measure(items);
  return 0;
}
