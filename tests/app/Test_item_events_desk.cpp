/*
 * Runs the desk's windows as a clerk would, by keys, clicks and answered boxes, and checks what
 * each step leaves in the ITEM EVENTS table of PISMA.DB. Each test builds its rows as SQL, opens a
 * Desk on them, takes the step and reads the table back directly, so the check does not rest on
 * what a window shows. Answers to boxes are queued before the click or menu command that raises
 * them. Inserting an item writes an event of its own, which two tests clear first and the last one
 * relies on.
 */
#include "support/Choosers.h"
#include "support/DeskDrive.h"
#include "support/SettingsKey.h"

#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"

#include <QDateTime>
#include <QSettings>

namespace {

// Each event as item|kind|event|code, in number order.
QStringList Events() {
  // SEQ gives the order of writing; without ORDER BY, SQL promises none. An event without a code
  // reads with a bare bar at its end, as in "RR000000002RS|1-VV|deleted|".
  return QueryRaw("PISMA.DB",
                  "SELECT \"ITEM\", \"KIND\", \"EVENT\", \"CODE\" FROM \"ITEM EVENTS\" ORDER BY \"SEQ\"");
}

QString Item(const QString& number, const QString& kind, const QString& date, const QString& recipient) {
  return QStringLiteral(
             "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRPOSTA, PRIMALAC) VALUES (%1, %2, %3, "
             "24680, %4)")
      .arg(SqlLiteral(number), SqlLiteral(kind), SqlLiteral(date), SqlLiteral(recipient));
}

// The fixture's rows, their own events then forgotten.
QStringList Fixture(QStringList rows) {
  // The DELETE has to stay last: it clears what the inserts before it wrote, so Events() then
  // shows the step's events alone.
  return rows << "DELETE FROM \"ITEM EVENTS\"";
}

// The counter window, on its first row.
void OpenCounterOnFirstRow() {
  OpenCounter();
  // The cell clicked holds the item's number: the "correct" step types over it, and its event
  // carries the typed text.
  ClickCell(ISPORUKA->DBGrid1, 0, 4);
  Settle();
}

// A moment `days` back, as an event's stamp.
QString DaysAgo(int days) {
  // The format writes no offset, so the UTC one is added by hand. The age counts from the real
  // clock, unlike the fixed 2024 dates of the items.
  return QDateTime::currentDateTimeUtc().addDays(-days).toString("yyyy-MM-ddTHH:mm:ss") + "+00:00";
}

} // namespace

class TestItemEventsDesk : public QObject {
  Q_OBJECT

private slots:
  // Each step the clerk takes in the windows writes one event of the item, with its code.
  void eachStepInTheWindowsWritesItsEvent_data() {
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QStringList>("events");
    const QString incoming = Item("RR000000001RS", "1-VV", "2024-03-01", "PETROVIC MARKO");
    const QString outgoing = Item("RR000000002RS", "1-VV", "2024-03-15", "");
    // clang-format off
    QTest::newRow("UNOS of the dispatch: accepted") << QStringList{} << "dispatch"
        << QStringList{"RR123456789RS|1-VV|accepted|EMA"};
    QTest::newRow("UNOS of the intake: received") << QStringList{} << "intake"
        << QStringList{"RR000000003RS|2-CC|received|EMG"};
    QTest::newRow("ISPORUCI: delivered") << QStringList{incoming} << "hand out"
        << QStringList{"RR000000001RS|1-VV|delivered|EMI"};
    QTest::newRow("OTPREMI POSILJAOCU: returned") << QStringList{incoming} << "send back"
        << QStringList{"RR000000001RS|1-VV|returned|EMH"};
    // The event carries the new number, not the one replaced. The second row gives the Down key a
    // row to move to.
    QTest::newRow("a number corrected in the counter's grid: corrected")
        << QStringList{incoming, Item("RR000000005RS", "1-VV", "2024-03-02", "ANA")} << "correct"
        << QStringList{"RR000000009RS|1-VV|corrected|"};
    QTest::newRow("BRISI: deleted") << QStringList{outgoing} << "delete"
        << QStringList{"RR000000002RS|1-VV|deleted|"};
    // Days count to 2024-03-15: from 03-08 that is 7 and the item stays, from 03-07 it is 8 and
    // the item goes back. The 1-VV item of 03-01 is older still but writes no event, so age alone
    // returns nothing.
    QTest::newRow("KRAJ DANA: sent, and an R UPS item past its days returned")
        << QStringList{outgoing, incoming, Item("UPS 7 DAYS", "5-R UPS", "2024-03-08", "ANA"),
                       Item("UPS 8 DAYS", "5-R UPS", "2024-03-07", "MILA")}
        << "end of day" << QStringList{"RR000000002RS|1-VV|sent|", "UPS 8 DAYS|5-R UPS|returned|EMH"};
    // clang-format on
  }
  void eachStepInTheWindowsWritesItsEvent() {
    QFETCH(QStringList, fixture);
    QFETCH(QString, step);
    QFETCH(QStringList, events);
    Desk desk(Fixture(fixture));
    if (step == "dispatch") {
      ChooseForDispatch("1-VV");
      Type("RR123456789RS");
      for (int i = 0; i < 3; ++i)
        Press(Qt::Key_Return);
    } else if (step == "intake") {
      ChooseForDelivery("2-CC");
      // One typed line carries number, post and recipient, each led by a plus; the kind comes from
      // the chooser.
      Type("+RR000000003RS+24680+ANA");
      Press(Qt::Key_Return);
    } else if (step == "hand out" || step == "send back") {
      OpenCounterOnFirstRow();
      desk.dialogs.Answer(TModalResult::mrYes);
      Click(step == "hand out" ? ISPORUKA->BitBtn1 : ISPORUKA->BitBtn2);
    } else if (step == "correct") {
      OpenCounterOnFirstRow();
      Type("RR000000009RS");
      // Leaving the row is what ends the edit; no other key confirms it.
      Press(Qt::Key_Down);
    } else if (step == "delete") {
      ChooseForDispatch("1-VV");
      ClickCell(KARTOVANJE->DBGrid1, 0, 0);
      Click(KARTOVANJE->BitBtn2);
    } else {
      desk.dialogs.Answer(TModalResult::mrYes);
      NAVIGATOR->KRAJDANA1->trigger();
    }
    // Errors are compared first, so a step that failed shows its box's text rather than just a
    // missing event.
    QCOMPARE(desk.dialogs.Errors(), QStringList());
    QCOMPARE(Events(), events);
  }

