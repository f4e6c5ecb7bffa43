// The first showing of each window after start-up at 1,000,000 items beside the same at 10,000
// items, both sides taking turns in the same run, with the median and the range (ms) of each
// and the ratio of the medians: the four window commands of the main menu, each from the
// command to the window repainted, and a kind picked in each kind chooser, from the pick to the
// list window repainted with its list and count. Each run starts its own desk on its store
// (untimed), so every showing is the window's first. A clerk's session feels the same at any
// size when the ratios stay near 1.
//
//   build-release/bench/app/bench_firstshow
//
// Left out: the desk's creation (bench_firstpaint times start-up); painting to a real screen
// (offscreen platform); the file system cache (the stores are warm after being made); the
// first opening of an older store.

#include "app/Desk.h"
#include "app/Unit1.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TComboBox.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TMainMenu.h"
#include "support/SampleStores.h"
#include "support/ScaleTable.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

struct Showing {
  const char* what;
  // Untimed preparation on the fresh desk, then the timed step, which returns the window shown.
  std::function<void()> prepare;
  std::function<TForm*()> step;
};

// A kind picked in a chooser's kind box as the clerk picks it: the text, then its change handler.
template <class Chooser> TForm* Pick(Chooser* chooser, TForm* list) {
  chooser->ComboBox1->SetText("1-VV");
  chooser->ComboBox1Change();
  return list;
}

const std::vector<Showing>& Showings() {
  static const std::vector<Showing> showings = {
      {"DOSTAVA / UNOS", [] {},
       [] {
         NAVIGATOR->UNOS1->trigger();
         return static_cast<TForm*>(DOSTAVAUNOS);
       }},
      {"ISPORUKA / ISPORUCI", [] {},
       [] {
         NAVIGATOR->ISPORUCI1->trigger();
         return static_cast<TForm*>(ISPORUKA);
       }},
      {"KARTOVANJE / UNOS PISAMA", [] {},
       [] {
         NAVIGATOR->UNOS2->trigger();
         return static_cast<TForm*>(KARTOVANJEUNOS);
       }},
      {"KARTOVANJE / UNOS VRECA", [] {},
       [] {
         NAVIGATOR->UNOSVRECA1->trigger();
         return static_cast<TForm*>(VRECE);
       }},
      {"delivery kind picked", [] { NAVIGATOR->UNOS1->trigger(); },
       [] { return Pick(DOSTAVAUNOS, PISMADOSTAVA); }},
      {"dispatch kind picked", [] { NAVIGATOR->UNOS2->trigger(); },
       [] { return Pick(KARTOVANJEUNOS, KARTOVANJE); }},
  };
  return showings;
}

double FirstShowing(TApplication& application, const QString& dir, const Showing& showing) {
  QDir::setCurrent(dir);
  CreateDesk(application);
  NAVIGATOR->Show();
  showing.prepare();
  QCoreApplication::processEvents();
  const double ms = ElapsedMs([&] {
    TForm* shown = showing.step();
    QCoreApplication::processEvents();
    shown->repaint();
  });
  application.DestroyForms();
  return ms;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const QString previous = QDir::currentPath();
  QTemporaryDir small, large;
  if (!MakeSampleStore(small.path(), 10000) || !MakeSampleStore(large.path(), 1000000)) return 1;
  const ScaleTable table{28, 6};
  table.Header("first showing");
  for (const Showing& showing : Showings()) {
    const std::vector<Figures> figures =
        AlternatingTimed(11, {[&] { return FirstShowing(application, large.path(), showing); },
                              [&] { return FirstShowing(application, small.path(), showing); }});
    table.Row(showing.what, figures[0], figures[1]);
  }
  QDir::setCurrent(previous);
  return 0;
}
