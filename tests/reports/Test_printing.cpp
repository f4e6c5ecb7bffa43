#include "PreviewTest.h"
#include "PrivateCups.h"
#include "ReportTest.h"
#include "app/Unit1.h"
#include "reports/Unit10.h"
#include "reports/frame/TPreviewWindow.h"
#include "support/DeskTest.h"

#include <QImage>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    throw std::runtime_error(program.toStdString() + " failed on " + arguments.join(' ').toStdString());
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The size of every page in points, rounded to whole points.
QList<QSize> PageSizes(const QString& pdf) {
  QList<QSize> sizes;
  static const QRegularExpression line(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts)");
  for (auto match = line.globalMatch(Output("pdfinfo", {"-f", "1", "-l", "9999", pdf})); match.hasNext();) {
    const auto page = match.next();
    sizes << QSize(qRound(page.captured(1).toDouble()), qRound(page.captured(2).toDouble()));
  }
  return sizes;
}

// The pages rendered in grey at 50 dots per inch: 10 pixels are 5 mm.
QList<QImage> Rendered(const QString& pdf) {
  const QString prefix = pdf + "-page";
  Output("pdftoppm", {"-q", "-r", "50", "-gray", pdf, prefix});
  QList<QImage> pages;
  for (int page = 1; QFile::exists(QString("%1-%2.pgm").arg(prefix).arg(page)); ++page)
    pages << QImage(QString("%1-%2.pgm").arg(prefix).arg(page));
  return pages;
}

// The largest difference of mean grey between the two images over squares of `block` pixels.
// The queue re-renders text as Type 3 glyphs that come out a little lighter, which moves a
// 5 mm square of text by up to 16 greys; the text half a millimetre off moves it by 25.
int WorstBlock(const QImage& a, const QImage& b, int block) {
  int worst = 0;
  for (int top = 0; top + block <= a.height(); top += block)
    for (int left = 0; left + block <= a.width(); left += block) {
      int difference = 0;
      for (int y = top; y < top + block; ++y)
        for (int x = left; x < left + block; ++x)
          difference += qGray(a.pixel(x, y)) - qGray(b.pixel(x, y));
      worst = std::max(worst, std::abs(difference) / (block * block));
    }
  return worst;
}

// Opens the item list's preview, clicks its print button, keeps the preview's own PDF as
// "shown.pdf" and closes it.
void PrintFromThePreview() {
  WhenOpen([](TPreviewWindow* window) {
    QTest::mouseClick(Button(window, "STAMPAJ"), Qt::LeftButton);
    QVERIFY(window->WritePdfTo("shown.pdf"));
  });
  NAVIGATOR->VREDNOSNAPISMA2Click();
}

} // namespace

// The item list printed from its preview to a real print queue: a private CUPS scheduler with a
// cups-pdf printer.
class TestPrinting : public QObject {
  Q_OBJECT

  std::unique_ptr<PrivateCups> cups;
  std::unique_ptr<DeskFolder> folder;
  std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
  void initTestCase() {
    if (geteuid() != 0) QSKIP("cups-pdf prints only for a scheduler running as root");
    cups = std::make_unique<PrivateCups>();
    if (!cups->Failure().isEmpty()) QSKIP(qPrintable(cups->Failure()));
    cups->AddPdfQueue("desk");
  }

  void cleanupTestCase() { cups.reset(); }

  void init() {
    folder = std::make_unique<DeskFolder>();
    dialogs = std::make_unique<ScriptedDialogs>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(POPIS);
    AddItems(Numbered(100, "1-VV")); // three pages
    POPIS->PrinterSettings.PrinterName = "desk";
  }

  void cleanup() {
    Application->DestroyForms();
    dialogs.reset();
    folder.reset();
  }

  void theItemListPrintsPageForPageAsItsPreview() {
    PrintFromThePreview();
    const QStringList printed = cups->WaitForPrinted(60);
    QCOMPARE(printed.size(), 1);
    QCOMPARE(PageSizes(printed.last()), PageSizes("shown.pdf"));
    QCOMPARE(PageSizes("shown.pdf"), QList<QSize>(3, QSize(595, 842)));
    const QList<QImage> paper = Rendered(printed.last());
    const QList<QImage> screen = Rendered("shown.pdf");
    QCOMPARE(paper.size(), screen.size());
    for (qsizetype page = 0; page < paper.size(); ++page) {
      QCOMPARE(paper[page].size(), screen[page].size());
      const int worst = WorstBlock(paper[page], screen[page], 10);
      QVERIFY2(worst <= 20, qPrintable(QString("page %1 differs by %2").arg(page + 1).arg(worst)));
    }
    QVERIFY(dialogs->Texts().isEmpty());
  }

  void aQueueThatDefaultsToTwoSidedPrintsOneSidedFromTheFirstTray() {
    PrintFromThePreview();
    cups->WaitForPrinted(60);
    const QStringList options = cups->JobOptions().last().split(' ');
    QVERIFY2(options.contains("Duplex=None"), qPrintable(options.join(' ')));
    QVERIFY2(options.contains("InputSlot=Tray1"), qPrintable(options.join(' ')));
  }
};

POSTDESK_TEST_MAIN(TestPrinting)
#include "Test_printing.moc"
