// A grid on the server's rows while the server stops: Qt reads the cells while it paints, and
// the rows not yet read fail there. The failure must not unwind through Qt's painting: the grid
// paints those cells blank, the reason is shown once the paint is over, once for the outage, and
// the rows are there again once the server is back.
#include "db/OwnClusters.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TForm.h"
#include "store/ServerLink.h"
#include "store/ServerTables.h"
#include "support/DeskTest.h"

#include <QScrollBar>
#include <QtTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

// Notes each error box and whether the grid was painting when it came.
class BoxesOutsidePaint : public ScriptedDialogs {
public:
  QWidget* painted = nullptr;
  int duringPaint = 0;
  void ShowError(const QString& title, const QString& text) override {
    if (painted && painted->paintingActive()) ++duringPaint;
    ScriptedDialogs::ShowError(title, text);
  }
};

// The clerk's wheel over the grid, `notches` down, as the window system delivers it; the grid
// scrolls by a page at most.
void WheelDown(QWidget* grid, int notches) {
  QWindow* window = grid->window()->windowHandle();
  const QPointF at = grid->window()->mapFromGlobal(grid->mapToGlobal(grid->rect().center()));
  QWindowSystemInterface::handleWheelEvent(window, at, grid->mapToGlobal(grid->rect().center()), QPoint(),
                                           QPoint(0, -120 * notches));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

} // namespace

class Test_grid_faults : public QObject {
  Q_OBJECT

  OwnClusters clusters_;
  QString cluster_;

  void Server(const QString& verb) { OwnClusters::Run({verb, cluster_}); }

private slots:
  void initTestCase() {
    cluster_ = clusters_.Folder("cluster");
    Server("start");
    const QString server = OwnClusters::Connection({cluster_});
    ServerLink link(server);
    QCOMPARE(CreateServerTables(link), QString());
    QVERIFY(link.RunScript("INSERT INTO \"PISMA\" (\"BROJPOSILJKE\") SELECT 'RR' || n FROM "
                           "generate_series(1, 3000) AS n")
                .Ok());
    qputenv("POSTDESK_DATABASE", server.toUtf8());
  }
  void cleanupTestCase() {
    qunsetenv("POSTDESK_DATABASE");
    Server("stop");
  }

  void rowsTheStoppedServerCannotGiveArePaintedBlankAndTheReasonFollows() {
    BoxesOutsidePaint dialogs;
    TTable table("Table1");
    table.SetTableName("PISMA.DB");
    TDataSource source(&table);
    TForm form;
    form.SetBounds(0, 0, 600, 400);
    auto* grid = new TDBGrid(&form);
    grid->AddColumn("BROJPOSILJKE", {}, 138);
    grid->SetDataSource(&source);
    grid->setGeometry(0, 0, 600, 400);
    dialogs.painted = grid->viewport();
    table.Open();
    form.Show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QString("RR1"));

    Server("halt");
    for (int i = 0; i < 5; ++i)
      WheelDown(grid, 10);
    QVERIFY(grid->verticalScrollBar()->value() >= 100);
    grid->viewport()->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.duringPaint, 0);
    QCOMPARE(dialogs.Errors().size(), 1);
    QCOMPARE(grid->model()->index(2999, 0).data().toString(), QString());
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.Errors().size(), 1);

    Server("resume");
    table.Refresh();
    grid->viewport()->repaint();
    QCOMPARE(grid->model()->index(2999, 0).data().toString(), QString("RR3000"));
    QCOMPARE(dialogs.Errors().size(), 1);
  }
};

POSTDESK_TEST_MAIN(Test_grid_faults)
#include "Test_grid_faults.moc"
