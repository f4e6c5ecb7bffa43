#include "PreviewTest.h"
#include "ReportTest.h"
#include "app/Unit1.h"
#include "platform/ui/FileDialogFolder.h"
#include "reports/Unit10.h"
#include "reports/Unit9.h"
#include "reports/frame/TPreviewWindow.h"
#include "reports/frame/TReportPreparation.h"
#include "support/DeskTest.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>
#include <cmath>
#include <map>
#include <memory>

namespace {

// Takes the first label found in the status bar; findChild gives null if there is none.
QLabel* Status(TPreviewWindow* window) {
  return window->statusBar()->findChild<QLabel*>();
}

// Runs `body` on the save dialog once it is open.
void WhenFileDialogOpen(std::function<void(QFileDialog*)> body) {
  // The body is copied into the waiting lambda, because this function returns before the dialog is
  // open. Whatever the body itself captures by reference must live until then, which holds for
  // locals of a test whose command is still running.
  WhenReady([] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr; },
            [=] { body(qobject_cast<QFileDialog*>(QApplication::activeModalWidget())); });
}

// The order is that of the tool bar: the tests of the visible buttons and of the accessible names
// compare whole lists, so a command added or moved there must be changed here too.
const QStringList kCommands{"SIRINA STRANE", "CELA STRANA", "100 %",   "PRVA",    "PRETHODNA",
                            "SLEDECA",       "POSLEDNJA",   "STAMPAC", "STAMPAJ", "SACUVAJ",
                            "UCITAJ",        "PDF",         "ZATVORI"};

// WCAG's relative luminance of a colour, 0 (black) to 1 (white).
double Luminance(const QColor& colour) {
  auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

// WCAG's contrast ratio, 1 to 21.
double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The pixels of a part of an image that stand out from its ground (its commonest colour) by 4.5 to
// 1 at least: the full ink of lines and letters, not the blends at their edges.
int ReadableInk(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y) | 0xff000000];
  const QRgb ground = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                      })->first;
  int ink = 0;
  for (const auto& [colour, count] : counts)
    if (ContrastRatio(QColor(colour), QColor(ground)) >= 4.5) ink += count;
  return ink;
}

// A palette of one ground colour for windows, buttons and fields and one text colour.
QPalette Palette(QColor ground, QColor text) {
  QPalette palette;
  for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
    palette.setColor(role, ground);
  for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    palette.setColor(role, text);
  return palette;
}

// Counts the page objects in the raw text of the PDF. The line break after /Page keeps the /Pages
// node out of the count. A file that cannot be opened gives -1, which tells "nothing was written"
// from "written without pages".
int PdfPages(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).count("/Type /Page\n") : -1;
}

} // namespace

// The real preview window under the offscreen platform, driven by keys and clicks.
class TestPreview : public QObject {
  Q_OBJECT

  std::unique_ptr<DeskFolder> folder;
  std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
  // The card's form is needed only by the test that opens a second preview, the list's form by all
  // of them.
  void init() {
    folder = std::make_unique<DeskFolder>();
    dialogs = std::make_unique<ScriptedDialogs>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(KARTA);
    Application->CreateForm(POPIS);
    AddItems(Numbered(100, "1-VV")); // 37 + 39 + 24: three pages
  }

  // The forms are destroyed while the dialogs and the folder still exist, then those two go in
  // reverse order of their creation.
  void cleanup() {
    SetFileDialogFolder({}); // the folder a dialog chose is kept for the process
    Application->DestroyForms();
    dialogs.reset();
    folder.reset();
  }

  void opensMaximisedOnTheFirstPageAtPageWidth() {
    bool afterPreview = false;
    // The flag is checked twice: it must be false while the window is open and true once the
    // command has returned.
    POPIS->AfterPreview = [&] { afterPreview = true; };
    WhenOpen([&](TPreviewWindow* window) {
      QVERIFY(window->isMaximized());
      QCOMPARE(window->PageNumber(), 1);
      QCOMPARE(window->PageCount(), 3);
      QCOMPARE(window->Zoom(), pzPageWidth);
      QVERIFY(Status(window)->text().contains("STRANA 1 OD 3"));
      const double pageWidth = window->Scale();
      QTest::mouseClick(Button(window, "CELA STRANA"), Qt::LeftButton);
      QVERIFY(window->Scale() < pageWidth);
      QTest::mouseClick(Button(window, "100 %"), Qt::LeftButton);
      // The scale is in pixels for each tenth of a millimetre: an inch has 254 of them, so at 96
      // dpi it comes to 96 / 254, about 0.38.
      QCOMPARE(window->Scale(), window->logicalDpiX() / 254.0);
      QVERIFY(!afterPreview);
      QTest::mouseClick(Button(window, "ZATVORI"), Qt::LeftButton);
    });
    // Blocks until the body above has closed the window, so the body must be registered before
    // this call.
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QVERIFY(afterPreview);
    QVERIFY(!OpenPreview());
  }

