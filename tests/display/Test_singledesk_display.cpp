// A second start from the menu while the desk is minimised, on a real display with its window
// manager: the desk's main window comes back, not just raised behind its icon.
#include "display/DisplayTest.h"
#include "support/DeskDrive.h"

#include "app/DataFolder.h"
#include "app/SingleDesk.h"

#include <QProcess>
#include <memory>

class TestSingleDeskDisplay : public QObject {
  Q_OBJECT

private slots:
  void aSecondStartRestoresTheMinimisedDesk() {
    Desk desk;
    qputenv("POSTDESK_DIR", QFile::encodeName(desk.folder.Path()));
    const std::unique_ptr<QObject> starts(ListenForStarts(DeskSocketPath(MenuStartFolder()), nullptr));
    QVERIFY(starts);
    NAVIGATOR->showMinimized();
    QVERIFY(QTest::qWaitFor([] { return NAVIGATOR->isMinimized() && !NAVIGATOR->isActiveWindow(); }));

    QProcess second;
    second.start(DESK_PROGRAM, {"--user-data-folder"});
    QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 30000));
    qunsetenv("POSTDESK_DIR");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(QTest::qWaitForWindowActive(NAVIGATOR));
    QVERIFY(!(NAVIGATOR->windowState() & Qt::WindowMinimized));
    QVERIFY(NAVIGATOR->isVisible());
  }
};

POSTDESK_DISPLAY_TEST_MAIN(TestSingleDeskDisplay)
#include "Test_singledesk_display.moc"
