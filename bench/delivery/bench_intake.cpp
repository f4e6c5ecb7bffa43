// The intake window on stores of growing size of which a fifth are incoming items, beside raw
// SQLite doing the same work in the same run, the sides taking turns run by run:
//   - one UNOS: the click stores the row being entered, reopens the list of the kind's incoming
//     items to its first page and their count, and the window is repainted; raw SQLite makes the
//     same insert and reads the same first page and count;
//   - STAMPA: the delivery book of one date and kind, from the click to every page prepared and
//     the intake window shown again; raw SQLite reads every column of the same rows.
// Raw SQLite prepares each statement once, as the layer keeps its statements prepared. The
// figures leave out the preview window itself (a stand-in takes the prepared pages) and the
// flush of the painted window to a screen.
//
//   build-release/bench/delivery/bench_intake [sizes...]     default sizes: 100000 1000000

#include "app/Desk.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "reports/frame/TPreviewService.h"
#include "reports/frame/TReportPreparation.h"
#include "support/RawStore.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

namespace {

// Prepares every page and closes at once.
class PreparingPreview : public TPreviewService {
public:
  void Show(TQuickRep&, TReportPreparation& preparation) override {
    preparation.Finish();
    pages = preparation.Document().Pages.size();
  }
  size_t pages = 0;
};

class Raw {
public:
  Raw() {
    insert_ = store_.Prepare("INSERT INTO PISMA (BROJPOSILJKE, PRPOSTA, PRIMALAC, DATUM, VRSTA) "
                             "VALUES (?1, 24680, 'PETROVIC ANA', ?2, '2-CC')");
    list_ = store_.Prepare(
        "SELECT rowid, * FROM PISMA WHERE VRSTA = ?1 AND PRIMALAC IS NOT NULL AND PRIMALAC <> '' "
        "ORDER BY rowid LIMIT 40");
    count_ =
        store_.Prepare("SELECT COUNT(BROJPOSILJKE) FROM PISMA WHERE PRIMALAC IS NOT NULL AND PRIMALAC <> '' "
                       "AND VRSTA = ?1");
    book_ = store_.Prepare(
        "SELECT rowid, * FROM PISMA WHERE DATUM = ?2 AND VRSTA = ?1 AND BROJPOSILJKE IS NOT NULL "
        "AND BROJPOSILJKE <> '' AND PRIMALAC IS NOT NULL AND PRIMALAC <> '' ORDER BY rowid");
  }

  void Unos(int i) {
    const QByteArray number = QStringLiteral("RW%1RS").arg(i, 9, 10, QChar('0')).toLatin1();
    const QByteArray today = Date().toString(Qt::ISODate).toLatin1();
    sqlite3_bind_text(insert_, 1, number.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_, 2, today.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
    Read(list_, "2-CC");
    Read(count_, "2-CC");
  }
  int Book(const QByteArray& date) { return Read(book_, "2-CC", date); }

private:
  static int Read(sqlite3_stmt* statement, const char* first, const QByteArray& second = {}) {
    sqlite3_bind_text(statement, 1, first, -1, SQLITE_STATIC);
    if (!second.isNull()) sqlite3_bind_text(statement, 2, second.constData(), -1, SQLITE_TRANSIENT);
    return ReadAllRows(statement);
  }

  RawStore store_;
  sqlite3_stmt *insert_, *list_, *count_, *book_;
};

void PrintRow(const char* what, const Figures& ours, const Figures& raw) {
  std::printf("  %-10s %9.2f [%7.2f..%8.2f] %9.2f [%7.2f..%8.2f] %6.2f\n", what, ours.median, ours.low,
              ours.high, raw.median, raw.low, raw.high, ours.median / raw.median);
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  PreparingPreview preview;
  SetPreviewService(&preview);
  const std::vector<int> sizes = SizesFrom(argc, argv, {100000, 1000000});

  std::printf("milliseconds: median [range]; ratio = window / raw SQLite\n");
  for (int size : sizes) {
    QTemporaryDir dir;
    if (!MakeSampleStore(dir.path(), size, 20)) return 1;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    CreateDesk(application);
    DOSTAVAUNOS->Show();
    DOSTAVAUNOS->ComboBox1->SetText("2-CC");
    DOSTAVAUNOS->ComboBox1Change();
    Raw raw;
    std::printf("%d items; %d incoming of the kind 2-CC\n", size, PISMADOSTAVA->DBEdit3->Text().toInt());
    std::printf("  %-10s %30s %30s %6s\n", "", "window", "raw SQLite", "ratio");

    int window = 0, baseline = 0;
    const auto windowUnos = [&] {
      PISMADOSTAVA->DBEdit4->SetText(QStringLiteral("CC%1RS").arg(++window, 9, 10, QChar('0')));
      PISMADOSTAVA->DBEdit6->SetText("PETROVIC ANA");
      PISMADOSTAVA->BitBtn1Click();
      PISMADOSTAVA->repaint();
    };
    const std::vector<Figures> unos =
        Alternating(size >= 1000000 ? 11 : 31, {windowUnos, [&] { raw.Unos(++baseline); }});
    PrintRow("UNOS", unos[0], unos[1]);

    // The book of yesterday, a full day of the sample's items.
    const QDate yesterday = Date().addDays(-1);
    DOSTAVAUNOS->Edit1->SetText(DateToStr(yesterday));
    const QByteArray date = yesterday.toString(Qt::ISODate).toLatin1();
    int lines = 0;
    const std::vector<Figures> stampa =
        Alternating(11, {[] { PISMADOSTAVA->BitBtn3Click(); }, [&] { lines = raw.Book(date); }});
    PrintRow("STAMPA", stampa[0], stampa[1]);
    std::printf("  the book: %d items on %zu pages\n", lines, preview.pages);

    application.DestroyForms();
    QDir::setCurrent(previous);
  }
  SetPreviewService(nullptr);
  return 0;
}
