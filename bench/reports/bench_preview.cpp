// bench_preview: how soon the preview of a long item list takes the clerk's first Page Down,
// beside the preview of a one-page list in the same run, the two taking turns. Each run times
// the menu command from its start to the Page Down handled and the window repainted on the
// next page (on a one-page list, to the key handled and the window repainted); the key is
// pressed as soon as the preview has painted its first page and holds a second one. The figures leave out the
// screen's own flush and the time a key spends in the window system before it reaches the program.
//
//   bench_preview [pages] [runs]     default: 3000 pages, 11 runs

#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit10.h"
#include "reports/frame/TPreviewWindow.h"
#include "support/PreviewWatch.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

// Runs the command; from inside its preview, once the first page is painted and a second page
// is there (or the only page is), presses Page Down, repaints, and closes. Returns the
// milliseconds from the command to that repaint.
double FirstPageDown(void (TNAVIGATOR::*command)(), int* pagesShown) {
  const PreviewReached reached =
      UntilPreview([&] { (NAVIGATOR->*command)(); },
                   [](const TPreviewWindow& window) { return window.PageCount() >= 2 || window.Prepared(); },
                   [](TPreviewWindow& window) {
                     QTest::keyClick(&window, Qt::Key_PageDown);
                     window.repaint();
                   });
  *pagesShown = reached.page;
  return reached.ms;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const int pages = argc > 1 ? std::atoi(argv[1]) : 3000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
  QTemporaryDir dir;
  FillValueLetters(dir.path(), 36 + 39 * (pages - 1), 20); // and the one-page list of packages
  QDir::setCurrent(dir.path());
  application.CreateForm(NAVIGATOR);
  application.CreateForm(POPIS);

  int longShown = 0, shortShown = 0;
  const std::vector<Figures> figures =
      Alternating(runs, {[&] { FirstPageDown(&TNAVIGATOR::VREDNOSNAPISMA2Click, &longShown); },
                         [&] { FirstPageDown(&TNAVIGATOR::PAKETI2Click, &shortShown); }});
  std::printf("first Page Down, from the menu command to the page repainted, ms: median [range]\n");
  std::printf("  %5d-page list %9.2f [%7.2f..%8.2f] (then on page %d)\n", pages, figures[0].median,
              figures[0].low, figures[0].high, longShown);
  std::printf("  %5d-page list %9.2f [%7.2f..%8.2f] (then on page %d)\n", 1, figures[1].median,
              figures[1].low, figures[1].high, shortShown);
  std::printf("  ratio %.2f (target at most 2)\n", figures[0].median / figures[1].median);
  application.DestroyForms();
  return 0;
}
