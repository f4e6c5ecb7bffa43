// bench_remainder: the remainder list of "1-VV" over a store of N value letters (default
// 100000), prepared and written as PDF, beside the real limit measured in the same run: a bare
// QPainter writing a PDF of the same text lines at the same places in the same faces on the same
// pages. Sides alternate run by run; each figure is the median with the range. The bare side is
// handed its lines: it leaves out reading the store, measuring and breaking the lines, and
// deciding where the pages break, which the preparation does.
//
//   bench_remainder [N] [runs]

#include "app/Unit1.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit8.h"
#include "reports/frame/TPagePainter.h"
#include "reports/frame/TPreviewService.h"
#include "reports/frame/TQtFonts.h"
#include "support/SampleStores.h"
#include "support/Timing.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void Print(const char* what, const Figures& ours, const Figures& bare) {
  std::printf("  %-20s %9.1f ms [%.1f-%.1f]   bare QPainter PDF %9.1f ms [%.1f-%.1f]   ratio %5.2f\n", what,
              ours.median, ours.low, ours.high, bare.median, bare.low, bare.high, ours.median / bare.median);
}

// Lets a command configure its report without showing it.
struct NoPreview : TPreviewService {
  void Show(TQuickRep&, TReportPreparation&) override {}
};

// One text line of a prepared page: where its baseline starts, in tenths of a millimetre, its
// face and its text.
struct Line {
  QPointF at;
  int font;
  QString text;
};

std::vector<std::vector<Line>> LinesOf(const TPreparedDocument& document) {
  std::vector<std::vector<Line>> pages;
  for (const TPreparedPage& page : document.Pages) {
    std::vector<Line>& lines = pages.emplace_back();
    for (const TDrawItem& item : page.Items) {
      if (item.ItemKind != TDrawItem::Text) continue;
      const TFontSpec& font = document.Fonts.at(item.FontIndex);
      lines.push_back({QPointF(item.Left, item.Top + TQtFonts::Instance().Ascent(font)), item.FontIndex,
                       page.TextOf(item).toString()});
    }
  }
  return pages;
}

// The faces the desk draws with, as plain QFonts.
std::vector<QFont> FontsOf(const TPreparedDocument& document) {
  std::vector<QFont> fonts;
  for (const TFontSpec& face : document.Fonts) {
    QFont font(TQtFonts::Instance().RawFont(face).familyName());
    font.setPointSizeF(face.Size);
    font.setBold(face.Bold);
    fonts.push_back(font);
  }
  return fonts;
}

void WriteBarePdf(const std::vector<std::vector<Line>>& pages, const std::vector<QFont>& fonts,
                  const QString& fileName) {
  QPdfWriter writer(fileName);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
  writer.setResolution(600);
  QPainter painter(&writer);
  ScaleToTenths(painter, writer.resolution());
  for (size_t page = 0; page < pages.size(); ++page) {
    if (page > 0) writer.newPage();
    for (const Line& line : pages[page]) {
      painter.setFont(fonts[line.font]);
      painter.drawText(line.at, line.text);
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  TApplication application(argc, argv);
  const int items = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;

  QTemporaryDir root;
  FillValueLetters(root.path(), items);
  QDir::setCurrent(root.path());
  Application->CreateForm(NAVIGATOR);
  Application->CreateForm(OSTATAK);
  NoPreview noPreview;
  SetPreviewService(&noPreview);
  const QString pdf = root.path() + "/remainder.pdf";
  const QString barePdf = root.path() + "/bare.pdf";

  // The command "VREDNOSNA PISMA" opens its queries afresh before each preparation, untimed.
  NAVIGATOR->VREDNOSNAPISMA1Click();
  TPreparedDocument prepared = OSTATAK->Prepare();
  const std::vector<std::vector<Line>> lines = LinesOf(prepared);
  const std::vector<QFont> fonts = FontsOf(prepared);

  std::vector<double> prepare, pdfOut, whole, bare;
  for (int run = 0; run < runs; ++run) {
    const auto desk = [&] {
      NAVIGATOR->VREDNOSNAPISMA1Click();
      prepare.push_back(ElapsedMs([&] { prepared = OSTATAK->Prepare(); }));
      pdfOut.push_back(ElapsedMs([&] { WritePdf(prepared, pdf); }));
      whole.push_back(prepare.back() + pdfOut.back());
    };
    const auto barePainter = [&] { bare.push_back(ElapsedMs([&] { WriteBarePdf(lines, fonts, barePdf); })); };
    if (run % 2) {
      barePainter();
      desk();
    } else {
      desk();
      barePainter();
    }
  }
  SetPreviewService(nullptr);
  Application->DestroyForms();
  QDir::setCurrent(QDir::tempPath());

  std::printf("remainder list of %d items, %d runs: %d pages, %zu text lines a page at most\n", items, runs,
              prepared.PageCount(), std::max_element(lines.begin(), lines.end(), [](auto& a, auto& b) {
                                      return a.size() < b.size();
                                    })->size());
  Print("PDF output", FiguresOf(pdfOut), FiguresOf(bare));
  Print("preparation and PDF", FiguresOf(whole), FiguresOf(bare));
  std::printf("  preparation alone   %9.1f ms [%.1f-%.1f]\n", FiguresOf(prepare).median,
              FiguresOf(prepare).low, FiguresOf(prepare).high);
  return 0;
}
