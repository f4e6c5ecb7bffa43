/*
 * Drives real forms, edits and buttons through Qt Test and checks what a user would notice: which
 * form is active, where a window opens, what a key press does, and which error text appears.
 * Handlers assigned to OnActivate, OnClose, OnClick and OnKeyPress count calls in local variables,
 * which the checks then compare. Slots ending in _data supply rows to the slot of the same name.
 * The date tests need no window; they pin the current day with a FixedClock that must stay in
 * scope while dates are read.
 */
#include "platform/db/EDatabaseError.h"
#include "platform/ui/Design.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"
#include "support/DeskTest.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QSignalSpy>
#include <memory>

namespace {

// A bare form counting its activations.
class CountingForm : public TForm {
public:
  explicit CountingForm(const QString& caption) {
    SetCaption(caption);
    SetBounds(10, 10, 300, 200);
    OnActivate = [this] { ++activations; };
  }
  int activations = 0;
};

// The first pass delivers what is already queued; the short wait keeps the loop running for events
// which that pass, or the window system, adds afterwards.
void Settle() {
  QCoreApplication::processEvents();
  QTest::qWait(20);
}

} // namespace

class TestForms : public QObject {
  Q_OBJECT

private slots:
  // Qt Test calls this after each test function and data row. Forms local to a test are already
  // destroyed by then, so it hides whatever top-level widgets outlive them, lest they take
  // activation in the next test.
  void cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
      w->hide();
    Settle();
  }

  void showActivatesOnceAndBringsNoSecondCopy() {
    CountingForm a("A"), b("B");
    a.Show();
    // Showing the form that is already active must not count again, while the later Show after b
    // has taken over must.
    a.Show();
    QCOMPARE(a.activations, 1);
    b.Show();
    QCOMPARE(b.activations, 1);
    a.Show();
    QCOMPARE(a.activations, 2);
    QCOMPARE(Application->ActiveForm(), &a);
    int visibleA = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      visibleA += w->isVisible() && w->windowTitle() == "A";
    QCOMPARE(visibleA, 1);
  }

  void returningFromAWindowThatIsNoFormIsNoActivation() {
    CountingForm a("A");
    a.Show();
    QVERIFY(QTest::qWaitForWindowActive(&a));
    // A plain QWidget takes the window system's activation without being a TForm, so the count
    // must still be 1 when the form gets it back.
    QWidget box;
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    box.hide();
    a.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&a));
    QCOMPARE(a.activations, 1);
  }

  void closingTheActiveFormActivatesTheTopmostOtherOne() {
    CountingForm a("A"), b("B"), c("C");
    a.Show();
    b.Show();
    c.Show();
    b.Show(); // b on top, then c, then a
    int closes = 0;
    b.OnClose = [&] { ++closes; };
    // c was already activated by its own Show, so the check is on the increase: exactly one more
    // once b is gone.
    const int cBefore = c.activations;
    b.Close();
    QCOMPARE(closes, 1);
    QVERIFY(!b.isVisible());
    QCOMPARE(Application->ActiveForm(), &c);
    QCOMPARE(c.activations, cBefore + 1);
    // Closing a form that is not active changes nothing else.
    const int aBefore = a.activations;
    a.Close();
    QCOMPARE(Application->ActiveForm(), &c);
    QCOMPARE(a.activations, aBefore);
  }

  void exceptionInAHandlerShowsTheDefaultErrorBoxAndStopsThere() {
    // Declared before the form so that it outlives it, and in place before the click, so the error
    // text is collected in Errors().
    ScriptedDialogs dialogs;
    CountingForm form("F");
    auto* button = new TBitBtn(&form);
    SetBounds(button, 8, 8, 100, 30);
    button->OnClick = [] { throw EDatabaseError("Cannot perform this operation on an empty dataset"); };
    form.Show();
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dialogs.Errors(), QStringList{"Cannot perform this operation on an empty dataset"});
    QVERIFY(form.isVisible());
  }

  void enterInAnEditPressesTheEnabledDefaultButton_data() {
    // Return goes to exactly one place, so presses and keysSeen add up to 1 in each row: either
    // the button takes it or the edit's handler sees it.
    QTest::addColumn<bool>("hasDefault");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("keysSeen");
    QTest::newRow("default button") << true << true << 1 << 0;
    QTest::newRow("disabled default button") << true << false << 0 << 1;
    QTest::newRow("no default button") << false << true << 0 << 1;
  }
  void enterInAnEditPressesTheEnabledDefaultButton() {
    QFETCH(bool, hasDefault);
    QFETCH(bool, enabled);
    CountingForm form("F");
    auto* edit = new TEdit(&form);
    auto* button = new TBitBtn(&form);
    int presses = 0, keysSeen = 0;
    button->OnClick = [&] { ++presses; };
    edit->OnKeyPress = [&](QChar& key) { keysSeen += key == QChar(VK_RETURN); };
    button->SetDefault(hasDefault);
    button->setEnabled(enabled);
    form.Show();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTEST(presses, "presses");
    QTEST(keysSeen, "keysSeen");
  }

  void keyPressHandlerSwallowsOrReplacesTheCharacter() {
    CountingForm form("F");
    auto* edit = new TEdit(&form);
    // The key comes by reference, so the handler decides what is typed: a null QChar drops it,
    // another value replaces it. "axb" gives A, nothing, B.
    edit->OnKeyPress = [](QChar& key) {
      if (key == 'x')
        key = QChar();
      else
        key = key.toUpper();
    };
    form.Show();
    QTest::keyClicks(edit, "axb");
    QCOMPARE(edit->Text(), QString("AB"));
  }

  // SetDefault is not called here, so the press has to come from the button's own focus.
  void enterOnAFocusedButtonPressesIt() {
    CountingForm form("F");
    auto* button = new TBitBtn(&form);
    int presses = 0;
    button->OnClick = [&] { ++presses; };
    form.Show();
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QCOMPARE(presses, 1);
  }

  void postedNextControlMovesFocusInTabOrderSkippingHiddenControls() {
    CountingForm form("F");
    // Created in a different order from the tab order, so following creation order would fail. The
    // expected path is 0, then 2, then 3, passing over the hidden edit at 1.
    auto* third = new TEdit(&form);
    auto* first = new TEdit(&form);
    auto* hidden = new TEdit(&form);
    auto* second = new TBitBtn(&form);
    SetTabOrder(first, 0);
    SetTabOrder(hidden, 1);
    SetTabOrder(second, 2);
    SetTabOrder(third, 3);
    hidden->hide();
    form.Loaded();
    form.Show();
    // QApplication::focusWidget() is null while no window of the application is active, so the
    // focus checks need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    first->setFocus();
    PostMessage(&form, WM_NEXTDLGCTL, 0, 0);
    QCOMPARE(QApplication::focusWidget(), first); // only once the current event is handled
    Settle();
    QCOMPARE(QApplication::focusWidget(), second);
    PostMessage(&form, WM_NEXTDLGCTL, 0, 0);
    Settle();
    QCOMPARE(QApplication::focusWidget(), third);
  }

  void formGeometryIsInDesignPixels() {
    TForm form;
    // The frame is taken off before scaling: 769 - 2 * 4 = 761 wide and 416 - 2 * 4 - 19 = 389
    // high. The position is not reduced.
    form.SetBounds(202, 194, 769, 416);
    QCOMPARE(form.pos(), QPoint(Scaled(202), Scaled(194)));
    // The design size is the outer size of a Windows frame: 4-pixel borders and a caption of 19.
    QCOMPARE(form.size(), QSize(Scaled(761), Scaled(389)));
  }

  void aWindowIsMovedOnToTheScreenAndShrunkOnlyWhenLarger_data() {
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("fitted");
    const QRect xga(0, 0, 1024, 768 - 40);  // 1024 x 768 with a panel at the bottom
    const QRect scaled2(0, 0, 960, 540);    // 1920 x 1080 at a scale factor of 2
    const QRect scaled15(0, 0, 1280, 720);  // 1920 x 1080 at 1.5
    const QRect right(1920, 0, 1280, 1024); // a second screen to the right
    // clang-format off
    QTest::newRow("fits: stays")              << QRect(30, 112, 700, 500) << xga      << QRect(30, 112, 700, 500);
    // Right edge 500 + 700 = 1200 exceeds 1024, so x becomes 1024 - 700 = 324. Likewise in the
    // next row, 728 - 722 gives y = 6.
    QTest::newRow("reaches past the right")   << QRect(500, 100, 700, 400) << xga     << QRect(324, 100, 700, 400);
    QTest::newRow("reaches past the bottom")  << QRect(30, 112, 978, 722) << xga      << QRect(30, 6, 978, 722);
    QTest::newRow("taller than the screen")   << QRect(30, 112, 978, 722) << scaled2  << QRect(0, 0, 960, 540);
    // Each axis is fitted separately: the width is cut to 960 and x becomes 0, but 112 + 300 = 412
    // is within 540, so y and height stay.
    QTest::newRow("wider only")               << QRect(30, 112, 978, 300) << scaled2  << QRect(0, 112, 960, 300);
    // Only 2 pixels too tall, so the height is cut to 720 and y drops to 0; 30 + 978 = 1008 is
    // within 1280, so x stays.
    QTest::newRow("at 1.5: moved up")         << QRect(30, 112, 978, 722) << scaled15 << QRect(30, 0, 978, 720);
    QTest::newRow("above and left: moved in") << QRect(-50, -20, 300, 200) << xga     << QRect(0, 0, 300, 200);
    // The limit is the screen's own right edge, 1920 + 1280 = 3200, so x becomes 3200 - 400 =
    // 2800.
    QTest::newRow("on a second screen")       << QRect(3000, 100, 400, 300) << right  << QRect(2800, 100, 400, 300);
    // clang-format on
  }
  void aWindowIsMovedOnToTheScreenAndShrunkOnlyWhenLarger() {
    QFETCH(QRect, frame);
    QFETCH(QRect, available);
    QTEST(FitInto(frame, available), "fitted");
  }

  // The offscreen screen is 800 x 600: a form stored larger or reaching past it opens whole on
  // it, a form that fits opens where it was stored.
  void aFormOpensWholeOnTheScreen() {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    CountingForm large("LARGE"), small("SMALL");
    large.SetBounds(30, 112, 970, 695);
    small.SetBounds(10, 10, 300, 200);
    // Taken before Show, which may move or shrink a form, so the later comparison is with the
    // stored values.
    const QPoint storedPlace = small.pos(); // the frame's
    const QSize storedSize = small.size();
    large.Show();
    small.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&large));
    QVERIFY2(
        available.contains(large.frameGeometry()),
        qPrintable(
            QString("%1,%2 %3x%4").arg(large.x()).arg(large.y()).arg(large.width()).arg(large.height())));
    QVERIFY(large.width() < Scaled(970));
    QCOMPARE(small.frameGeometry().topLeft(), storedPlace);
    QCOMPARE(small.size(), storedSize);
  }

  // A two-digit year is read in the century of the desk's today, not of the machine's.
  void aTwoDigitYearTakesTheCenturyOfTheClock_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("read");
    QTest::newRow("this century") << QDate(2026, 12, 21) << QDate(2026, 3, 5);
    // The text is day, month, year: with today in 1999, "05.03.26" is 1900 + 26, though that lies
    // 73 years back.
    QTest::newRow("the last one") << QDate(1999, 12, 31) << QDate(1926, 3, 5);
    QTest::newRow("the next one") << QDate(2101, 1, 1) << QDate(2126, 3, 5);
  }
  void aTwoDigitYearTakesTheCenturyOfTheClock() {
    QFETCH(QDate, today);
    FixedClock clock(QDateTime(today, QTime(12, 0)));
    QTEST(StrToDate("05.03.26"), "read");
  }

  void datesRoundTripThroughTheShortDateFormat() {
    // One minute before midnight, Date() must still give the 21st.
    FixedClock clock(QDateTime(QDate(2026, 12, 21), QTime(23, 59)));
    QCOMPARE(Date(), QDate(2026, 12, 21));
    QCOMPARE(DateToStr(Date()), QString("21.12.2026"));
    QCOMPARE(StrToDate(DateToStr(Date())), Date());
    try {
      StrToDate("32.12.2026");
      // Reached only if StrToDate returns; 32 is a day in no month, so it has to throw, with the
      // rejected text quoted in the message.
      QFAIL("an invalid date was accepted");
    } catch (const EDatabaseError& error) {
      QCOMPARE(error.Message(), QString("'32.12.2026' is not a valid date"));
    }
  }
};

// The Q_OBJECT class is defined in a .cpp file, so the .moc include has to follow it; Qt Test
// finds the private slots through that meta-object.
POSTDESK_TEST_MAIN(TestForms)
#include "Test_forms.moc"
