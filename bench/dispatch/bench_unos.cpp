// One UNOS of the dispatch registration window (store the row, reopen the list and the count)
// on stores of growing size, beside raw SQLite doing the same insert and the same two selects
// in the same run.
//
//   build/bench/dispatch/bench_unos [sizes...]     default sizes: 10000 100000 1000000

#include "app/Desk.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// The same row stored and the same two reads, each list read to its first row.
class RawUnos {
public:
  RawUnos() {
    sqlite3_open_v2("PISMA.DB", &db_, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
  }
  ~RawUnos() { sqlite3_close(db_); }

  void operator()(int i) {
    const QByteArray number = Number("RW", i);
    const QByteArray date = Date().toString(Qt::ISODate).toLatin1();
    Run("INSERT INTO PISMA (BROJPOSILJKE, PRPOSTA, DATUM, VRSTA) VALUES (?1, 24680, ?2, '1-VV')", number,
        date);
    Run("SELECT rowid, * FROM PISMA WHERE VRSTA = ?1 AND (PRIMALAC IS NULL OR PRIMALAC = '') AND PRPOSTA IS "
        "NOT "
        "NULL ORDER BY rowid",
        "1-VV");
    Run("SELECT COUNT(BROJPOSILJKE) FROM PISMA WHERE (PRIMALAC IS NULL OR PRIMALAC = '') AND VRSTA = ?1",
        "1-VV");
  }

private:
  void Run(const char* sql, const QByteArray& first, const QByteArray& second = {}) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, first.constData(), -1, SQLITE_TRANSIENT);
    if (!second.isEmpty()) sqlite3_bind_text(statement, 2, second.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
  }
  sqlite3* db_ = nullptr;
};

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const std::vector<int> sizes = SizesFrom(argc, argv, {10000, 100000, 1000000});

  std::printf("%10s %14s %14s %10s\n", "items", "UNOS ms", "raw SQLite ms", "ratio");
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
    const double unos = MedianMs(runs, WindowUnos);
    application.DestroyForms();
    RawUnos raw;
    const double baseline = MedianMs(runs, [&](int i) { raw(i); });
    std::printf("%10d %14.2f %14.2f %10.2f\n", size, unos, baseline, unos / baseline);
    QDir::setCurrent(previous);
  }
  return 0;
}
