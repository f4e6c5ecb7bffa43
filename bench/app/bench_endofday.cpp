// The end of day at 1,000,000 items with its copy of both tables into archive/ beside the same end
// of day without the copy (the three deletes alone, as the handler ran them before it copied), both
// sides taking turns in the same run, each on a fresh copy of the same store, with the median and the
// range (ms) and the ratio of the medians.
//
//   build-release/bench/app/bench_endofday [items]     default 1000000
//
// Left out: the confirmation box (answered at once); copying the store afresh before each run and
// removing it after (untimed); pruning old copies (the archive starts empty each run). The file
// system cache is warm: the store was just copied, as on a desk that worked all day. The copy is
// written with SQLite's own syncing to this machine's disk.

#include "app/Unit1.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/TApplication.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace {

// Says Yes to the end of day's question.
class Yes : public TDialogService {
public:
  void ShowMessage(const QString&) override {}
  TModalResult MessageDlg(const QString&, TMsgDlgType, TMsgDlgButtons) override {
    return TModalResult::mrYes;
  }
  void ShowError(const QString& title, const QString& text) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    std::exit(1);
  }
};

// The end of day on a fresh copy of the store in `from`: the handler itself, or its three deletes.
double EndOfDay(TApplication& application, const QString& from, bool withCopy) {
  QTemporaryDir day;
  for (const char* file : {"PISMA.DB", "VRECE.DB"})
    QFile::copy(from + '/' + file, day.filePath(file));
  QDir::setCurrent(day.path());
  application.CreateForm(NAVIGATOR);
  const double ms = ElapsedMs([&] {
    if (withCopy) {
      Application->Invoke([] { NAVIGATOR->KRAJDANA1Click(); });
      return;
    }
    NAVIGATOR->Query1->Close();
    NAVIGATOR->Query2->Close();
    NAVIGATOR->Query1->ExecSQL();
    NAVIGATOR->Query2->ExecSQL();
    NAVIGATOR->Query3->Close();
    NAVIGATOR->Query3->Params(0)->SetAsDate(Date().addDays(-7));
    NAVIGATOR->Query3->ExecSQL();
  });
  if (withCopy && QDir(day.filePath("archive")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() != 1) {
    std::fprintf(stderr, "no copy was made\n");
    std::exit(1);
  }
  application.DestroyForms();
  QDir::setCurrent(QDir::tempPath());
  return ms;
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  Yes yes;
  SetDialogs(&yes);
  const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
  QTemporaryDir store;
  if (!MakeSampleStore(store.path(), items)) return 1;
  const std::vector<Figures> figures =
      AlternatingTimed(5, {[&] { return EndOfDay(application, store.path(), true); },
                           [&] { return EndOfDay(application, store.path(), false); }});
  std::printf("end of day, %d items                             median [low..high] ms\n", items);
  std::printf("with the copy of both tables into archive/       %9.1f [%9.1f..%9.1f]\n", figures[0].median,
              figures[0].low, figures[0].high);
  std::printf("without it: the three deletes alone              %9.1f [%9.1f..%9.1f]   ratio %.2f\n",
              figures[1].median, figures[1].low, figures[1].high, figures[0].median / figures[1].median);
  SetDialogs(nullptr);
  return 0;
}
