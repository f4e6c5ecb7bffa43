// The counter window on stores of growing size of which a fifth are incoming items, beside raw
// SQLite doing the same work in the same run, the sides taking turns run by run:
//   - activation: the window's Refresh of its view to its first page of rows (40), with the
//     grid and the data edits following, against raw SQLite reading the same page;
//   - a search by number and by recipient of the last incoming item in store order, as the
//     window's table finds it, against raw SQLite finding the same row through its index, and
//     against the same raw search forced to scan the table (NOT INDEXED).
// Raw SQLite prepares each statement once, as the layer keeps its statements prepared. The
// figures leave out painting, and the grid scrolling to a found row: it reads the rows up to
// it, which the last column, one whole click of the window's search with its two boxes, shows.
//
//   build-release/bench/delivery/bench_isporuka [sizes...]     default sizes: 100000 1000000

#include "app/Desk.h"
#include "delivery/Unit7.h"
#include "platform/ui/TApplication.h"
#include "support/DeskParts.h"
#include "support/RawStore.h"
#include "support/SampleStores.h"
#include "support/SilentDialogs.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Binds the searched value, if any, and reads every row; the number of rows.
int Read(sqlite3_stmt* statement, const QByteArray& value = {}) {
  if (!value.isNull()) sqlite3_bind_text(statement, 1, value.constData(), -1, SQLITE_TRANSIENT);
  return ReadAllRows(statement);
}

const char* const kIncoming = "(PRIMALAC IS NOT NULL AND PRIMALAC <> '')";

void PrintRow(const char* what, const Figures& ours, const Figures& raw, const Figures* scan) {
  std::printf("  %-22s %9.3f [%7.3f..%8.3f] %9.3f [%7.3f..%8.3f] %6.2f", what, ours.median, ours.low,
              ours.high, raw.median, raw.low, raw.high, ours.median / raw.median);
  if (scan) std::printf(" %10.3f %8.1f", scan->median, scan->median / ours.median);
  std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  SilentDialogs dialogs;
  const std::vector<int> sizes = SizesFrom(argc, argv, {100000, 1000000});

  std::printf("milliseconds: median [range]; ratio = window / raw; scan = forced table scan, and how "
              "many times slower it is than the window's table\n");
  for (int size : sizes) {
    QTemporaryDir dir;
    if (!MakeSampleStore(dir.path(), size, 20)) return 1;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const int runs = 31;
    RawStore raw;
    // The sample's recipients repeat; the last incoming item gets one of its own, so that the
    // search by recipient finds the last item too.
    sqlite3_step(raw.Prepare(QStringLiteral("UPDATE PISMA SET PRIMALAC = 'POSLEDNJI PRIMALAC' WHERE rowid = "
                                            "(SELECT max(rowid) FROM PISMA WHERE %1)")
                                 .arg(kIncoming)
                                 .toUtf8()
                                 .constData()));
    CreateDesk(application);
    ISPORUKA->Show(); // its grid follows the view only while it is shown

    sqlite3_stmt* last = raw.Prepare(
        (QStringLiteral("SELECT BROJPOSILJKE, PRIMALAC FROM PISMA WHERE %1 ORDER BY rowid DESC LIMIT 1")
             .arg(kIncoming))
            .toUtf8()
            .constData());
    sqlite3_step(last);
    const QByteArray number = reinterpret_cast<const char*>(sqlite3_column_text(last, 0));
    const QByteArray recipient = reinterpret_cast<const char*>(sqlite3_column_text(last, 1));
    sqlite3_reset(last);
    std::printf("%d items, %d incoming; the last one %s for %s\n", size, int(ISPORUKA->Table1->RecordCount()),
                number.constData(), recipient.constData());
    std::printf("  %-22s %30s %30s %6s %10s %8s\n", "", "window", "raw SQLite", "ratio", "scan", "x");

    sqlite3_stmt* firstPage =
        raw.Prepare(QStringLiteral("SELECT rowid, * FROM PISMA WHERE %1 ORDER BY rowid LIMIT 40")
                        .arg(kIncoming)
                        .toUtf8()
                        .constData());
    const std::vector<Figures> activation =
        Alternating(runs, {[] { ISPORUKA->FormActivate(); }, [&] { Read(firstPage); }});
    PrintRow("activation", activation[0], activation[1], nullptr);

    // The window's table, without the grid that follows it.
    TTable table("Table1");
    OpenCounterTable(table);
    for (const auto& [field, value] : {std::pair{"BROJPOSILJKE", number}, std::pair{"PRIMALAC", recipient}}) {
      const QByteArray where =
          QStringLiteral("WHERE %1 AND %2 = ?1 ORDER BY rowid LIMIT 1").arg(kIncoming, field).toUtf8();
      sqlite3_stmt* indexed = raw.Prepare("SELECT rowid, * FROM PISMA " + where);
      sqlite3_stmt* scanned = raw.Prepare("SELECT rowid, * FROM PISMA NOT INDEXED " + where);
      const QString text = QString::fromUtf8(value);
      const std::vector<Figures> search =
          Alternating(runs, {[&] { table.Locate(field, text); }, [&] { Read(indexed, value); }});
      // Apart, so that its sweep of the caches does not slow the other two.
      const Figures scan = Alternating(7, {[&] { Read(scanned, value); }}).front();
      PrintRow(field == QStringLiteral("PRIMALAC") ? "search by recipient" : "search by number", search[0],
               search[1], &scan);
    }

    ISPORUKA->Edit1->SetText(QString::fromUtf8(number));
    std::vector<double> clicks;
    for (int run = 0; run < 3; ++run) {
      ISPORUKA->Table1->First();
      ISPORUKA->FormActivate(); // the grid holds its first page again
      clicks.push_back(ElapsedMs([] { ISPORUKA->BitBtn3Click(); }));
    }
    std::printf("  one click of PRETRAGA PO BROJU, grid included: %.1f ms\n", FiguresOf(clicks).median);

    application.DestroyForms();
    QDir::setCurrent(previous);
  }
  return 0;
}
