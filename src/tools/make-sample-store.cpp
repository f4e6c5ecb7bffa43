// make-sample-store DIR N [INCOMING]: fills DIR with N realistic items and a few bag-count rows,
// creating the tables when they are missing; INCOMING is the percentage of incoming items (40
// unless given). Items are appended in one transaction; the same arguments give the same items
// (dates count back from today).
#include "options/ProgramOptions.h"
#include "store/CreateTables.h"
#include "store/KindCodes.h"
#include "store/Layout.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <random>
#include <sqlite3.h>

namespace {

// Accepts the success codes of open, prepare, step and exec alike, so one test serves them all.
bool Check(sqlite3* db, int rc, const char* what) {
  if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  std::fprintf(stderr, "make-sample-store: %s: %s\n", what, sqlite3_errmsg(db));
  return false;
}

// Empty text is stored as NULL, which is how the item loop leaves a column blank. SQLITE_TRANSIENT
// makes SQLite copy the bytes, since the local buffer is gone before the statement is stepped.
void BindText(sqlite3_stmt* stmt, int index, const QString& text) {
  if (text.isEmpty()) {
    sqlite3_bind_null(stmt, index);
    return;
  }
  const QByteArray bytes = text.toUtf8();
  sqlite3_bind_text(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void BindNumber(sqlite3_stmt* stmt, int index, double value, bool blank) {
  if (blank)
    sqlite3_bind_null(stmt, index);
  else
    sqlite3_bind_double(stmt, index, value);
}

const char* const kSurnames[] = {"PETROVIC",   "JOVANOVIC", "NIKOLIC",  "MARKOVIC",  "DJORDJEVIC",
                                 "STOJANOVIC", "ILIC",      "PAVLOVIC", "MILOSEVIC", "TODOROVIC"};
const char* const kNames[] = {"MARKO", "JELENA", "NIKOLA",  "MILICA", "STEFAN",
                              "ANA",   "DRAGAN", "SNEZANA", "IVAN",   "VESNA"};
// The repeated first entry makes half of the eight equally likely picks the same office.
const int kOffices[] = {24680, 24680, 24680, 24680, 11000, 21000, 35700, 18000};

const ProgramUsage usage{"make-sample-store",
                         "Usage: make-sample-store DIR N [INCOMING]\n"
                         "Fills the folder DIR with N sample items and a few bag counts, for benchmarks\n"
                         "and demonstrations, making the folder and its tables when they are missing.\n"
                         "INCOMING is the percentage of incoming items (40 unless given).\n"
                         "\n"
                         "Options:\n"
                         "  -h, --help  print this usage and exit\n"
                         "  --version   print the version and exit\n",
                         {},
                         2,
                         3};

} // namespace

int main(int argc, char** argv) {
  ProgramOptions options;
  if (const std::optional<int> exit = ReadCommandLine(argc, argv, usage, options)) return *exit;
  const QStringList& arguments = options.arguments;
  const QDir dir(arguments[0]);
  bool ok = false;
  const long long count = arguments[1].toLongLong(&ok);
  if (!ok || count < 0) {
    std::fprintf(stderr, "make-sample-store: N must be a whole number >= 0\n");
    return 2;
  }
  // Without a third argument, ok is still true from parsing N, so the test below covers both
  // cases.
  const int incomingPercent = arguments.size() == 3 ? arguments[2].toInt(&ok) : 40;
  if (!ok || incomingPercent < 0 || incomingPercent > 100) {
    std::fprintf(stderr, "make-sample-store: INCOMING must be a percentage from 0 to 100\n");
    return 2;
  }
  if (!dir.exists() && !QDir().mkpath(dir.path())) {
    std::fprintf(stderr, "make-sample-store: cannot create %s\n", dir.path().toLocal8Bit().constData());
    return 1;
  }
  // Both files are made before either is filled. An existing file is kept, so a second run appends
  // to it.
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    const QString path = dir.filePath(layout->fileName);
    if (QFileInfo::exists(path)) continue;
    const QString error = CreateTableFile(path, *layout);
    if (!error.isEmpty()) {
      std::fprintf(stderr, "make-sample-store: %s\n", error.toLocal8Bit().constData());
      return 1;
    }
  }

  // The fixed seed and plain modulo keep the sequence repeatable, where the standard distributions
  // may differ between libraries. Adding or removing a draw changes the items after it.
  std::mt19937_64 random(20240601);
  // True for draws below percent: 0 never succeeds and 100 always does.
  auto chance = [&](int percent) { return int(random() % 100) < percent; };
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  const QDate today = QDate::currentDate();
  const auto& kinds = KindCodes();
  // One weight per kind, in the order of KindCodes() and of the prefixes below. They must add up
  // to 100, or the search for a kind could run past the end.
  const int kindWeights[] = {20, 20, 25, 20, 15};

  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(dir.filePath(layout->fileName));
    // Without SQLITE_OPEN_CREATE, a file that has vanished since the check above is an error and
    // not a new empty database.
    if (!Check(db, sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr), "open")) return 1;
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray sql = InsertRowSql(*layout).toUtf8();
    if (!Check(db, sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), "prepare")) return 1;
    const bool items = layout == &PismaLayout();
    // Bag rows grow slowly with N: 0 gives one, 1000 gives two, and 2000 or more gives three.
    const long long rows = items ? count : std::min<long long>(3, count / 1000 + 1);
    for (long long n = 0; n < rows; ++n) {
      if (items) {
        int roll = pick(100), kind = 0;
        // A roll of 45 drops to 25 and then to 5, which is below the third weight, so kind ends as
        // 2.
        while (roll >= kindWeights[kind]) {
          roll -= kindWeights[kind];
          ++kind;
        }
        const QString code = kinds[kind].code;
        const bool incoming = chance(incomingPercent);
        static const char* const prefixes[] = {"VV", "CC", "RR", "EE", "RU"};
        // About one item in a hundred has no number. Otherwise the digits are padded to nine, so
        // 42 with the first prefix gives VV000000042RS.
        const QString number = chance(1) ? QString()
                                         : QStringLiteral("%1%2RS")
                                               .arg(prefixes[kind])
                                               .arg(qulonglong(random() % 1000000000ULL), 9, 10, QChar('0'));
        const QString recipient =
            incoming ? QStringLiteral("%1 %2").arg(kSurnames[pick(10)], kNames[pick(10)]) : QString();
        static const char* const subKinds[] = {"ARS", "AR", "R"};
        const QString subKind = code == "5-R UPS" && incoming && chance(70) ? subKinds[pick(3)] : "";
        // The second chance applies only to the 70 percent left by the first, so about 30 percent
        // get DA, 10.5 percent NE and the rest nothing.
        const QString mark = code == "4-PE" ? (chance(30) ? "DA" : chance(15) ? "NE" : "") : "";
        BindText(stmt, 1, number);
        BindText(stmt, 2, code);
        BindText(stmt, 3, subKind);
        // Dates run from today back to 20 days ago.
        BindText(stmt, 4, today.addDays(-pick(21)).toString(Qt::ISODate));
        BindNumber(stmt, 5, kOffices[pick(8)], chance(3));
        BindText(stmt, 6, recipient);
        // The last argument says when to leave the amount blank: for every outgoing item and half
        // of the incoming ones. Amounts here run from 500 to 20000 in steps of 500.
        BindNumber(stmt, 7, 500 * (1 + pick(40)), !incoming || chance(50));
        BindNumber(stmt, 8, 100 * (1 + pick(100)), !incoming || chance(70));
        BindNumber(stmt, 9, 50 * (1 + pick(20)), !incoming || chance(40));
        BindText(stmt, 10, mark);
        // The number is the item's position in this run, counting outgoing items too, so incoming
        // numbers have gaps and start over in the next run.
        BindText(stmt, 11, incoming ? QString::number(n + 1) : QString());
      } else {
        for (int field = 1; field <= 5; ++field)
          sqlite3_bind_int64(stmt, field, 1 + pick(6));
      }
      // Leaving here skips the COMMIT, so this table's new rows are not kept, while items
      // committed in the first pass stay when the bag counts fail.
      if (!Check(db, sqlite3_step(stmt), "insert")) return 1;
      // A stepped statement must be reset before it can be bound again. Reset keeps the old
      // bindings, so each pass has to bind every parameter, blanks included.
      sqlite3_reset(stmt);
    }
    // The statement goes first because sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(stmt);
    if (!Check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit")) return 1;
    sqlite3_close(db);
  }
  return 0;
}
