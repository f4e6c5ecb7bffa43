#include "display/DisplayTest.h"
#include "support/DeskDrive.h"

#include "reports/frame/TPreviewWindow.h"

namespace {

constexpr int valueLetters = 1000000;

// The outgoing value letters RR000000001RS upwards, in one statement.
QString ValueLetters(int count) {
  return QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                 "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, PRPOSTA) "
                 "SELECT printf('RR%09dRS', i), '1-VV', 24680 FROM n")
      .arg(count);
}

TPreviewWindow* OpenPreview() {
  return qobject_cast<TPreviewWindow*>(QApplication::activeWindow());
}

// What the preview showed once a key had been answered.
struct Page {
  int number = 0;
  int count = 0;
  bool prepared = false;
};

// Waits, inside the preview's own loop, for the page a key goes to.
Page WaitForPage(const std::function<int(const TPreviewWindow&)>& wanted) {
  TPreviewWindow* preview = OpenPreview();
  if (!preview) return {};
  if (!QTest::qWaitFor([&] { return preview->PageNumber() == wanted(*preview); }, 10000)) return {};
  return {preview->PageNumber(), preview->PageCount(), preview->Prepared()};
}

} // namespace

class TestPreviewDisplay : public QObject {
  Q_OBJECT

private slots:
  // The clerk opens POPISI › VREDNOSNA PISMA by keys, the Return released a moment after the
  // preview is up, so that its release reaches the main window: that never makes the preview
  // prepare all its pages first. Page Down, End and Page Up are answered while the pages are still
  // being prepared, End with the real last page, and Esc closes the preview.
  void aLongListOpenedByKeysAnswersEveryPageKey() {
    Desk desk({ValueLetters(valueLetters)});
    XTestInput input;
    bool opened = false;
    Page second, last, beforeLast;
    bool closed = false;
    input.Play(
        XTestInput::Script()
            .Tap("alt")
            .Pause(300)
            .Tap("Right")
            .Tap("Right")
            .Tap("Right")
            .Tap("Right")
            .Tap("Down")
            .Pause(300)
            .Tap("Return", 15)
            .Then([&] { opened = QTest::qWaitFor([] { return OpenPreview() != nullptr; }, 20000); })
            .Pause(100)
            .Tap("Next")
            .Then([&] { second = WaitForPage([](const TPreviewWindow&) { return 2; }); })
            .Tap("End")
            .Then([&] { last = WaitForPage([](const TPreviewWindow& p) { return p.PageCount(); }); })
            .Tap("Prior")
            .Then([&] { beforeLast = WaitForPage([&](const TPreviewWindow&) { return last.number - 1; }); })
            .Tap("Escape")
            .Then([&] { closed = QTest::qWaitFor([] { return OpenPreview() == nullptr; }, 10000); }));
    QVERIFY(opened);
    QCOMPARE(second.number, 2);
    QVERIFY2(!second.prepared, "the Return's release made the preview prepare every page first");
    // 39 letters a page, the first page's title taking two rows' room.
    QVERIFY(last.count > valueLetters / 40);
    QCOMPARE(last.number, last.count);
    QVERIFY2(!last.prepared, "End waited for every page");
    QCOMPARE(beforeLast.number, last.number - 1);
    QVERIFY(closed);
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestPreviewDisplay)
#include "Test_preview_display.moc"