  void keysMoveBetweenPages_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("page");
    using K = QKeyCombination;
    QTest::newRow("Page Down") << QList<K>{K(Qt::Key_PageDown)} << 2;
    // The round brackets make a list of four equal keys. From page 1 three presses would already
    // pass the last page, and the rest must change nothing.
    QTest::newRow("Page Down stops at the last page") << QList<K>(4, K(Qt::Key_PageDown)) << 3;
    QTest::newRow("Page Up stops at the first page") << QList<K>{K(Qt::Key_PageUp)} << 1;
    QTest::newRow("End") << QList<K>{K(Qt::Key_End)} << 3;
    QTest::newRow("End, Page Up") << QList<K>{K(Qt::Key_End), K(Qt::Key_PageUp)} << 2;
    QTest::newRow("End, Home") << QList<K>{K(Qt::Key_End), K(Qt::Key_Home)} << 1;
    QTest::newRow("Ctrl+Page Down") << QList<K>{K(Qt::ControlModifier, Qt::Key_PageDown)} << 3;
    QTest::newRow("Ctrl+Page Down, Ctrl+Page Up")
        << QList<K>{K(Qt::ControlModifier, Qt::Key_PageDown), K(Qt::ControlModifier, Qt::Key_PageUp)} << 1;
  }
  void keysMoveBetweenPages() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, page);
    int shown = 0;
    WhenOpen([&](TPreviewWindow* window) {
      for (QKeyCombination key : keys)
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
      // The page number is copied out before the window closes and compared after the command has
      // returned, when the window may no longer be used.
      shown = window->PageNumber();
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(shown, page);
  }

  // The body runs between two slices of preparation, so what it sees is not a race.
  void aLongListTakesInputWhileItIsPrepared() {
    AddItems(Numbered(40000, "1-VV", 101)); // about a thousand pages
    bool preparedAtFirstKey = true, preparedAfterPaging = true;
    int pageAfterKey = 0, pageAfterEnd = 0, countAtStart = 0, countAtEnd = 0;
    WhenReady([] { return OpenPreview() != nullptr; },
              [&] {
                TPreviewWindow* window = OpenPreview();
                QVERIFY(QTest::qWaitForWindowActive(window));
                preparedAtFirstKey = window->Prepared();
                countAtStart = window->PageCount();
                QTest::keyClick(window, Qt::Key_PageDown);
                pageAfterKey = window->PageNumber();
                QTest::keyClick(window, Qt::Key_End);
                pageAfterEnd = window->PageNumber();
                preparedAfterPaging = window->Prepared();
                // A click in another window lets the preparation finish before it is taken.
                QTest::mouseClick(NAVIGATOR, Qt::LeftButton);
                countAtEnd = window->Document().PageCount();
                window->close();
              });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QVERIFY(!preparedAtFirstKey);
    QCOMPARE(pageAfterKey, 2);
    QVERIFY(!preparedAfterPaging);
    QCOMPARE(countAtEnd, POPIS->Prepare().PageCount());
    // The number of pages and the real last page are there before the pages are prepared.
    QCOMPARE(countAtStart, countAtEnd);
    QCOMPARE(pageAfterEnd, countAtEnd);
  }

  // Only the start of input for another window lets the preparation finish: a key released
  // there (the Return that chose the menu command), a key's repeats, a button released or the
  // mouse moving start no command.
  void theRestOfAnInputElsewhereLeavesThePreparationRunning_data() {
    QTest::addColumn<std::function<void(QWidget*)>>("input");
    QTest::addColumn<bool>("finishes");
    using Input = std::function<void(QWidget*)>;
    const auto key = [](bool press, bool repeat) {
      return Input([=](QWidget* w) { QTest::simulateEvent(w, press, Qt::Key_Return, {}, "\r", repeat); });
    };
    // clang-format off
    QTest::newRow("key released")    << key(false, false)                                                 << false;
    QTest::newRow("key repeated")    << key(true, true)                                                   << false;
    QTest::newRow("button released") << Input([](QWidget* w) { QTest::mouseRelease(w, Qt::LeftButton); }) << false;
    QTest::newRow("mouse moved")     << Input([](QWidget* w) { QTest::mouseMove(w, {5, 5}); })            << false;
    QTest::newRow("key pressed")     << key(true, false)                                                  << true;
    QTest::newRow("button pressed")  << Input([](QWidget* w) { QTest::mousePress(w, Qt::LeftButton); })   << true;
    // clang-format on
  }
  void theRestOfAnInputElsewhereLeavesThePreparationRunning() {
    QFETCH(std::function<void(QWidget*)>, input);
    QFETCH(bool, finishes);
    AddItems(Numbered(40000, "1-VV", 101));
    bool prepared = false;
    WhenReady([] { return OpenPreview() != nullptr; },
              [&] {
                TPreviewWindow* window = OpenPreview();
                input(NAVIGATOR);
                prepared = window->Prepared();
                window->close();
              });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(prepared, finishes);
  }

  // Keys and clicks come through the window system as a display delivers them, to the page, a
  // tool bar button and the scroll bar, and with a tool tip of the preview open and closing.
  void theWindowSystemsInputForThePreviewIsTakenWhilePagesArePrepared() {
    AddItems(Numbered(40000, "1-VV", 101)); // about a thousand pages
    // The body holds up the preparation: no page is prepared while it runs.
    bool preparedMeanwhile = true;
    int pageAfterKeys = 0, pageAfterEnd = 0, lastPage = 0, countAtEnd = 0;
    WhenReady([] { return OpenPreview() != nullptr; },
              [&] {
                TPreviewWindow* window = OpenPreview();
                QVERIFY(QTest::qWaitForWindowActive(window));
                QWindow* handle = window->windowHandle();
                QTest::keyClick(handle, Qt::Key_PageDown);
                QTest::keyClick(handle, Qt::Key_PageDown);
                QToolButton* next = Button(window, "SLEDECA");
                QToolTip::showText(next->mapToGlobal(QPoint(2, 2)), next->toolTip(), next);
                QTest::mouseClick(handle, Qt::LeftButton, {}, next->mapTo(window, next->rect().center()));
                QToolTip::hideText();
                QCoreApplication::processEvents();
                QScrollBar* bar = window->findChild<QScrollArea*>()->verticalScrollBar();
                QTest::mouseClick(handle, Qt::LeftButton, {},
                                  bar->mapTo(window, QPoint(bar->width() / 2, bar->height() - 30)));
                pageAfterKeys = window->PageNumber();
                QVERIFY(bar->value() > 0);
                QTest::keyClick(handle, Qt::Key_End);
                preparedMeanwhile = window->Prepared();
                pageAfterEnd = window->PageNumber();
                // The preview prepares between the slices of its own loop, which this body holds up.
                WhenReady([window] { return window->Prepared(); },
                          [&, window] {
                            lastPage = window->PageNumber();
                            countAtEnd = window->PageCount();
                            window->close();
                          });
              });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QVERIFY(!preparedMeanwhile);
    QCOMPARE(pageAfterKeys, 4);
    QCOMPARE(countAtEnd, POPIS->Prepare().PageCount());
    QCOMPARE(pageAfterEnd, countAtEnd);
    QCOMPARE(lastPage, countAtEnd);
  }

  // A page shown before the preparation reached it (the last one, and the page before it) is
  // painted as it is once every page is prepared.
  void aPageShownBeforeItsTurnIsThePagePreparedLater_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("fromLast"); // the page shown, counted back from the last
    using K = QKeyCombination;
    QTest::newRow("End") << QList<K>{K(Qt::Key_End)} << 0;
    QTest::newRow("Ctrl+Page Down") << QList<K>{K(Qt::ControlModifier, Qt::Key_PageDown)} << 0;
    QTest::newRow("End, Page Up") << QList<K>{K(Qt::Key_End), K(Qt::Key_PageUp)} << 1;
  }
  void aPageShownBeforeItsTurnIsThePagePreparedLater() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(int, fromLast);
    AddItems(Numbered(40000, "1-VV", 101));
    QImage early, later;
    int shownEarly = 0, preparedEarly = 0, shownLater = 0, count = 0;
    WhenReady([] { return OpenPreview() != nullptr; },
              [&] {
                TPreviewWindow* window = OpenPreview();
                QVERIFY(QTest::qWaitForWindowActive(window));
                for (QKeyCombination key : keys)
                  QTest::keyClick(window->windowHandle(), key.key(), key.keyboardModifiers());
                shownEarly = window->PageNumber();
                preparedEarly = window->Document().PageCount();
                early = window->findChild<QScrollArea*>()->widget()->grab().toImage();
                WhenReady([window] { return window->Prepared(); },
                          [&, window] {
                            shownLater = window->PageNumber();
                            count = window->PageCount();
                            later = window->findChild<QScrollArea*>()->widget()->grab().toImage();
                            window->close();
                          });
              });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(shownEarly, count - fromLast);
    QVERIFY(preparedEarly < shownEarly);
    QCOMPARE(shownLater, shownEarly);
    QVERIFY(!early.isNull());
    QCOMPARE(early, later);
  }

  void everyCommandHasItsKeyNamedInItsToolTip_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeyCombination>("key");
    // An empty title means that the command opens no dialog; such a command is judged by its
    // effect in the table at the end of the test.
    QTest::addColumn<QString>("dialog"); // the title of the dialog the command opens
    const auto ctrl = [](Qt::Key key) { return QKeyCombination(Qt::ControlModifier, key); };
    // clang-format off
    QTest::newRow("page width") << "SIRINA STRANE" << ctrl(Qt::Key_1) << "";
    QTest::newRow("whole page") << "CELA STRANA"   << ctrl(Qt::Key_2) << "";
    QTest::newRow("100 %")      << "100 %"         << ctrl(Qt::Key_0) << "";
    QTest::newRow("set-up")     << "STAMPAC"       << QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_P) << "Print";
    QTest::newRow("print")      << "STAMPAJ"       << ctrl(Qt::Key_P) << "";
    QTest::newRow("save")       << "SACUVAJ"       << ctrl(Qt::Key_S) << "SACUVAJ STRANE";
    QTest::newRow("load")       << "UCITAJ"        << ctrl(Qt::Key_O) << "UCITAJ STRANE";
    QTest::newRow("PDF")        << "PDF"           << ctrl(Qt::Key_E) << "PDF";
    QTest::newRow("close")      << "ZATVORI"       << QKeyCombination(Qt::Key_Escape) << "";
    // clang-format on
  }
  // The key reaches the command through the window system; a command that opens a dialog is
  // seen by the dialog it opens, which the clerk then cancels.
  void everyCommandHasItsKeyNamedInItsToolTip() {
    QFETCH(QString, command);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, dialog);
    POPIS->PrinterSettings.OutputFileName = "printed.pdf";
    QString dialogTitle;
    bool closed = false;
    TPreviewZoom zoom = pzPageWidth;
    WhenOpen([&](TPreviewWindow* window) {
      QVERIFY(
          Button(window, command)->toolTip().contains(QKeySequence(key).toString(QKeySequence::NativeText)));
      // The preview opens at page width, so without this change the check would pass even if the
      // key did nothing.
      if (command == "SIRINA STRANE") window->SetZoom(pz100Percent);
      // Has to be registered before the key is sent, because a modal dialog keeps the key's
      // handler from returning until it is closed.
      if (!dialog.isEmpty())
        WhenReady([] { return QApplication::activeModalWidget() != nullptr; },
                  [&] {
                    dialogTitle = QApplication::activeModalWidget()->windowTitle();
                    qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
                  });
      QTest::keyClick(window->windowHandle(), key.key(), key.keyboardModifiers());
      // Read before the close below, so that only the Escape key can have hidden the window.
      closed = !window->isVisible();
      zoom = window->Zoom();
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    if (!dialog.isEmpty()) QVERIFY2(dialogTitle.contains(dialog), qPrintable(dialogTitle));
    // Commands missing from this map are the ones that open a dialog; their title has been checked
    // above. STAMPAJ is proved by its file, which must hold all three pages.
    const std::map<QString, std::function<bool()>> done{
        {"SIRINA STRANE", [&] { return zoom == pzPageWidth; }},
        {"CELA STRANA", [&] { return zoom == pzWholePage; }},
        {"100 %", [&] { return zoom == pz100Percent; }},
        {"STAMPAJ", [&] { return PdfPages("printed.pdf") == 3; }},
        {"ZATVORI", [&] { return closed; }}};
    if (done.count(command)) QVERIFY(done.at(command)());
  }

  void tabReachesTheToolBarWhoseButtonsSpaceAndEnterPress() {
    TPreviewZoom afterSpace = pzPageWidth, afterEnter = pzPageWidth;
    QWidget* first = nullptr;
    WhenOpen([&](TPreviewWindow* window) {
      // The page area has the focus at first, so the arrow and page keys work without a click.
      first = QApplication::focusWidget();
      QCOMPARE(first, window->findChild<QScrollArea*>());
      QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
      QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
      // Two Tabs reach the second button of the tool bar. Its zoom and that of the next button
      // both differ from the page width at the start, so each press leaves a trace.
      QCOMPARE(QApplication::focusWidget(), Button(window, "CELA STRANA"));
      QTest::keyClick(window->windowHandle(), Qt::Key_Space);
      afterSpace = window->Zoom();
      QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
      QTest::keyClick(window->windowHandle(), Qt::Key_Return);
      afterEnter = window->Zoom();
      // The page keys stay the preview's wherever the focus is.
      QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
      QCOMPARE(window->PageNumber(), 2);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(afterSpace, pzWholePage);
    QCOMPARE(afterEnter, pz100Percent);
  }

  // The preview prepares a few rows at a time; the pages are those prepared at once.
  void preparingRowsAtATimeGivesThePagesPreparedAtOnce_data() {
    QTest::addColumn<int>("rows");
    QTest::newRow("1 row a step") << 1;
    QTest::newRow("4 rows a step") << 4;
    QTest::newRow("a page and more a step") << 40;
  }
  void preparingRowsAtATimeGivesThePagesPreparedAtOnce() {
    QFETCH(int, rows);
    // The preview itself is not of interest here, so it is closed as soon as it opens.
    WhenOpen([](TPreviewWindow* window) { window->close(); });
    NAVIGATOR->VREDNOSNAPISMA2Click(); // the command sets the list up
    // Must follow the command above: the list has to be set up before a preparation of it can
    // start.
    const std::unique_ptr<TReportPreparation> stepped = POPIS->StartPreparation();
    int steps = 0;
    while (!stepped->Finished()) {
      stepped->PrepareRows(rows);
      ++steps;
    }
    // Taken after the stepwise preparation has finished, so the two do not run through the list at
    // the same time.
    const TPreparedDocument atOnce = POPIS->Prepare();
    // Starting counts as a row, and the summary comes with the last row: 101 in all.
    QCOMPARE(steps, (101 + rows - 1) / rows);
    QCOMPARE(stepped->Document().PageCount(), atOnce.PageCount());
    for (int page = 0; page < atOnce.PageCount(); ++page) {
      // The texts are compared one by one, the drawn items only by their number.
      QCOMPARE(stepped->Document().Pages[page].Texts, atOnce.Pages[page].Texts);
      QCOMPARE(stepped->Document().Pages[page].Items.size(), atOnce.Pages[page].Items.size());
    }
  }

  // Opens the card's preview from within the list's. The card command runs a loop of its own, so
  // it must close and return before the list's body goes on, and the list must be unharmed by it.
  void anotherCommandRunsToItsEndWhileAPreviewIsOpen() {
    QStringList order;
    POPIS->AfterPreview = [&] { order << "item list closed"; };
    KARTA->AfterPreview = [&] { order << "card closed"; };
    WhenOpen([&](TPreviewWindow* list) {
      WhenOpen(
          [&](TPreviewWindow* card) {
            // The card has one page and the list three, so this also tells that the body was given
            // the new window and not the one already open.
            QCOMPARE(card->PageCount(), 1);
            card->close();
          },
          list);
      NAVIGATOR->VKARTA1Click();
      order << "card command ended";
      QCOMPARE(list->PageCount(), 3);
      // The list's last page must still carry its total after the other preview has come and gone.
      QCOMPARE(Words(list->Document(), 3).count("UKUPNO:"), 1);
      list->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    KARTA->AfterPreview = {};
    QCOMPARE(order, (QStringList{"card closed", "card command ended", "item list closed"}));
  }

  void savedPagesLoadBackAndADamagedFileChangesNothing() {
    WhenOpen([&](TPreviewWindow* window) {
      QVERIFY(window->SaveTo("list.qrp"));
      QFile damaged("damaged.qrp");
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      QFile saved("list.qrp");
      QVERIFY(saved.open(QIODevice::ReadOnly));
      // Cutting 100 bytes off a good file makes one that starts correctly and ends too soon.
      damaged.write(saved.readAll().chopped(100));
      // Writes out what the file object still holds in its buffer before the file is loaded.
      damaged.close();

      // A loaded file's pages take the place of the prepared ones.
      const TPreparedDocument* prepared = &window->Document();
      // Leaves the first page, so that a failed load which went back to page 1 would be noticed.
      QTest::keyClick(window, Qt::Key_End);
      QVERIFY(!window->LoadFrom("damaged.qrp"));
      QCOMPARE(dialogs->Texts(), QStringList{"damaged.qrp JE OSTECENA"});
      // Compares addresses, not contents: after a failed load the window must still show the very
      // same document object.
      QCOMPARE(&window->Document(), prepared);
      QCOMPARE(window->PageNumber(), 3);

      QVERIFY(window->LoadFrom("list.qrp"));
      QVERIFY(&window->Document() != prepared);
      QCOMPARE(window->PageNumber(), 1);
      QCOMPARE(window->PageCount(), 3);
      // Page 2 has 39 rows with three texts each, running number, number and office, plus the
      // three column captions and the date: 121 in all.
      QCOMPARE(Words(window->Document(), 2).size(), 39 * 3 + 4);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }

  void printAndPdfWriteEveryPage() {
    // Range and copies apply to STAMPAJ, which gives 2 pages x 2 copies = 4. The PDF command
    // ignores both and writes the 3 pages shown.
    POPIS->PrinterSettings.OutputFileName = "printed.pdf";
    POPIS->PrinterSettings.Pages.addRange(2, 3);
    POPIS->PrinterSettings.Copies = 2;
    WhenOpen([&](TPreviewWindow* window) {
      QTest::mouseClick(Button(window, "STAMPAJ"), Qt::LeftButton);
      QVERIFY(window->WritePdfTo("shown.pdf"));
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(PdfPages("printed.pdf"), 4);
    QCOMPARE(PdfPages("shown.pdf"), 3);
  }

  void aKeptPageRangeBeyondTheReportPrintsWhatThereIsOrSaysWhy_data() {
    QTest::addColumn<int>("from");
    // One column serves two kinds of choice: 2 and 8 mean a range, while 1 and -3 mean the single
    // pages 1 and 3.
    QTest::addColumn<int>("to");      // negative: the pages `from` and -`to`
    QTest::addColumn<int>("printed"); // -1: no file written
    QTest::addColumn<QStringList>("shown");
    // The range is cut to what exists, pages 2 and 3, and no message appears.
    QTest::newRow("2 to 8 of 3 pages") << 2 << 8 << 2 << QStringList{};
    QTest::newRow("5 to 8 of 3 pages")
        << 5 << 8 << -1 << QStringList{"NEMA STRANA OD 5 DO 8 (BROJ STRANA: 3)"};
    // Two single pages must not be widened to the range from 1 to 3, which would print three.
    QTest::newRow("1 and 3 of 3 pages: exactly those") << 1 << -3 << 2 << QStringList{};
  }
  void aKeptPageRangeBeyondTheReportPrintsWhatThereIsOrSaysWhy() {
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, printed);
    QFETCH(QStringList, shown);
    POPIS->PrinterSettings.OutputFileName = "printed.pdf";
    if (to > 0) {
      POPIS->PrinterSettings.Pages.addRange(from, to);
    } else { // a list of two pages
      POPIS->PrinterSettings.Pages.addPage(from);
      POPIS->PrinterSettings.Pages.addPage(-to);
    }
    WhenOpen([&](TPreviewWindow* window) {
      QTest::mouseClick(Button(window, "STAMPAJ"), Qt::LeftButton);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    // Where no page falls into the range, no file may be created, so the page count is the -1 for
    // a file that cannot be opened.
    QCOMPARE(PdfPages("printed.pdf"), printed);
    QCOMPARE(dialogs->Texts(), shown);
  }

  // The clerk chooses pages 2 to 3 in the printer set-up; those print, and the choice stays with
  // the report. (The dialog offers a list of pages only for a CUPS printer; a kept list prints
  // exactly its pages, above.)
  void thePagesChosenInThePrinterSetUpAreThoseThatPrint() {
    POPIS->PrinterSettings.OutputFileName = QDir::current().absoluteFilePath("printed.pdf");
    WhenOpen([&](TPreviewWindow* window) {
      // Waits for the dialog before the key opens it, as the key's call returns only after the
      // dialog has been accepted.
      WhenReady([] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; },
                [&] {
                  auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
                  // These object names belong to Qt's own print dialog; findChild returns null if
                  // a Qt version names them otherwise.
                  dialog->findChild<QRadioButton*>("printRange")->click();
                  dialog->findChild<QSpinBox*>("to")->setValue(3);
                  dialog->findChild<QSpinBox*>("from")->setValue(2);
                  dialog->accept();
                });
      QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
      // A window manager gives the activation back when the dialog closes; offscreen does not.
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window));
      QTest::keyClick(window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    // The choice is read from the form after the preview has closed, which shows that it is kept
    // there and not in the window.
    QCOMPARE(POPIS->PrinterSettings.Pages.toString(), QString("2-3"));
    QCOMPARE(PdfPages("printed.pdf"), 2);
  }

  void theCommandsFitA1024By768Screen() {
    WhenOpen([&](TPreviewWindow* window) {
      // The preview opens maximised, so it has to be made a normal window before a size can be
      // given to it.
      window->showNormal();
      window->resize(1024, 768);
      // Resizing may take effect only after some events, so this waits for the size instead of
      // checking it once.
      QTRY_COMPARE(window->size(), QSize(1024, 768));
      QStringList shown;
      // A tool bar too narrow for its buttons hides some and shows its own extension button, which
      // is a QToolButton too. Either change makes the list of visible buttons differ from
      // kCommands.
      for (QToolButton* button : window->findChild<QToolBar*>()->findChildren<QToolButton*>())
        if (button->isVisible()) {
          shown << button->text();
          QVERIFY(!button->icon().isNull());
          QVERIFY(button->toolTip().startsWith(button->text()));
          QVERIFY(window->rect().contains(QRect(button->mapTo(window, QPoint()), button->size())));
        }
      QCOMPARE(shown, kCommands);
      // At page width the page fills the width beside the vertical scroll bar, with no
      // horizontal one.
      auto* scroll = window->findChild<QScrollArea*>();
      const int room = scroll->viewport()->width();
      QVERIFY(!scroll->horizontalScrollBar()->isVisible());
      // The page may fall short of the room by up to 30 pixels but never exceed it, as that would
      // bring up the horizontal scroll bar.
      QVERIFY(scroll->widget()->width() <= room && scroll->widget()->width() >= room - 30);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }

  void drawnIconsAreInkOnATransparentGround() {
    WhenOpen([&](TPreviewWindow* window) {
      for (const QString& command : kCommands) {
        const QImage icon = Button(window, command)->icon().pixmap(24, 24).toImage();
        // Two opposite corners stand for the ground: both must be fully transparent.
        QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(icon.pixelColor(23, 23).alpha(), 0);
        int ink = 0;
        // Adds 1 for each pixel that is more than half opaque; more than 20 of them show that
        // something has been drawn, so an empty icon fails.
        for (int y = 0; y < icon.height(); ++y)
          for (int x = 0; x < icon.width(); ++x)
            ink += icon.pixelColor(x, y).alpha() > 128;
        QVERIFY2(ink > 20, qPrintable(command));
      }
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }

  void changingPageShowsTheTopOfTheNewPage_data() {
    // Each row gives either keys or a button and leaves the other empty, and the test skips the
    // empty one.
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("page");
    using K = QKeyCombination;
    QTest::newRow("Page Down") << QList<K>{K(Qt::Key_PageDown)} << QString() << 3;
    QTest::newRow("Page Up") << QList<K>{K(Qt::Key_PageUp)} << QString() << 1;
    QTest::newRow("Home") << QList<K>{K(Qt::Key_Home)} << QString() << 1;
    QTest::newRow("Ctrl+Page Down") << QList<K>{K(Qt::ControlModifier, Qt::Key_PageDown)} << QString() << 3;
    QTest::newRow("SLEDECA") << QList<K>{} << "SLEDECA" << 3;
    QTest::newRow("PRETHODNA") << QList<K>{} << "PRETHODNA" << 1;
  }
  void changingPageShowsTheTopOfTheNewPage() {
    QFETCH(QList<QKeyCombination>, keys);
    QFETCH(QString, button);
    QFETCH(int, page);
    WhenOpen([&](TPreviewWindow* window) {
      // Page 2 is the middle one of three, so every move in the table, forward or back, leads to
      // another page.
      QTest::keyClick(window, Qt::Key_PageDown);
      QScrollBar* bar = window->findChild<QScrollArea*>()->verticalScrollBar();
      // Without something to scroll, the bar would stand at 0 anyway and the last check would
      // prove nothing.
      QVERIFY(bar->maximum() > 0);
      bar->setValue(bar->maximum()); // the clerk has read page 2 down to its foot
      for (QKeyCombination key : keys)
        QTest::keyClick(window, key.key(), key.keyboardModifiers());
      if (!button.isEmpty()) QTest::mouseClick(Button(window, button), Qt::LeftButton);
      QCOMPARE(window->PageNumber(), page);
      QCOMPARE(bar->value(), 0);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }

  void saveDialogsAddTheSuffixWhenNoneIsTyped_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::newRow("pages") << "SACUVAJ"
                           << "lista"
                           << "lista.qrp";
    QTest::newRow("PDF") << "PDF"
                         << "lista"
                         << "lista.pdf";
    QTest::newRow("a typed suffix stays") << "SACUVAJ"
                                          << "lista.qrp"
                                          << "lista.qrp";
  }
  void saveDialogsAddTheSuffixWhenNoneIsTyped() {
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    // A local that hides the fixture's folder member of the same name; it receives the directory
    // in which the dialog saves.
    QDir folder;
    WhenOpen([&](TPreviewWindow* window) {
      // Registered before the click, because the click returns only when the dialog has been
      // closed.
      WhenFileDialogOpen([&](QFileDialog* dialog) {
        dialog->setDirectory(QDir::current()); // the clerk goes to the desk's folder
        folder = dialog->directory();
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
      });
      QTest::mouseClick(Button(window, command), Qt::LeftButton);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    // The pattern finds every file that starts with lista, so a second file without the suffix, or
    // one with a doubled suffix, would fail too.
    QCOMPARE(folder.entryList({"lista*"}), QStringList{written});
  }

  // A file dialog opens in the folder start-up named (the documents folder when started from the
  // desktop menu), else in the working directory; then in the folder of the file last chosen.
  void fileDialogsOpenWhereTheUserKeepsFiles_data() {
    QTest::addColumn<bool>("named");
    QTest::newRow("from a shell") << false;
    QTest::newRow("from the desktop menu") << true;
  }
  void fileDialogsOpenWhereTheUserKeepsFiles() {
    QFETCH(bool, named);
    QDir::current().mkdir("documents");
    QDir::current().mkdir("elsewhere");
    const QString documents = QDir::current().absoluteFilePath("documents");
    const QString elsewhere = QDir::current().absoluteFilePath("elsewhere");
    // Stands for what start-up does; without it the first dialog must fall back to the working
    // directory.
    if (named) SetFileDialogFolder(documents);
    QStringList opened;
    WhenOpen([&](TPreviewWindow* window) {
      WhenFileDialogOpen([&](QFileDialog* dialog) {
        opened << dialog->directory().absolutePath();
        // The folder changes only inside the dialog, so the next one can know of it only through
        // the file chosen here.
        dialog->setDirectory(elsewhere); // the clerk goes to another folder
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        QTest::keyClicks(name, "lista");
        QTest::keyClick(name, Qt::Key_Return);
      });
      QTest::mouseClick(Button(window, "SACUVAJ"), Qt::LeftButton);
      // The second dialog belongs to another command, PDF, which shows that the last folder is
      // shared between the commands. It is only looked at and then cancelled.
      WhenFileDialogOpen([&](QFileDialog* dialog) {
        opened << dialog->directory().absolutePath();
        dialog->reject();
      });
      QTest::mouseClick(Button(window, "PDF"), Qt::LeftButton);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(opened, (QStringList{named ? documents : QDir::currentPath(), elsewhere}));
    QVERIFY(QFile::exists(elsewhere + "/lista.qrp"));
  }

  // Every icon of the tool bar and the page number are drawn in ink that stands out from their
  // ground by 4.5 to 1 at least, measured on the window's pixels, whichever palette the desktop
  // gives.
  void iconsAndTextsAreReadableInALightAndADarkPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << Palette(QColor(239, 239, 239), Qt::black);
    QTest::newRow("dark") << Palette(QColor(53, 53, 53), QColor(220, 220, 220));
  }
  void iconsAndTextsAreReadableInALightAndADarkPalette() {
    QFETCH(QPalette, palette);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    WhenOpen([&](TPreviewWindow* window) {
      const QImage pixels = window->grab().toImage();
      auto part = [&](QWidget* widget, QRect rect) {
        return pixels.copy(rect.translated(widget->mapTo(window, QPoint())));
      };
      for (const QString& command : kCommands) {
        // The icon's box, inside the frame of a checked button.
        QToolButton* button = Button(window, command);
        QRect icon(QPoint(), button->iconSize());
        icon.moveCenter(button->rect().center());
        QVERIFY2(ReadableInk(part(button, icon)) >= 12, qPrintable(command));
      }
      QVERIFY(ReadableInk(part(Status(window), Status(window)->rect())) >= 12 * 5);
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }

  // The page area, which has the focus, says which list it shows, and is described by its page
  // number; the page number in the status bar is a notification, which a screen reader speaks
  // as it shows anew on each page key (the display test hears it).
  void thePageAreaIsNamedByTheListAndDescribedByItsPage() {
    QString name;
    QStringList described;
    QAccessible::Role pageNumber = QAccessible::NoRole;
    WhenOpen([&](TPreviewWindow* window) {
      QAccessibleInterface* area = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
      name = area->text(QAccessible::Name);
      described << area->text(QAccessible::Description);
      for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_End, Qt::Key_Home}) {
        QTest::keyClick(window->windowHandle(), key);
        described << area->text(QAccessible::Description);
      }
      pageNumber = QAccessible::queryAccessibleInterface(Status(window))->role();
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(name, QString("POPIS PISAMA POSTA 24680 VORANJE 7"));
    QCOMPARE(described, (QStringList{"STRANA 1 OD 3", "STRANA 2 OD 3", "STRANA 3 OD 3", "STRANA 1 OD 3"}));
    QCOMPARE(pageNumber, QAccessible::Notification);
  }

  void thePreviewIsAWindowNamedByItsCaptionWithNamedButtons() {
    WhenOpen([&](TPreviewWindow* window) {
      // Reads the window through the accessibility interface, the way a screen reader does,
      // instead of through its widgets.
      QAccessibleInterface* preview = QAccessible::queryAccessibleInterface(window);
      QCOMPARE(preview->role(), QAccessible::Window);
      QCOMPARE(preview->text(QAccessible::Name), QString("PREGLED"));
      QStringList buttons;
      // A std::function and not a plain lambda, because it has to call itself by name while it
      // walks down the tree of children.
      std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
          QAccessibleInterface* child = node->child(i);
          // The zoom modes are toggles.
          const bool button =
              child->role() == QAccessible::PushButton || child->role() == QAccessible::CheckBox;
          // Invisible buttons are left out, but their children are still visited. The names come
          // in the order of the tree and must match kCommands one for one.
          if (button && !child->state().invisible) buttons << child->text(QAccessible::Name);
          collect(child);
        }
      };
      collect(preview);
      QCOMPARE(buttons, kCommands);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }
};

// The moc include below supplies the code for the Q_OBJECT class and therefore has to come after
// it.
POSTDESK_TEST_MAIN(TestPreview)
#include "Test_preview.moc"
