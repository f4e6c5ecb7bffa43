#include "ReportTest.h"
#include "app/Unit1.h"
#include "reports/Unit10.h"
#include "reports/Unit9.h"
#include "reports/frame/TPreviewWindow.h"
#include "support/DeskTest.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

TPreviewWindow* OpenPreview(TPreviewWindow* other = nullptr) {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<TPreviewWindow*>(widget);
        window && window != other && window->isVisible())
      return window;
  return nullptr;
}

// Runs `body` once a preview window (other than `other`) is open with all its pages, from the
// nested event loop of the preview. A failed check returns from the body before it closes the
// window, so then every open preview is closed: the test fails instead of waiting for ever.
void WhenOpen(std::function<void(TPreviewWindow*)> body, TPreviewWindow* other = nullptr) {
  auto* timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [=] {
    TPreviewWindow* window = OpenPreview(other);
    if (!window || !window->Prepared()) return;
    timer->stop();
    timer->deleteLater();
    window->activateWindow();
    [&] {
      QVERIFY(QTest::qWaitForWindowActive(window));
      body(window);
    }();
    if (QTest::currentTestFailed())
      while (TPreviewWindow* open = OpenPreview())
        open->close();
  });
  timer->start();
}

QPushButton* Button(QWidget* window, const QString& text) {
  for (QPushButton* button : window->findChildren<QPushButton*>())
    if (button->text() == text) return button;
  return nullptr;
}

} // namespace

// The real preview window under the offscreen platform, driven by keys and clicks.
class TestPreview : public QObject {
  Q_OBJECT

  std::unique_ptr<DeskFolder> folder;
  std::unique_ptr<ScriptedDialogs> dialogs;

private slots:
  void init() {
    folder = std::make_unique<DeskFolder>();
    dialogs = std::make_unique<ScriptedDialogs>();
    Application->CreateForm(NAVIGATOR);
    Application->CreateForm(KARTA);
    Application->CreateForm(POPIS);
    AddItems(Numbered(100, "1-VV")); // 37 + 39 + 24: three pages
  }

  void cleanup() {
    Application->DestroyForms();
    dialogs.reset();
    folder.reset();
  }

  void opensMaximisedOnTheFirstPageAtPageWidth() {
    bool afterPreview = false;
    POPIS->AfterPreview = [&] { afterPreview = true; };
    WhenOpen([&](TPreviewWindow* window) {
      QVERIFY(window->isMaximized());
      QCOMPARE(window->PageNumber(), 1);
      QCOMPARE(window->PageCount(), 3);
      QCOMPARE(window->Zoom(), pzPageWidth);
      QVERIFY(window->findChild<QLabel*>()->text().contains("STRANA 1 OD 3"));
      const double pageWidth = window->Scale();
      QTest::mouseClick(Button(window, "CELA STRANA"), Qt::LeftButton);
      QVERIFY(window->Scale() < pageWidth);
      QTest::mouseClick(Button(window, "100 %"), Qt::LeftButton);
      QCOMPARE(window->Scale(), window->logicalDpiX() / 254.0);
      QVERIFY(!afterPreview);
      QTest::mouseClick(Button(window, "ZATVORI"), Qt::LeftButton);
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QVERIFY(afterPreview);
    QVERIFY(!OpenPreview());
  }

  void keysMoveBetweenPages_data() {
    QTest::addColumn<QList<QKeyCombination>>("keys");
    QTest::addColumn<int>("page");
    using K = QKeyCombination;
    QTest::newRow("Page Down") << QList<K>{K(Qt::Key_PageDown)} << 2;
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
      shown = window->PageNumber();
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    QCOMPARE(shown, page);
  }

  void anotherCommandRunsToItsEndWhileAPreviewIsOpen() {
    QStringList order;
    POPIS->AfterPreview = [&] { order << "item list closed"; };
    KARTA->AfterPreview = [&] { order << "card closed"; };
    WhenOpen([&](TPreviewWindow* list) {
      WhenOpen(
          [&](TPreviewWindow* card) {
            QCOMPARE(card->PageCount(), 1);
            card->close();
          },
          list);
      NAVIGATOR->VKARTA1Click();
      order << "card command ended";
      QCOMPARE(list->PageCount(), 3);
      QCOMPARE(list->Document().PageTexts(3).count("UKUPNO:"), 1);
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
      damaged.write(saved.readAll().chopped(100));
      damaged.close();

      QTest::keyClick(window, Qt::Key_End);
      QVERIFY(!window->LoadFrom("damaged.qrp"));
      QCOMPARE(dialogs->Texts(), QStringList{"damaged.qrp JE OSTECENA"});
      QVERIFY(!window->ShowsLoadedFile());
      QCOMPARE(window->PageNumber(), 3);

      QVERIFY(window->LoadFrom("list.qrp"));
      QVERIFY(window->ShowsLoadedFile());
      QCOMPARE(window->PageNumber(), 1);
      QCOMPARE(window->PageCount(), 3);
      QCOMPARE(window->Document().PageTexts(2).size(), 39 * 3 + 4);
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
  }

  void printAndPdfWriteEveryPage() {
    POPIS->PrinterSettings.OutputFileName = "printed.pdf";
    POPIS->PrinterSettings.FromPage = 2;
    POPIS->PrinterSettings.ToPage = 3;
    POPIS->PrinterSettings.Copies = 2;
    WhenOpen([&](TPreviewWindow* window) {
      QTest::mouseClick(Button(window, "STAMPAJ"), Qt::LeftButton);
      QVERIFY(window->WritePdfTo("shown.pdf"));
      window->close();
    });
    NAVIGATOR->VREDNOSNAPISMA2Click();
    auto pages = [](const QString& name) {
      QFile file(name);
      return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).count("/Type /Page\n") : -1;
    };
    QCOMPARE(pages("printed.pdf"), 4);
    QCOMPARE(pages("shown.pdf"), 3);
  }
};

POSTDESK_TEST_MAIN(TestPreview)
#include "Test_preview.moc"
