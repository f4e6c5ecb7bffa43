// The desk's windows under a light and a dark theme on a real display: every text, line and
// button's picture stands out from its ground by 4.5:1 or more, measured from the pixels the X
// server holds for the window.
#include "display/DisplayTest.h"
#include "support/Contrast.h"
#include "support/DeskDrive.h"

#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"

#include <QScopeGuard>
#include <QScreen>

class TestContrastDisplay : public QObject {
  Q_OBJECT

private slots:
  void everyTextLineAndPictureStandsOut_data() { AddThemeRows(); }
  void everyTextLineAndPictureStandsOut() {
    QFETCH(QPalette, theme);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(theme);
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    Desk desk(contrastItems, contrastBagCounts);
    QStringList faint;
    int measured = 0;
    for (TForm* form :
         std::vector<TForm*>{VRECE, ISPORUKA, PISMADOSTAVA, KARTOVANJE, DOSTAVAUNOS, KARTOVANJEUNOS}) {
      form->Show();
      QVERIFY(QTest::qWaitForWindowActive(form));
      // Every edit shows a text, so that its ink is drawn; a data edit's row is not changed.
      for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        if (edit->text().isEmpty()) edit->setText("RR000000002RS");
      QTest::qWait(300);
      faint << FaintParts(form, form->screen()->grabWindow(form->winId()).toImage(), measured);
      form->Close();
      Settle();
    }
    // The main window last, with no other window over it.
    QTest::qWait(300);
    faint << FaintParts(NAVIGATOR, NAVIGATOR->screen()->grabWindow(NAVIGATOR->winId()).toImage(), measured);
    QVERIFY(measured > 80);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestContrastDisplay)
#include "Test_contrast_display.moc"
