// The counter window on the small screens of a counter (run once for each screen size, see
// CMakeLists.txt): the columns the clerk reads when handing an item out or sending it back show
// their texts whole, and in sight without scrolling.

#include "support/Choosers.h"
#include "support/DeskDrive.h"

#include "delivery/Unit7.h"

#include <QScreen>

namespace {

QString Incoming(const QString& ordinal, const QString& number, const QString& recipient,
                 const QString& date) {
  return QStringLiteral(
             "INSERT INTO PISMA (REDNIBROJ, BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC, OTKUPNINA) "
             "VALUES (%1, %2, '5-R UPS', '%3', 24680, %4, 12345.5)")
      .arg(SqlLiteral(ordinal), SqlLiteral(number), date, SqlLiteral(recipient));
}

// The cell's text shows whole, and the cell is in sight in the window, without scrolling it.
void CheckWhole(TDBGrid* grid, const QModelIndex& cell) {
  const QString text = cell.data().toString();
  QVERIFY(!text.isEmpty());
  const QRect inSight = QRect(grid->viewport()->mapTo(ISPORUKA, QPoint()), grid->viewport()->size())
                            .intersected(ISPORUKA->rect());
  const QRect shown(grid->viewport()->mapTo(ISPORUKA, grid->visualRect(cell).topLeft()),
                    grid->visualRect(cell).size());
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  QVERIFY2(shown.width() >= QFontMetrics(grid->font()).horizontalAdvance(text) + 2 * margin,
           qPrintable(text + " is cut"));
  QVERIFY2(inSight.contains(shown), qPrintable(text + " is out of sight"));
}

const int columnsNeeded[] = {0, 1, 4, 6};

} // namespace

class TestCounterScreen : public QObject {
  Q_OBJECT

private slots:
  void theScreenIsACountersScreen() {
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QVERIFY2(screen.height() == 768 && (screen.width() == 1024 || screen.width() == 1366),
             "run with a screen of 1024x768 or 1366x768");
  }

  // Each row a column the clerk needs at the counter: the ordinal of the delivery book, the date
  // the search reports, the number searched and scanned, the recipient asked for.
  void theColumnsTheClerkNeedsAreWhole_data() {
    QTest::addColumn<int>("column");
    // clang-format off
    QTest::newRow("REDNIBROJ")    << 0;
    QTest::newRow("DATUM")        << 1;
    QTest::newRow("BROJPOSILJKE") << 4;
    QTest::newRow("PRIMALAC")     << 6;
    // clang-format on
  }
  void theColumnsTheClerkNeedsAreWhole() {
    QFETCH(int, column);
    Desk desk({Incoming("1", "RR000000001RS", "PETROVIC MARKO", "2024-03-02"),
               Incoming("1024", "RR123456789RS", QString::fromUtf8("ČAVIĆ-PETROVIĆ MILANKA"), "2024-12-28"),
               Incoming("2", "RR000000003RS", "ILIC ANA", "2024-03-03")});
    OpenCounter();
    TDBGrid* grid = ISPORUKA->DBGrid1;
    QVERIFY(ISPORUKA->frameGeometry().width() <=
            QGuiApplication::primaryScreen()->availableGeometry().width());
    for (int row = 0; row < grid->model()->rowCount(); ++row)
      CheckWhole(grid, grid->model()->index(row, column));
  }

  // The long recipient is the last of forty items, out of sight when the window opens: scrolled
  // to, it shows whole too.
  void aLongTextScrolledToIsWhole() {
    QStringList items;
    for (int i = 1; i < 40; ++i)
      items << Incoming(QString::number(i), QString("RR%1RS").arg(i, 9, 10, QChar('0')), "ILIC ANA",
                        "2024-03-01");
    items << Incoming("40", "RR123456789RS", QString::fromUtf8("ČAVIĆ-PETROVIĆ MILANKA"), "2024-12-28");
    Desk desk(items);
    OpenCounter();
    TDBGrid* grid = ISPORUKA->DBGrid1;
    QVERIFY(grid->rowAt(grid->viewport()->height() - 1) < 39);
    grid->scrollToBottom();
    Settle();
    for (const int column : columnsNeeded)
      CheckWhole(grid, grid->model()->index(39, column));
  }
};

POSTDESK_TEST_MAIN(TestCounterScreen)
#include "Test_counterscreen.moc"
