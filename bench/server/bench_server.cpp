// The desk on a server store beside raw libpq doing the same statements, prepared the same way
// (once, the parameters' types left to the server, every value in text form), in the same
// transactions, the sides taking turns run by run:
//   - one UNOS of the dispatch registration window (the row stored, the list and the count
//     re-read, the window repainted) at 10,000 and 1,000,000 items (target: within 2 times),
//     the desk's own part of it (no target, but it should not grow with the store), and the
//     same UNOS on the folder's store (no target);
//   - a counter search by number at 1,000,000 items: the counter window's table finding the
//     last incoming item (target: within 2 times);
//   - preparing the item list of as many value letters as each size, its two statements opened
//     afresh as the command opens them, beside raw libpq reading the same rows and the total
//     (target: within 1.5 times); then, without a target, the dataset's reading of those rows
//     alone, raw libpq reading them in the pages the dataset reads, and the same list on the
//     folder's store.
// The item stores are made once per run by make-sample-store (40 % incoming), the value letters
// in a folder of their own, and copied onto a throwaway server of this program's own
// (tests/pg/test-server), then analysed.
//
// The server commits as an office's does, waiting for its disk (fsync on), as the folder's store
// waits for its own; the disk is this machine's, with whatever else writes to it. The raw side
// leaves out what the desk asks once per table: its columns and whether it keeps counts. Server
// and client share this machine's cores with whatever else runs on it.
//
//   build-release/bench/server/bench_server [--statements FILE] [sizes...]
//                                  default sizes: 10000 1000000; FILE gets the server's log of
//                                  every statement both sides ran, to check they are the same

#include "app/Desk.h"
#include "dispatch/Unit6.h"
#include "platform/db/TTable.h"
#include "platform/db/sql/Compiler.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit10.h"
#include "support/BenchServer.h"
#include "support/DeskParts.h"
#include "support/RawServer.h"
#include "support/SampleStores.h"
#include "support/SilentDialogs.h"
#include "support/Timing.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

QByteArray Number(const char* prefix, int i) {
  return QStringLiteral("%1%2RS").arg(prefix).arg(i, 9, 10, QChar('0')).toLatin1();
}

// The window's UNOS: the clerk's number and office, the button, and the window painted.
void WindowUnos(const char* prefix, int i) {
  KARTOVANJE->DBEdit4->SetText(QString::fromLatin1(Number(prefix, i)));
  KARTOVANJE->DBEdit5->SetText("24680");
  KARTOVANJE->BitBtn1Click();
  KARTOVANJE->repaint();
}

const char* const kListCondition =
    R"("VRSTA" = $1 AND ("PRIMALAC" IS NULL OR "PRIMALAC"::text = '') AND ("PRPOSTA" IS NOT NULL AND )"
    R"("PRPOSTA"::text <> ''))";

// The statements of one UNOS as the desk runs them: the insert in its transaction, then the
// list's moment (the last row id and the kept count) and its first page, then the count.
class RawUnos {
public:
  explicit RawUnos(RawServer& raw)
      : raw_(raw), insert_(raw.Prepare(R"(INSERT INTO "PISMA" ("BROJPOSILJKE", "VRSTA", "DATUM", "PRPOSTA") )"
                                       R"(VALUES ($1, $2, $3, $4) RETURNING rowid)")),
        moment_(raw.Prepare(R"(SELECT (SELECT max(rowid) FROM "PISMA"), (SELECT coalesce(sum("N"), 0) FROM )"
                            R"("PISMA COUNTS" WHERE "VRSTA" = $1 AND "PRIMALAC" = 0 AND "PRPOSTA" = 1))")),
        page_(raw.Prepare(QByteArray(R"(SELECT rowid, * FROM "PISMA" WHERE )") + kListCondition +
                          " AND rowid > $2 AND rowid <= $3 ORDER BY rowid LIMIT $4")),
        count_(raw.Prepare(R"(SELECT coalesce(sum("N"), 0) FROM "PISMA COUNTS" WHERE "BROJPOSILJKE" = 1 AND )"
                           R"("PRIMALAC" = 0 AND "VRSTA" = $1)")) {}

  void operator()(int i) {
    raw_.Exec("BEGIN");
    raw_.Run(insert_,
             {Number("RW", i), "1-VV", QDate::currentDate().toString(Qt::ISODate).toLatin1(), "24680"});
    raw_.Exec("COMMIT");
    raw_.Run(moment_, {"1-VV"});
    raw_.Run(page_, {"1-VV", "-9223372036854775808", raw_.First(), "40"});
    raw_.Run(count_, {"1-VV"});
  }

private:
  RawServer& raw_;
  int insert_, moment_, page_, count_;
};

