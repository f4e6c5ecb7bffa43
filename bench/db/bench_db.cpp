// Opening the table objects and queries of the desk, one UNOS, and the end of day, on stores
// of growing size, each beside raw SQLite doing the same work in the same run.
//
//   build/bench/db/bench_db [sizes...]     default sizes: 0 10000 100000 1000000
//
// Raw SQLite keeps one connection per file, as the layer does while any object holds the file
// open; its reads are prepare + step to the first row (and the whole COUNT).

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

namespace {

// Prints one line of the table. The ratio is ours / raw, so 3 ms against 2 ms prints 1.50x; a raw
// time of zero prints 0.00x instead of dividing by it. The flush shows each line as soon as it is
// measured, even through a pipe.
void Report(int size, const char* what, double ours, double raw) {
  std::printf("%8d  %-44s %10.3f ms %10.3f ms %7.2fx\n", size, what, ours, raw, raw > 0 ? ours / raw : 0.0);
  std::fflush(stdout);
}

// The name is relative, so the current directory must already be the store's. Without
// SQLITE_OPEN_CREATE a missing file is not created. The caller closes the connection.
sqlite3* RawOpen(const char* file) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr);
  // Other objects may hold the same file open, so a locked database is retried for up to 5 seconds
  // before the call fails.
  sqlite3_busy_timeout(db, 5000);
  // With WAL and FULL, each commit syncs the log to disk, so the raw writes pay for durability
  // too.
  sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  return db;
}

// Prepare, bind texts ?1.., step to the first row (or through all rows of a COUNT), finalize.
void RawRead(sqlite3* db, const char* sql, const std::vector<const char*>& texts = {}) {
  // The statement is prepared anew on each call, so the cost of parsing and planning is part of
  // the raw figure.
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  // SQLite numbers parameters from 1, so texts[0] goes to ?1. SQLITE_STATIC makes no copy: the
  // texts must live until the finalize below.
  for (size_t i = 0; i < texts.size(); ++i)
    sqlite3_bind_text(stmt, int(i) + 1, texts[i], -1, SQLITE_STATIC);
  // One step is enough for either use: a list stops at its first row, while a count must visit all
  // its rows before it can return its only one.
  sqlite3_step(stmt);
  sqlite3_finalize(stmt);
}

// Empty is spelled out as NULL or '' because in SQL a comparison of NULL with '' is never true.
const char* const kList =
    "SELECT rowid, * FROM PISMA WHERE VRSTA = ?1 AND (PRIMALAC IS NULL OR PRIMALAC = '') "
    "AND (PRPOSTA IS NOT NULL AND PRPOSTA <> '') ORDER BY rowid";
const char* const kCount =
    "SELECT count(*) FROM PISMA WHERE (PRIMALAC IS NULL OR PRIMALAC = '') AND VRSTA = ?1 "
    "AND BROJPOSILJKE IS NOT NULL AND BROJPOSILJKE <> ''";

// The query's one parameter, Params(0), must be set before Open.
void SetList(TQuery& query) {
  query.SQL()->Add("SELECT * FROM PISMA");
  query.SQL()->Add("WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''");
}

void SetCount(TQuery& query) {
  query.SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA");
  query.SQL()->Add("WHERE  PRIMALAC = '' AND VRSTA =:VRSTA");
}

void MakeStore(const QString& dir, int size) {
  QElapsedTimer timer;
  timer.start();
  MakeSampleStore(dir, size);
  std::printf("%8d  %-44s %10.0f ms\n", size, "make-sample-store", double(timer.elapsed()));
}

