/*
 * Reads the benchmarks' command lines and prepares and reads their SQLite stores. Realistic stores
 * come from a separate program, plain ones are inserted here directly.
 */
#include "SampleStores.h"

#include "store/CreateTables.h"

#include <QProcess>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

// Skips "--runs" together with its value: "1000 --runs 5 20000" gives 1000 and 20000.
std::vector<int> SizesFrom(int argc, char** argv, std::vector<int> defaults) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0)
      ++i;
    else
      sizes.push_back(std::atoi(argv[i]));
  return sizes.empty() ? defaults : sizes;
}

int RunsFrom(int argc, char** argv, int defaultRuns) {
  // Stops one short of the end, so a last "--runs" without a value leaves the default.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) return std::atoi(argv[i + 1]);
  return defaultRuns;
}

bool MakeSampleStore(const QString& dir, int items, int incomingPercent) {
  return QProcess::execute(MAKE_SAMPLE_STORE,
                           {dir, QString::number(items), QString::number(incomingPercent)}) == 0;
}

void FillValueLetters(const QString& dir, int items, int packages) {
  CreateEmptyStore(dir);
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/PISMA.DB").toUtf8().constData(), &db);
  // One transaction for all rows, since a commit for each would be far slower.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) VALUES (?, ?, 24680)", -1, &insert,
                     nullptr);
  for (int i = 1; i <= items + packages; ++i) {
    const QByteArray number = QString("RR%1RS").arg(i, 9, 10, QChar('0')).toLatin1();
    // SQLITE_TRANSIENT makes SQLite copy the text, as number is gone after this pass.
    sqlite3_bind_text(insert, 1, number.constData(), -1, SQLITE_TRANSIENT);
    // With 3 items and 2 packages, rows 1 to 3 are "1-VV" and 4 to 5 "2-CC".
    sqlite3_bind_text(insert, 2, i <= items ? "1-VV" : "2-CC", -1, SQLITE_STATIC);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

int ReadAllRows(sqlite3_stmt* statement) {
  int rows = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
      sqlite3_column_text(statement, c);
    ++rows;
  }
  sqlite3_reset(statement);
  return rows;
}