void PrintRow(const char* what, const Figures& ours, const Figures& raw, double target) {
  const double ratio = ours.median / raw.median;
  std::printf("  %-24s %9.3f [%7.3f..%8.3f] %9.3f [%7.3f..%8.3f] %6.2f  %s (within %.1f)\n", what,
              ours.median, ours.low, ours.high, raw.median, raw.low, raw.high, ratio,
              ratio <= target ? "met" : "MISSED", target);
  std::fflush(stdout);
}

void PrintHeader(const char* desk, const char* raw) {
  std::printf("  %-24s %30s %30s %6s\n", "", desk, raw, "ratio");
}

void Unos(TApplication& application, const QString& store, const QString& folder) {
  const int runs = 101;
  OpenRegistration(application, store);
  RawServer raw(store);
  RawUnos rawUnos(raw);
  int run = 0;
  const std::vector<Figures> unos =
      AlternatingTimed(runs, {[&] { return ElapsedMs([&] { WindowUnos("RR", run++); }); },
                              [&] { return ElapsedMs([&] { rawUnos(run++); }); }});
  application.DestroyForms();
  PrintHeader("server UNOS ms", "raw libpq ms");
  PrintRow("UNOS", unos[0], unos[1], 2.0);
  // What the desk adds to the server's work, which should not grow with the store.
  std::printf("  %-24s %9.3f   the medians' difference, to compare between sizes\n", "the desk's own part",
              unos[0].median - unos[1].median);

  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder);
  OpenRegistration(application, {});
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i)
    ms.push_back(ElapsedMs([&] { WindowUnos("RF", i); }));
  application.DestroyForms();
  QDir::setCurrent(previous);
  const Figures onFolder = FiguresOf(ms);
  std::printf("  %-24s %9.3f [%7.3f..%8.3f]   the server's UNOS is %.2f times it (no target)\n",
              "UNOS on the folder", onFolder.median, onFolder.low, onFolder.high,
              unos[0].median / onFolder.median);
}

void Search(TApplication& application, const QString& store) {
  qputenv("POSTDESK_DATABASE", store.toUtf8());
  RawServer raw(store);
  const QByteArray incoming = R"(("PRIMALAC" IS NOT NULL AND "PRIMALAC"::text <> ''))";
  raw.Run(raw.Prepare("SELECT \"BROJPOSILJKE\" FROM \"PISMA\" WHERE " + incoming +
                      " ORDER BY rowid DESC LIMIT 1"));
  const QByteArray number = raw.First();
  raw.Run(raw.Prepare(R"(SELECT max(rowid) FROM "PISMA")"));
  const QByteArray last = raw.First();
  const int find =
      raw.Prepare("SELECT rowid, * FROM \"PISMA\" WHERE " + incoming +
                  R"( AND rowid > $1 AND rowid <= $2 AND "BROJPOSILJKE" = $3 ORDER BY rowid LIMIT 1)");

  CreateDesk(application);
  TTable table("Table1");
  OpenCounterTable(table);
  const QString text = QString::fromLatin1(number);
  const std::vector<Figures> search =
      Alternating(31, {[&] { table.Locate("BROJPOSILJKE", text); },
                       [&] {
                         raw.Run(find, {"-9223372036854775808", last, number});
                       }});
  std::printf("  the last incoming item, %s\n", number.constData());
  PrintHeader("server search ms", "raw libpq ms");
  PrintRow("search by number", search[0], search[1], 2.0);
  table.Close();
  application.DestroyForms();
}