  // A desk's step ends with its command: another tool's deletion after a hand-out is a plain one.
  void aStepsMarkEndsWithItsCommand() {
    Desk desk(Fixture({Item("RR000000001RS", "1-VV", "2024-03-01", "ANA"),
                       Item("RR000000002RS", "1-VV", "2024-03-01", "BOB")}));
    OpenCounterOnFirstRow();
    desk.dialogs.Answer(TModalResult::mrYes);
    Click(ISPORUKA->BitBtn1);
    // The hand-out has already taken the first item out of PISMA, so this reaches only
    // RR000000002RS. Had the step's mark lingered, that row would read delivered with EMI instead
    // of deleted with no code.
    ExecRaw("PISMA.DB", "DELETE FROM PISMA");
    QCOMPARE(Events(), (QStringList{"RR000000001RS|1-VV|delivered|EMI", "RR000000002RS|1-VV|deleted|"}));
  }

  // The end of day keeps the events of the days set (events-days), and names a value that is none.
  void theEndOfDayKeepsTheEventsOfTheDaysSet_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("says");
    QTest::newRow("not set: 90 days") << "" << QStringList{"B", "C"} << "";
    QTest::newRow("30 days") << "30" << QStringList{"C"} << "";
    QTest::newRow("not a number")
        << "ninety" << QStringList{"B", "C"}
        << "events-days=ninety in %1 is not a number of days; item events are kept for "
           "90 days.";
  }
  void theEndOfDayKeepsTheEventsOfTheDaysSet() {
    QFETCH(QString, days);
    QFETCH(QStringList, kept);
    QFETCH(QString, says);
    // Set before the Desk is built and kept until the test ends, so the end of day runs under it.
    const Setting setting("events-days", days);
    QStringList fixture;
    // Ages pair with A, B and C by position: a limit of 90 days drops only A (100), one of 30
    // drops A and B (60) and keeps C (20).
    const int ages[] = {100, 60, 20};
    for (const char* item : {"A", "B", "C"})
      fixture << Item(item, "1-VV", "2024-03-01", "ANA");
    for (int i = 0; i < 3; ++i)
      fixture << QStringLiteral("UPDATE \"ITEM EVENTS\" SET \"STAMP\" = '%1' WHERE \"ITEM\" = '%2'")
                     .arg(DaysAgo(ages[i]), QChar('A' + i));
    // The rows go in without Fixture(), whose DELETE would remove the very events just given their
    // ages.
    Desk desk(fixture);
    desk.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(QueryRaw("PISMA.DB", "SELECT \"ITEM\" FROM \"ITEM EVENTS\" ORDER BY \"SEQ\""), kept);
    // The first text, the box answered with Yes, is skipped; after it, only an unusable setting
    // may add a message.
    QCOMPARE(desk.dialogs.Texts().mid(1),
             says.isEmpty() ? QStringList() : QStringList{says.arg(setting.File())});
  }
};

POSTDESK_TEST_MAIN(TestItemEventsDesk)
#include "Test_item_events_desk.moc"