void Opens(int size) {
  // The largest stores get fewer runs, 5 instead of 21, to bound the total time.
  const int runs = size >= 1000000 ? 5 : 21;
  TTable holdItems("Hold1"), holdBags("Hold2"); // other objects keep both files open
  holdItems.SetTableName("PISMA.DB");
  holdBags.SetTableName("VRECE.DB");
  holdItems.Open();
  holdBags.Open();
  sqlite3* items = RawOpen("PISMA.DB");
  sqlite3* bags = RawOpen("VRECE.DB");

  TTable table("Table1");
  table.SetTableName("PISMA.DB");
  auto openClose = [](TDataSet& dataSet) {
    // Each pass also fetches a field, so the figure covers reaching a value and not just opening.
    // The data set is held by reference and must outlive the returned closure.
    return [&dataSet] {
      dataSet.Open();
      dataSet.Fields(0)->AsString();
      dataSet.Close();
    };
  };
  // C++ does not fix which of the two measurements is evaluated first. That is harmless here
  // because both sides only read.
  Report(size, "TTable PISMA.DB", MedianMs(runs, openClose(table)),
         MedianMs(runs, [&] { RawRead(items, "SELECT rowid, * FROM PISMA ORDER BY rowid"); }));
  Report(size, "TTable PISMA.DB + RecordCount",
         MedianMs(runs,
                  [&] {
                    table.Open();
                    table.RecordCount();
                    table.Close();
                  }),
         MedianMs(runs, [&] {
           RawRead(items, "SELECT rowid, * FROM PISMA ORDER BY rowid");
           RawRead(items, "SELECT count(*) FROM PISMA");
         }));

  TTable incoming("Table2");
  incoming.SetTableName("PISMA.DB");
  incoming.SetFilter("PRIMALAC <> ''");
  incoming.SetFiltered(true);
  Report(size, "TTable PISMA.DB filtered PRIMALAC <> ''", MedianMs(runs, openClose(incoming)),
         MedianMs(runs, [&] {
           RawRead(
               items,
               "SELECT rowid, * FROM PISMA WHERE (PRIMALAC IS NOT NULL AND PRIMALAC <> '') ORDER BY rowid");
         }));

  for (const char* kind : {"0", "1-VV"}) {
    TQuery list("Query1");
    SetList(list);
    list.Params(0)->SetAsString(kind);
    Report(size, kind[0] == '0' ? "dispatch list, VRSTA \"0\"" : "dispatch list, VRSTA \"1-VV\"",
           MedianMs(runs, openClose(list)), MedianMs(runs, [&] { RawRead(items, kList, {kind}); }));
  }
  TQuery count("Query2");
  SetCount(count);
  count.Params(0)->SetAsString("1-VV");
  Report(size, "count, VRSTA \"1-VV\"", MedianMs(runs, openClose(count)),
         MedianMs(runs, [&] { RawRead(items, kCount, {"1-VV"}); }));

  TTable bagTable("Table3");
  bagTable.SetTableName("VRECE.DB");
  Report(size, "TTable VRECE.DB", MedianMs(runs, openClose(bagTable)),
         MedianMs(runs, [&] { RawRead(bags, "SELECT rowid, * FROM VRECE ORDER BY rowid"); }));
  // sqlite3_close refuses while statements are outstanding; RawRead has finalized each of its own
  // by now.
  sqlite3_close(items);
  sqlite3_close(bags);
}

// One UNOS: the row is stored by the next Insert, then the list and the count are reopened.
void Unos(int size) {
  if (size == 0) return;
  const int runs = size >= 1000000 ? 7 : 21;
  const QString today = QDate::currentDate().toString("dd.MM.yyyy");
  TTable table("Table1");
  table.SetTableName("PISMA.DB");
  table.Open();
  TQuery list("Query1"), count("Query2");
  SetList(list);
  SetCount(count);
  int serial = 0;
  // Starts the first row before timing begins. Each pass fills the row already started, and its
  // own Insert then stores that row and starts the next.
  table.Insert();
  const double ours = MedianMs(runs, [&] {
    // Pads the serial to nine digits: 1 gives VV000000001RS. The raw side continues the same
    // counter, so the two sides never share a number.
    table.FieldByName("BROJPOSILJKE")->SetAsString(QStringLiteral("VV%1RS").arg(++serial, 9, 10, QChar('0')));
    table.FieldByName("PRPOSTA")->SetAsString("24680");
    table.FieldByName("DATUM")->SetAsString(today);
    table.FieldByName("VRSTA")->SetAsString("1-VV");
    table.Insert();
    // Both queries are closed before their parameters are set and they are run again, so the
    // reopened results can include the row just stored.
    list.Close();
    count.Close();
    list.Params(0)->SetAsString("1-VV");
    count.Params(0)->SetAsString("1-VV");
    list.Open();
    count.Open();
  });
  sqlite3* db = RawOpen("PISMA.DB");
  // The raw side binds the date as ISO text, 2024-03-05, where the table object is given
  // 05.03.2024.
  const QByteArray date = QDate::currentDate().toString(Qt::ISODate).toUtf8();
  const double raw = MedianMs(runs, [&] {
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO PISMA (BROJPOSILJKE, PRPOSTA, DATUM, VRSTA) VALUES (?1, ?2, ?3, ?4)",
                       -1, &insert, nullptr);
    const QByteArray number = QStringLiteral("VV%1RS").arg(++serial, 9, 10, QChar('0')).toUtf8();
    sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 2, 24680);
    sqlite3_bind_text(insert, 3, date.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 4, "1-VV", -1, SQLITE_STATIC);
    // No transaction is open, so the insert commits by itself within this step.
    sqlite3_step(insert);
    sqlite3_finalize(insert);
    RawRead(db, kList, {"1-VV"});
    RawRead(db, kCount, {"1-VV"});
  });
  sqlite3_close(db);
  Report(size, "UNOS: insert, reopen list and count", ours, raw);
}

