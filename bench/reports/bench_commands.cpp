// Every report command of the main menu at 1,000,000 items beside the same at 10,000 items,
// both sides taking turns in the same run, with the median and the range (ms) of each and the
// ratio of the medians: from the menu command to its preview's first page painted, which is
// what the clerk waits for before reading and paging. Both stores are realistic sample stores
// (make-sample-store), each side with a desk of its own, made once.
//
//   build-release/bench/reports/bench_commands [runs]     default 7 runs
//
// Left out: the rest of a long report's preparation, which the preview does while it takes
// the clerk's keys (bench_preview); painting to a real screen (offscreen platform); the file
// system cache (the stores are warm after being made).

#include "app/Desk.h"
#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "support/PreviewWatch.h"
#include "support/SampleStores.h"
#include "support/ScaleTable.h"
#include "support/Timing.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

struct Command {
  const char* name;
  void (TNAVIGATOR::*handler)();
};

const Command kCommands[] = {
    {"KARTE / V KARTA", &TNAVIGATOR::VKARTA1Click},
    {"KARTE / PV KARTA", &TNAVIGATOR::PVKARTA1Click},
    {"KARTE / PE KARTA / PE PISMA", &TNAVIGATOR::PEPISMA2Click},
    {"KARTE / PE KARTA / PE PAKETI", &TNAVIGATOR::PEPAKETIVANVRECE1Click},
    {"KARTE / OSTATKA", &TNAVIGATOR::OSTATKA1Click},
    {"POPISI / VREDNOSNA PISMA", &TNAVIGATOR::VREDNOSNAPISMA2Click},
    {"POPISI / PAKETI", &TNAVIGATOR::PAKETI2Click},
    {"POPISI / R INO", &TNAVIGATOR::RINO2Click},
    {"POPISI / PE / PE PISMA", &TNAVIGATOR::PEPISMA3Click},
    {"POPISI / PE / PE PAKETI", &TNAVIGATOR::PEPAKETIVANVRECE2Click},
    {"SPISKOVI / V SPISAK", &TNAVIGATOR::VSPISAK1Click},
    {"SPISKOVI / PV SPISAK", &TNAVIGATOR::PVSPISAK1Click},
    {"SPISKOVI / Z SPISAK", &TNAVIGATOR::ZSPISAK1Click},
    {"SPISKOVI / PE SPISAK / PE PISMA", &TNAVIGATOR::PEPISMA1Click},
    {"OSTATAK / VREDNOSNA PISMA", &TNAVIGATOR::VREDNOSNAPISMA1Click},
    {"OSTATAK / PAKETI", &TNAVIGATOR::PAKETI1Click},
    {"OSTATAK / R INO", &TNAVIGATOR::RINO1Click},
};

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
  const QString previous = QDir::currentPath();
  QTemporaryDir small, large;
  if (!MakeSampleStore(small.path(), 10000) || !MakeSampleStore(large.path(), 1000000)) return 1;
  const ScaleTable table{34, 5};
  table.Header("to the first page");
  for (const Command& command : kCommands) {
    // Each side's desk is made anew for each command, untimed, so no command follows another's state.
    const auto side = [&](const QString& dir) {
      QDir::setCurrent(dir);
      CreateDesk(application);
      NAVIGATOR->Show();
      QCoreApplication::processEvents();
      const double ms = UntilPreview([&] { (NAVIGATOR->*command.handler)(); }).ms;
      application.DestroyForms();
      return ms;
    };
    const std::vector<Figures> figures =
        AlternatingTimed(runs, {[&] { return side(large.path()); }, [&] { return side(small.path()); }});
    table.Row(command.name, figures[0], figures[1]);
  }
  QDir::setCurrent(previous);
  return 0;
}
