// The clerk's actions at 1,000,000 items beside their baselines, both sides taking turns in the
// same run, with the median and the range (ms) of each and the ratio of the medians:
//   - one UNOS of the dispatch registration window, from the Enter on the UNOS button to the
//     window repainted with its list and count, at 1,000,000 items (500,000 of the kind) beside
//     the same at 10,000 items (5,000 of the kind); target: at most 2 times;
//   - the count of a kind's outgoing items through TQuery beside the same count forced to scan
//     the table (raw SQLite, prepared once); target: at most 1/20;
//   - Ctrl+End in a grid of 1,000,000 rows beside Ctrl+Home, each from a freshly opened table,
//     to the grid repainted; target: at most 2 times.
//
//   build-release/bench/app/bench_scale
//
// Left out: the desk's creation and the kind choice before each UNOS (each side starts its own
// desk on its own store, untimed); the first UNOS after start-up is printed on a line of its
// own and the target holds for the later ones; the first opening of a store (the upgrade of an older file);
// painting to a real screen (offscreen platform: the paint is done into the backing store, not
// composed by a display server); the file system cache (the stores are warm after being made).

#include "app/Desk.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TForm.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

void Row(const char* what, const char* ours, const Figures& a, const char* baseline, const Figures& b,
         const char* target) {
  std::printf("%-34s %-22s %9.3f [%9.3f..%9.3f]   %-22s %9.3f [%9.3f..%9.3f]   ratio %7.3f  (target %s)\n",
              what, ours, a.median, a.low, a.high, baseline, b.median, b.low, b.high, a.median / b.median,
              target);
  std::fflush(stdout);
}

void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers), release(QEvent::KeyRelease, key, modifiers);
  QCoreApplication::sendEvent(widget, &press);
  QCoreApplication::sendEvent(widget, &release);
}

// UNOS on the desk of `dir`: the desk is made and the kind chosen untimed, then each Enter on
// the UNOS button is timed to the window repainted. The first UNOS after the desk starts also
// prepares its statements and reads the store's pages into a new connection's cache; the
// second is every later one.
struct UnosTimes {
  double first, later;
};

UnosTimes Unos(TApplication& application, const QString& dir, int& number) {
  QDir::setCurrent(dir);
  CreateDesk(application);
  KARTOVANJEUNOS->Show();
  KARTOVANJEUNOS->ComboBox1->SetText("1-VV");
  KARTOVANJEUNOS->ComboBox1Change();
  QCoreApplication::processEvents();
  double times[2];
  for (double& ms : times) {
    KARTOVANJE->DBEdit4->SetText(QStringLiteral("RN%1RS").arg(++number, 9, 10, QChar('0')));
    KARTOVANJE->DBEdit5->SetText("24680");
    const QString before = KARTOVANJE->Query2->Fields(0)->AsString();
    ms = ElapsedMs([] {
      Press(KARTOVANJE->BitBtn1, Qt::Key_Return);
      QCoreApplication::processEvents();
      KARTOVANJE->repaint();
    });
    if (KARTOVANJE->Query2->Fields(0)->AsString() == before) std::printf("UNOS stored nothing\n");
  }
  application.DestroyForms();
  return {times[0], times[1]};
}

void UnosAtScale(TApplication& application) {
  QTemporaryDir small, large;
  FillValueLetters(small.path(), 5000, 5000);
  FillValueLetters(large.path(), 500000, 500000);
  int number = 0;
  std::vector<double> firstLarge, firstSmall;
  const auto side = [&](const QString& dir, std::vector<double>& first) {
    const UnosTimes times = Unos(application, dir, number);
    first.push_back(times.first);
    return times.later;
  };
  const std::vector<Figures> later = AlternatingTimed(
      15, {[&] { return side(large.path(), firstLarge); }, [&] { return side(small.path(), firstSmall); }});
  Row("one UNOS", "1,000,000 items", later[0], "10,000 items", later[1], "<= 2");
  Row("the first UNOS after start-up", "1,000,000 items", FiguresOf(firstLarge), "10,000 items",
      FiguresOf(firstSmall), "none");
}

void KindCount(const QString& dir) {
  QDir::setCurrent(dir);
  TQuery count("Query2");
  count.SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA");
  count.SQL()->Add("WHERE  PRIMALAC = '' AND VRSTA =:VRSTA");
  count.ParamByName("VRSTA")->SetAsString("1-VV");
  sqlite3* db = nullptr;
  sqlite3_open_v2("PISMA.DB", &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* scan = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT count(*) FROM PISMA NOT INDEXED WHERE (PRIMALAC IS NULL OR PRIMALAC = '') AND "
                     "VRSTA = ?1 AND BROJPOSILJKE IS NOT NULL AND BROJPOSILJKE <> ''",
                     -1, &scan, nullptr);
  sqlite3_bind_text(scan, 1, "1-VV", -1, SQLITE_STATIC);
  qint64 ours = 0, scanned = 0;
  const std::vector<Figures> figures = Alternating(21, {[&] {
                                                          count.Close();
                                                          count.Open();
                                                          ours = count.Fields(0)->AsString().toLongLong();
                                                        },
                                                        [&] {
                                                          sqlite3_step(scan);
                                                          scanned = sqlite3_column_int64(scan, 0);
                                                          sqlite3_reset(scan);
                                                        }});
  sqlite3_finalize(scan);
  sqlite3_close(db);
  if (ours != scanned) std::printf("the counts differ: %lld, %lld\n", ours, scanned);
  Row("a kind's count, 1,000,000 items", "TQuery", figures[0], "forced scan", figures[1], "<= 0.05");
}

void GridJumps(const QString& dir) {
  QDir::setCurrent(dir);
  TTable table("Table1");
  table.SetTableName("PISMA.DB");
  TDataSource source(&table);
  auto form = std::make_unique<TForm>();
  form->resize(400, 400);
  auto* grid = new TDBGrid(form.get());
  grid->setGeometry(0, 0, 380, 380);
  grid->AddColumn("BROJPOSILJKE");
  grid->SetDataSource(&source);
  form->show();
  const auto reopen = [&] {
    table.Close();
    table.Open();
    QCoreApplication::processEvents();
  };
  const auto jump = [&](int key) {
    return ElapsedMs([&] {
      Press(grid, key, Qt::ControlModifier);
      grid->viewport()->repaint();
    });
  };
  const std::vector<Figures> figures = AlternatingTimed(21, {[&] {
                                                               reopen();
                                                               return jump(Qt::Key_End);
                                                             },
                                                             [&] {
                                                               reopen();
                                                               Press(grid, Qt::Key_End, Qt::ControlModifier);
                                                               QCoreApplication::processEvents();
                                                               return jump(Qt::Key_Home);
                                                             }});
  if (table.RecNo() != 1) std::printf("Ctrl+Home did not reach the first row\n");
  Row("grid of 1,000,000 rows", "Ctrl+End", figures[0], "Ctrl+Home", figures[1], "<= 2");
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const QString previous = QDir::currentPath();
  UnosAtScale(application);
  {
    QTemporaryDir store;
    FillValueLetters(store.path(), 500000, 500000);
    KindCount(store.path());
    GridJumps(store.path());
  }
  QDir::setCurrent(previous);
  return 0;
}