// The end of day's three deletes. Each pass runs on a fresh copy of the same store, copied
// untimed, and the sides take turns pass by pass; the figures are medians of three passes.
void EndOfDay(int size, const QString& dir) {
  if (size < 1000000) return;
  // The comparison is strict: run on the 15th, the limit is the 8th, so rows of the 7th go and
  // rows of the 8th stay.
  const QDate limit = QDate::currentDate().addDays(-7);
  // Both sides open their files by relative name, so moving the current directory points them at
  // the copy. Only the two main files are copied, so the store's changes must already be in them
  // and not in a WAL file.
  const auto onCopy = [&](const std::function<void()>& deletes) {
    QTemporaryDir copy;
    for (const char* file : {"PISMA.DB", "VRECE.DB"})
      QFile::copy(QDir(dir).filePath(file), QDir(copy.path()).filePath(file));
    QDir::setCurrent(copy.path());
    const double ms = ElapsedMs(deletes);
    // Leaves the copy before its QTemporaryDir is destroyed and removes the directory.
    QDir::setCurrent(dir);
    return ms;
  };
  const auto ours = [&] {
    // The queries are created and destroyed inside the timed call, just as the raw side opens and
    // closes its connections there.
    TQuery query1("Query1"), query2("Query2"), query3("Query3");
    query1.SQL()->Add("DELETE  FROM PISMA");
    query1.SQL()->Add("WHERE PRIMALAC = ''");
    query2.SQL()->Add("DELETE FROM VRECE");
    query3.SQL()->Add("delete from pisma");
    query3.SQL()->Add("where datum <:danas  and vrsta = '5-R UPS'");
    query1.ExecSQL();
    query2.ExecSQL();
    query3.Params(0)->SetAsDate(limit);
    query3.ExecSQL();
  };
  const auto raw = [&] {
    sqlite3* items = RawOpen("PISMA.DB");
    sqlite3* bags = RawOpen("VRECE.DB");
    sqlite3_exec(items, "DELETE FROM PISMA WHERE (PRIMALAC IS NULL OR PRIMALAC = '')", nullptr, nullptr,
                 nullptr);
    // Without a WHERE clause SQLite can clear the whole table without visiting each row.
    sqlite3_exec(bags, "DELETE FROM VRECE", nullptr, nullptr, nullptr);
    sqlite3_stmt* aged = nullptr;
    sqlite3_prepare_v2(items, "DELETE FROM PISMA WHERE DATUM < ?1 AND VRSTA = '5-R UPS'", -1, &aged, nullptr);
    // ISO dates sort as text in calendar order, which lets the < in the statement work on them.
    const QByteArray iso = limit.toString(Qt::ISODate).toUtf8();
    sqlite3_bind_text(aged, 1, iso.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(aged);
    sqlite3_finalize(aged);
    sqlite3_close(items);
    sqlite3_close(bags);
  };
  // Each closure returns its own time, which leaves the copying out. Figures follow the order of
  // the list: [0] is ours, [1] is raw.
  const std::vector<Figures> figures =
      AlternatingTimed(3, {[&] { return onCopy(ours); }, [&] { return onCopy(raw); }});
  Report(size, "end of day: three deletes (median of 3)", figures[0].median, figures[1].median);
}

} // namespace

int main(int argc, char** argv) {
  const std::vector<int> sizes = SizesFrom(argc, argv, {0, 10000, 100000, 1000000});
  std::printf("%8s  %-44s %13s %13s %8s\n", "items", "operation", "postdesk", "raw SQLite", "ratio");
  for (int size : sizes) {
    QTemporaryDir dir;
    MakeStore(dir.path(), size);
    // Restored at the end of each pass, before the temporary directory is removed. Everything
    // between relies on the current directory being the store's.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    Opens(size);
    EndOfDay(size, dir.path()); // before UNOS adds rows
    Unos(size);
    QDir::setCurrent(previous);
  }
  return 0;
}
