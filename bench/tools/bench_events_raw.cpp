// The baseline of bench_events: the same export as postdesk-events, by a minimal loop on SQLite or
// libpq directly, without Qt: the same rows in the same read (one read transaction on the folder;
// pages of 20,000 by SEQ in a repeatable-read transaction on the server), the same JSON lines
// written through a buffer of the same size, and the last SEQ on standard error. Its escaper knows
// only what the benchmark's rows hold (no control characters, valid UTF-8).
//
//   bench_events_raw folder PISMA.DB AFTER | bench_events_raw server CONNINFO AFTER

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

const char* const kNames[] = {"seq",    "item", "kind",    "event",        "code",
                              "office", "time", "counter", "previousItem", "previousKind"};
const char kColumns[] =
    "\"SEQ\", \"ITEM\", \"KIND\", \"EVENT\", \"CODE\", \"OFFICE\", \"STAMP\", \"COUNTER\", "
    "\"PREVIOUS ITEM\", \"PREVIOUS KIND\"";
constexpr size_t kBlock = 1 << 18;
constexpr int kPage = 20000;

std::string out;

void Flush() {
  for (size_t at = 0; at < out.size();) {
    const ssize_t written = ::write(STDOUT_FILENO, out.data() + at, out.size() - at);
    if (written < 0) std::exit(1);
    at += size_t(written);
  }
  out.clear();
}

// One event: `values[0]` the SEQ's digits, a null or empty value blank.
void Line(const char* const* values, const int* lengths) {
  for (int i = 0; i < 10; ++i) {
    out += i ? ",\"" : "{\"";
    out += kNames[i];
    out += "\":";
    if (i == 0) {
      out.append(values[0], size_t(lengths[0]));
    } else if (!values[i] || lengths[i] == 0) {
      out += "null";
    } else {
      out += '"';
      for (int c = 0; c < lengths[i]; ++c) {
        if (values[i][c] == '"' || values[i][c] == '\\') out += '\\';
        out += values[i][c];
      }
      out += '"';
    }
  }
  out += "}\n";
  if (out.size() >= kBlock) Flush();
}

long long Folder(const char* path, long long after) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::exit(1);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  const std::string sql =
      std::string("SELECT ") + kColumns + " FROM \"ITEM EVENTS\" WHERE \"SEQ\" > ?1 ORDER BY \"SEQ\"";
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) std::exit(1);
  sqlite3_bind_int64(stmt, 1, after);
  long long last = after;
  const char* values[10];
  int lengths[10];
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    for (int i = 0; i < 10; ++i) {
      values[i] = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      lengths[i] = sqlite3_column_bytes(stmt, i);
    }
    last = sqlite3_column_int64(stmt, 0);
    Line(values, lengths);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return last;
}

long long Server(const char* conninfo, long long after) {
  PGconn* conn = PQconnectdb(conninfo);
  if (PQstatus(conn) != CONNECTION_OK) std::exit(1);
  PQclear(PQexec(conn, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
  const std::string sql = std::string("SELECT ") + kColumns +
                          " FROM \"ITEM EVENTS\" WHERE \"SEQ\" > $1 ORDER BY \"SEQ\" LIMIT " +
                          std::to_string(kPage);
  PQclear(PQprepare(conn, "page", sql.c_str(), 0, nullptr));
  long long last = after;
  const char* values[10];
  int lengths[10];
  for (;;) {
    const std::string from = std::to_string(last);
    const char* parameter = from.c_str();
    PGresult* page = PQexecPrepared(conn, "page", 1, &parameter, nullptr, nullptr, 0);
    if (PQresultStatus(page) != PGRES_TUPLES_OK) std::exit(1);
    const int rows = PQntuples(page);
    for (int row = 0; row < rows; ++row) {
      for (int i = 0; i < 10; ++i) {
        values[i] = PQgetisnull(page, row, i) ? nullptr : PQgetvalue(page, row, i);
        lengths[i] = PQgetlength(page, row, i);
      }
      Line(values, lengths);
    }
    if (rows) last = std::atoll(PQgetvalue(page, rows - 1, 0));
    PQclear(page);
    if (rows < kPage) break;
  }
  PQclear(PQexec(conn, "COMMIT"));
  PQfinish(conn);
  return last;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  out.reserve(kBlock + 4096);
  const long long after = std::atoll(argv[3]);
  const long long last =
      std::strcmp(argv[1], "server") == 0 ? Server(argv[2], after) : Folder(argv[2], after);
  Flush();
  std::fprintf(stderr, "%lld\n", last);
  return 0;
}