void ItemList(TApplication& application, const QString& store, const QString& folder, int runs) {
  qputenv("POSTDESK_DATABASE", store.toUtf8());
  RawServer raw(store);
  const int rows =
      raw.Prepare(R"(SELECT rowid, * FROM "PISMA" WHERE "VRSTA" = $1 AND ("PRIMALAC" IS NULL OR )"
                  R"("PRIMALAC"::text = '') ORDER BY rowid)");
  const int total =
      raw.Prepare(R"(SELECT coalesce(sum("N"), 0) FROM "PISMA COUNTS" WHERE "BROJPOSILJKE" = 1 )"
                  R"(AND "VRSTA" = $1 AND "PRIMALAC" = 0)");
  // The same rows in the pages the desk reads them in: its first page, then as many rows as it
  // has read so far, from a page up to a long page at a time.
  const int page =
      raw.Prepare(R"(SELECT rowid, * FROM "PISMA" WHERE "VRSTA" = $1 AND ("PRIMALAC" IS NULL OR )"
                  R"("PRIMALAC"::text = '') AND rowid > $2 AND rowid <= $3 ORDER BY rowid LIMIT $4)");
  const int last = raw.Prepare(R"(SELECT max(rowid) FROM "PISMA")");
  const auto readPaged = [&] {
    raw.Run(last);
    const QByteArray upTo = raw.First();
    QByteArray after = "-9223372036854775808";
    int readSoFar = 0;
    for (int limit = kFirstPageSize;; limit = std::clamp(readSoFar, kPageSize, kLongPageSize)) {
      const int rowsRead = raw.Run(page, {"1-VV", after, upTo, QByteArray::number(limit)});
      if (rowsRead == 0) break;
      readSoFar += rowsRead;
      after = raw.Last();
      if (rowsRead < limit) break;
    }
    raw.Run(total, {"1-VV"});
  };
  Application->CreateForm(POPIS);
  int pages = 0, read = 0;
  const std::vector<Figures> list = Alternating(runs, {[&] {
                                                         OpenValueLetterList();
                                                         pages = POPIS->Prepare().PageCount();
                                                       },
                                                       [&] {
                                                         read = raw.Run(rows, {"1-VV"});
                                                         raw.Run(total, {"1-VV"});
                                                       },
                                                       [&] {
                                                         OpenValueLetterList();
                                                         ReadListedRows();
                                                       },
                                                       readPaged});
  application.DestroyForms();
  std::printf("  the item list: %d pages of %d items\n", pages, read);
  PrintHeader("preparation ms", "raw libpq reading ms");
  PrintRow("item list", list[0], list[1], 1.5);
  std::printf("  %-24s %9.3f [%7.3f..%8.3f]\n", "of which reading rows", list[2].median, list[2].low,
              list[2].high);
  std::printf("  %-24s %9.3f [%7.3f..%8.3f]\n", "raw libpq, desk's pages", list[3].median, list[3].low,
              list[3].high);

  const QString previous = QDir::currentPath();
  QDir::setCurrent(folder);
  qputenv("POSTDESK_DATABASE", "");
  Application->CreateForm(POPIS);
  const std::vector<Figures> onFolder = Alternating(runs, {[&] {
                                                             OpenValueLetterList();
                                                             POPIS->Prepare();
                                                           },
                                                           [&] {
                                                             OpenValueLetterList();
                                                             ReadListedRows();
                                                           }});
  application.DestroyForms();
  QDir::setCurrent(previous);
  std::printf("  %-24s %9.3f [%7.3f..%8.3f]   of which reading rows %.3f (no target)\n",
              "item list on the folder", onFolder[0].median, onFolder[0].low, onFolder[0].high,
              onFolder[1].median);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  SilentDialogs dialogs;
  // --statements FILE: the server's log of every statement both sides ran, kept in FILE.
  QString statements;
  if (argc >= 3 && QByteArray(argv[1]) == "--statements") {
    statements = QString::fromLocal8Bit(argv[2]);
    argc -= 2;
    argv += 2;
  }
  const std::vector<int> sizes = SizesFrom(argc, argv, {10000, 1000000});
  BenchServer server;
  if (!server.Started()) return 1;
  server.WaitForDisk();
  if (!statements.isEmpty()) server.LogStatements(true);
  std::printf("milliseconds: median [range]; ratio = the desk's / raw libpq's\n");
  for (int size : sizes) {
    QTemporaryDir folder;
    if (!MakeSampleStore(folder.path(), size)) return 1;
    const QString store = server.CopyOf(folder.path(), QStringLiteral("items%1").arg(size));
    if (store.isEmpty()) return 1;
    std::printf("%d items\n", size);
    Unos(application, store, folder.path());
    if (size >= 1000000) Search(application, store);
  }
  for (int size : sizes) {
    QTemporaryDir letters;
    FillValueLetters(letters.path(), size);
    const QString store = server.CopyOf(letters.path(), QStringLiteral("letters%1").arg(size));
    if (store.isEmpty()) return 1;
    std::printf("%d value letters\n", size);
    // A list of a million items takes seconds a run.
    ItemList(application, store, letters.path(), size >= 1000000 ? 5 : 15);
  }
  if (!statements.isEmpty()) {
    QFile::remove(statements);
    QFile::copy(server.LogPath(), statements);
  }
  return 0;
}
