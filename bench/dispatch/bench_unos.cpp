// One UNOS of the dispatch registration window (store the row, reopen the list and the count)
// on stores of growing size, beside raw SQLite doing the same insert and the same two reads in
// the same run, the sides taking turns run by run. Both sides read the count the table file
// keeps. The figures leave out painting the window.
//
//   build/bench/dispatch/bench_unos [sizes...]     default sizes: 10000 100000 1000000

#include "app/Desk.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "support/RawStore.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

QByteArray Number(const char* prefix, int i) {
  return QStringLiteral("%1%2RS").arg(prefix).arg(i, 9, 10, QChar('0')).toLatin1();
}

// The window's UNOS: the clerk's number and office, then the button.
void WindowUnos(int i) {
  KARTOVANJE->DBEdit4->SetText(QString::fromLatin1(Number("RR", i)));
  KARTOVANJE->DBEdit5->SetText("24680");
  KARTOVANJE->BitBtn1Click();
}

// The same row stored and the same two reads, the list read to its first row. The count reads
// the count the table file keeps, as the desk's count does, instead of counting the rows.
// Statements are prepared once, as the layer keeps its own prepared.
class RawUnos {
public:
  RawUnos() {
    insert_ = store_.Prepare(
        "INSERT INTO PISMA (BROJPOSILJKE, PRPOSTA, DATUM, VRSTA) VALUES (?1, 24680, ?2, '1-VV')");
    list_ =
        store_.Prepare("SELECT rowid, * FROM PISMA WHERE VRSTA = ?1 AND (PRIMALAC IS NULL OR PRIMALAC = '') "
                       "AND PRPOSTA IS NOT NULL ORDER BY rowid");
    count_ = store_.Prepare("SELECT coalesce(sum(N), 0) FROM \"PISMA COUNTS\" "
                            "WHERE BROJPOSILJKE = 1 AND PRIMALAC = 0 AND VRSTA = ?1");
  }

  void operator()(int i) {
    const QByteArray number = Number("RW", i);
    const QByteArray date = Date().toString(Qt::ISODate).toLatin1();
    sqlite3_bind_text(insert_, 1, number.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, date.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
    for (sqlite3_stmt* read : {list_, count_}) {
      sqlite3_bind_text(read, 1, "1-VV", -1, SQLITE_STATIC);
      sqlite3_step(read);
      sqlite3_reset(read);
    }
  }

private:
  RawStore store_;
  sqlite3_stmt *insert_, *list_, *count_;
};

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const std::vector<int> sizes = SizesFrom(argc, argv, {10000, 100000, 1000000});

  std::printf("milliseconds: median [range]; ratio = UNOS / raw SQLite\n");
  std::printf("%10s %30s %30s %7s\n", "items", "UNOS", "raw SQLite", "ratio");
  for (int size : sizes) {
    QTemporaryDir dir;
    if (!MakeSampleStore(dir.path(), size)) return 1;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const int runs = size >= 1000000 ? 7 : 21;
    CreateDesk(application);
    KARTOVANJEUNOS->Show();
    KARTOVANJEUNOS->ComboBox1->SetText("1-VV");
    KARTOVANJEUNOS->ComboBox1Change();
    {
      RawUnos raw;
      int window = 0, baseline = 0;
      const std::vector<Figures> unos =
          Alternating(runs, {[&] { WindowUnos(++window); }, [&] { raw(++baseline); }});
      std::printf("%10d %9.2f [%7.2f..%8.2f] %9.2f [%7.2f..%8.2f] %7.2f\n", size, unos[0].median, unos[0].low,
                  unos[0].high, unos[1].median, unos[1].low, unos[1].high, unos[0].median / unos[1].median);
    }
    application.DestroyForms();
    QDir::setCurrent(previous);
  }
  return 0;
}
