#include "app/DataFolder.h"
#include "app/Desk.h"
#include "app/Unit1.h"
#include "delivery/Unit4.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TTable.h"
#include "platform/db/drivers/FolderStore.h"
#include "store/ArchiveTables.h"
#include "store/Layout.h"
#include "store/ServerArchive.h"
#include "store/ServerLink.h"
#include "store/ServerSetup.h"
#include "store/StoreSetting.h"
#include "support/DeskTest.h"
#include "support/ServerCounts.h"
#include "support/SettingsKey.h"
#include "support/TestStore.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <thread>

namespace {

// Today is 15 March 2024: seven days back is 8 March, eight days back 7 March.
const QDate today(2024, 3, 15);

// Every kind, both states, and the ages around the limit of the R UPS items. The number names
// what the row is.
const char* const fixture[][4] = {
    // number                     kind       date          recipient
    {"OUT 1-VV TODAY", "1-VV", "2024-03-15", nullptr},
    {"OUT 2-CC TODAY", "2-CC", "2024-03-15", nullptr},
    {"OUT 3-RR OLD", "3-RR", "2024-01-02", nullptr},
    {"OUT 4-PE TODAY", "4-PE", "2024-03-15", nullptr},
    {"OUT 5-R UPS TODAY", "5-R UPS", "2024-03-15", nullptr},
    {"SENT BACK TODAY", "2-CC", "2024-03-01", ""},
    {"IN 1-VV MONTH AGO", "1-VV", "2024-02-15", "MARKO"},
    {"IN 3-RR TODAY", "3-RR", "2024-03-15", "0"},
    {"IN 4-PE NO DATE", "4-PE", nullptr, "JANA"},
    {"IN 5-R UPS 7 DAYS", "5-R UPS", "2024-03-08", "PETAR"},
    {"IN 5-R UPS 8 DAYS", "5-R UPS", "2024-03-07", "MILA"},
    {"IN 5-R UPS FUTURE", "5-R UPS", "2024-03-20", "ANA"},
    {"IN 5-R UPS NO DATE", "5-R UPS", nullptr, "IVA"},
};

QString Literal(const char* text) {
  return text ? QString("'%1'").arg(text) : QString("NULL");
}

QStringList AllNumbers() {
  QStringList numbers;
  for (const auto& row : fixture)
    numbers << row[0];
  return numbers;
}

QStringList Numbers() {
  return QueryRaw("PISMA.DB", "SELECT BROJPOSILJKE FROM PISMA ORDER BY rowid");
}
int BagRows() {
  return QueryRaw("VRECE.DB", "SELECT COUNT(*) FROM VRECE").front().toInt();
}

struct Day {
  const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
  DeskFolder folder;
  ScriptedDialogs dialogs;
  FixedClock clock{QDateTime(today, QTime(19, 45))};

  explicit Day(bool filled = true) {
    // The user's data folder, where the copies of a server store went once, is the test's own.
    qputenv("XDG_DATA_HOME", QDir(folder.Path()).filePath("data").toUtf8());
    if (filled) {
      for (const auto& row : fixture)
        ExecRaw("PISMA.DB",
                QString("INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRIMALAC) VALUES (%1, %2, %3, %4)")
                    .arg(Literal(row[0]), Literal(row[1]), Literal(row[2]), Literal(row[3])));
      ExecRaw("VRECE.DB", "INSERT INTO VRECE VALUES (1, 2, 3, 4, 5)");
      ExecRaw("VRECE.DB", "INSERT INTO VRECE (VVRECE) VALUES (6)");
    }
    CreateDesk(*Application);
  }
  ~Day() {
    Application->DestroyForms();
    QCoreApplication::processEvents();
    qputenv("XDG_DATA_HOME", dataHome);
  }
};

const QString question = "DA LI ZAISTA ZELIS DA URADIS KRAJ DANA ?  ";

// What a statement of the end of day saw of the cursor, from inside it: a trigger on the items
// calls this function of the desk's own connection, which fails the statement when told to.
struct CursorProbe {
  bool fail = false;
  QList<bool> waitCursorShown;

  static void Call(sqlite3_context* context, int, sqlite3_value**) {
    auto* probe = static_cast<CursorProbe*>(sqlite3_user_data(context));
    const QCursor* cursor = QApplication::overrideCursor();
    probe->waitCursorShown << (cursor && cursor->shape() == Qt::WaitCursor);
    if (probe->fail)
      sqlite3_result_error(context, "the disk is full", -1);
    else
      sqlite3_result_null(context);
  }
};

// The folder of the day's copy that an end of day at the fixture's moment makes beside the folder's
// tables.
QString Copy() {
  return QDir(ArchiveFolder()).filePath("2024-03-15 19.45.00");
}

// The folder of a copy made `age` days before the fixture's moment.
QString OldCopyName(int age) {
  return QDir(ArchiveFolder())
      .filePath(QDateTime(today.addDays(-age), QTime(19, 0)).toString("yyyy-MM-dd HH.mm.ss"));
}

// A whole copy of the store as it is, named as made `age` days before the fixture's moment; its name.
QString OldCopy(int age) {
  const QString name = OldCopyName(age);
  [&] { QCOMPARE(ArchiveStore(StoreSettingOnce(), name), QString()); }();
  return QFileInfo(name).fileName();
}

// The size of a copy of the store as it is now.
qint64 CopySize() {
  QTemporaryDir dir;
  const QString copy = dir.filePath("copy");
  [&] { QCOMPARE(ArchiveStore(StoreSettingOnce(), copy), QString()); }();
  qint64 size = 0;
  for (const QFileInfo& file : QDir(copy).entryInfoList(QDir::Files))
    size += file.size();
  return size;
}

// A disk of `bytes` mounted on `folder` for the object's life, in a mount namespace of the test's own.
struct SmallDisk {
  QString folder;
  bool mounted = false;
  SmallDisk(QString path, qint64 bytes) : folder(std::move(path)) {
    static const bool own =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    mounted = own && QDir().mkpath(folder) &&
              mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
  }
  ~SmallDisk() {
    if (mounted) umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
  }
};

// The rows of a table file of a copy, as QueryRaw shows them.
QStringList CopyRows(const QString& file, const QString& sql) {
  QStringList rows;
  for (const QStringList& row : TestStore::FileRows(QDir(Copy()).filePath(file), sql))
    rows << row.join('|');
  return rows;
}

// A clock that moves on a second each time it is read: every step of the end of day takes longer
// than a moment.
class TickingClock : public TClock {
public:
  explicit TickingClock(QDateTime start) : now_(std::move(start)) { SetClock(this); }
  ~TickingClock() override { SetClock(nullptr); }
  QDateTime Now() const override { return now_ = now_.addSecs(1); }

private:
  mutable QDateTime now_;
};

// "caption: text" of every progress window shown, read from the windows on screen.
QStringList ProgressShown() {
  QStringList shown;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && window->windowTitle() == "KRAJ DANA")
      for (QLabel* label : window->findChildren<QLabel*>())
        shown << window->windowTitle() + ": " + label->text();
  return shown;
}

// What was on screen each time the end of day deleted an item, seen from inside its statement.
struct ProgressProbe {
  QStringList seen;

  static void Call(sqlite3_context* context, int, sqlite3_value**) {
    auto* probe = static_cast<ProgressProbe*>(sqlite3_user_data(context));
    probe->seen << ProgressShown().join(", ");
    sqlite3_result_null(context);
  }
  ProgressProbe() {
    const std::shared_ptr<FolderStore> items = FolderStore::Acquire("PISMA.DB");
    sqlite3_create_function(items->Handle(), "progress_probe", 0, SQLITE_UTF8, this, &Call, nullptr, nullptr);
    ExecRaw("PISMA.DB", "CREATE TRIGGER progress AFTER DELETE ON PISMA BEGIN SELECT progress_probe(); END");
  }
};

// Refuses to show an error box while a progress window is still up.
class BoxesAfterProgress : public ScriptedDialogs {
public:
  void ShowError(const QString& title, const QString& text) override {
    QCOMPARE(ProgressShown(), QStringList());
    ScriptedDialogs::ShowError(title, text);
  }
};

// The rows of a query on the test's server schema, each row's columns joined by '|'.
QStringList ServerRows(ServerLink& link, const QString& sql) {
  const ServerResult result = link.Run(sql);
  if (!result.Ok()) return {result.Error()};
  QStringList rows;
  for (int row = 0; row < result.Rows(); ++row) {
    QStringList columns;
    for (int column = 0; column < result.Columns(); ++column)
      columns << (result.IsNull(row, column) ? QStringLiteral("<null>") : result.Text(row, column));
    rows << columns.join('|');
  }
  return rows;
}

// A login role on the test server given a counter's or a supervisor's rights on the test's schema, and
// the desk started again as that role; dropped, and the desk started as before, at the end.
class DeskAsRole {
public:
  DeskAsRole(bool readOnly) : admin_(CurrentTestStore()->Server()), store_(qgetenv("POSTDESK_DATABASE")) {
    role_ = Scalar("SELECT current_schema()") + (readOnly ? "_nadzor" : "_counter1");
    QVERIFY(admin_.RunScript("CREATE ROLE " + role_ + " LOGIN").Ok());
    QCOMPARE(GrantServerRights(admin_, role_, readOnly), QString());
    Application->DestroyForms();
    qputenv("POSTDESK_DATABASE", (CurrentTestStore()->Server() + " user=" + role_).toUtf8());
    CreateDesk(*Application);
  }
  ~DeskAsRole() {
    Application->DestroyForms();
    qputenv("POSTDESK_DATABASE", store_);
    admin_.RunScript(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(role_));
    CreateDesk(*Application);
  }

private:
  QString Scalar(const QString& sql) {
    const ServerResult result = admin_.Run(sql);
    return result.Ok() ? result.Text(0, 0) : result.Error();
  }
  ServerLink admin_;
  QByteArray store_;
  QString role_;
};

#define SERVER_ONLY(why)                                                                                     \
  do {                                                                                                       \
    if (!TestStore::OnServer()) QSKIP("server only: " why);                                                  \
  } while (false)

} // namespace

class TestEndOfDay : public QObject {
  Q_OBJECT

private slots:
  void yesDeletesOutgoingItemsBagCountsAndAgedRUpsItems() {
    Day day;
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Texts(), QStringList{question});
    QCOMPARE(Numbers(), (QStringList{"IN 1-VV MONTH AGO", "IN 3-RR TODAY", "IN 4-PE NO DATE",
                                     "IN 5-R UPS 7 DAYS", "IN 5-R UPS FUTURE", "IN 5-R UPS NO DATE"}));
    QCOMPARE(BagRows(), 0);
  }

  // The wait cursor shows while the statements run, and the cursor returns after them, also
  // when one fails (the default error box shows why and the command stops).
  void theWaitCursorShowsWhileTheDayCloses_data() {
    QTest::addColumn<bool>("fails");
    QTest::newRow("the statements run") << false;
    QTest::newRow("deleting the outgoing items fails") << true;
  }
  void theWaitCursorShowsWhileTheDayCloses() {
    FOLDER_ONLY("a function of the desk's SQLite connection called from a trigger");
    QFETCH(bool, fails);
    Day day;
    CursorProbe probe{fails, {}};
    const std::shared_ptr<FolderStore> items = FolderStore::Acquire("PISMA.DB");
    sqlite3_create_function(items->Handle(), "cursor_probe", 0, SQLITE_UTF8, &probe, &CursorProbe::Call,
                            nullptr, nullptr);
    ExecRaw("PISMA.DB", "CREATE TRIGGER probe AFTER DELETE ON PISMA BEGIN SELECT cursor_probe(); END");
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QVERIFY(!probe.waitCursorShown.isEmpty());
    QVERIFY(!probe.waitCursorShown.contains(false));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(day.dialogs.Errors().size(), fails ? 1 : 0);
    QCOMPARE(BagRows(), fails ? 2 : 0);
  }

  // A statement of the end of day that the store refuses stops the command with the store's
  // reason in the default error box, deletes nothing after it, and leaves the store to the next
  // command: the end of day run again once the store allows it closes the day.
  void aRefusedStatementStopsTheDayAndTheNextRunClosesIt() {
    Day day;
    if (TestStore::OnServer()) {
      ExecRaw("PISMA.DB", "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS "
                          "$$ BEGIN RAISE EXCEPTION 'the disk is full'; END $$");
      ExecRaw("PISMA.DB", "CREATE TRIGGER refuse BEFORE DELETE ON PISMA EXECUTE FUNCTION refuse()");
    } else {
      ExecRaw(
          "PISMA.DB",
          "CREATE TRIGGER refuse BEFORE DELETE ON PISMA BEGIN SELECT RAISE(ABORT, 'the disk is full'); END");
    }
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors().size(), 1);
    QVERIFY2(day.dialogs.Errors().front().contains("the disk is full"),
             qPrintable(day.dialogs.Errors().front()));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(Numbers(), AllNumbers());
    QCOMPARE(BagRows(), 2);
    ExecRaw("PISMA.DB", "DROP TRIGGER refuse" + QString(TestStore::OnServer() ? " ON PISMA" : ""));
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors().size(), 1);
    QCOMPARE(Numbers(), (QStringList{"IN 1-VV MONTH AGO", "IN 3-RR TODAY", "IN 4-PE NO DATE",
                                     "IN 5-R UPS 7 DAYS", "IN 5-R UPS FUTURE", "IN 5-R UPS NO DATE"}));
    QCOMPARE(BagRows(), 0);
  }

  void anyOtherAnswerDeletesNothing_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << int(TModalResult::mrNo);
    QTest::newRow("Esc or closed") << int(TModalResult::mrNone);
  }
  void anyOtherAnswerDeletesNothing() {
    QFETCH(int, answer);
    Day day;
    day.dialogs.Answer(TModalResult(answer));
    Application->Invoke([] { NAVIGATOR->KRAJDANA1Click(); });
    QCOMPARE(day.dialogs.Texts(), QStringList{question});
    QCOMPARE(Numbers(), AllNumbers());
    QCOMPARE(BagRows(), 2);
    QVERIFY(!QFileInfo::exists(ArchiveFolder()));
  }

  void theAgeLimitFollowsTheClock() {
    Day day;
    day.clock.Set(QDateTime(today.addDays(1), QTime(8, 0)));
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QVERIFY(!Numbers().contains("IN 5-R UPS 7 DAYS"));
    QVERIFY(Numbers().contains("IN 5-R UPS FUTURE"));
  }

  void aSecondRunDeletesOnlyWhatBecameOutgoingSince() {
    Day day;
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    ExecRaw("PISMA.DB", "UPDATE PISMA SET PRIMALAC = '' WHERE BROJPOSILJKE = 'IN 3-RR TODAY'");
    ExecRaw("VRECE.DB", "INSERT INTO VRECE (ZVRECE) VALUES (1)");
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(Numbers(), (QStringList{"IN 1-VV MONTH AGO", "IN 4-PE NO DATE", "IN 5-R UPS 7 DAYS",
                                     "IN 5-R UPS FUTURE", "IN 5-R UPS NO DATE"}));
    QCOMPARE(BagRows(), 0);
    QCOMPARE(day.dialogs.Errors(), QStringList());
  }

  // The end of day of a large store leaves no log of its deletions behind.
  void theLogIsEmptiedAfterTheEndOfDay() {
    FOLDER_ONLY("a table file's log");
    Day day;
    ExecRaw("PISMA.DB", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                        "INSERT INTO PISMA (BROJPOSILJKE, VRSTA) SELECT 'RR' || i || 'RS', '1-VV' FROM n");
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(QFileInfo("PISMA.DB-wal").size(), 0);
    QCOMPARE(QFileInfo("VRECE.DB-wal").size(), 0);
    QCOMPARE(Numbers().size(), 6);
  }

  // The copy holds what the deletions then removed, so it was made before them, and it is a folder
  // the desk opens as it is.
  void theDaysCopyHoldsBothTablesAsTheyWereBeforeTheDeletes() {
    FOLDER_ONLY("the folder's copy of the day (a server keeps its own in its archive tables)");
    Day day;
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors(), QStringList());
    QCOMPARE(QDir(Copy()).entryList(QDir::Files), (QStringList{"PISMA.DB", "VRECE.DB"}));
    QCOMPARE(CopyRows("PISMA.DB", "SELECT BROJPOSILJKE FROM PISMA ORDER BY rowid"), AllNumbers());
    QCOMPARE(CopyRows("VRECE.DB", "SELECT * FROM VRECE ORDER BY rowid"),
             (QStringList{"1|2|3|4|5", "6|<null>|<null>|<null>|<null>"}));
    QCOMPARE(Numbers().size(), 6);

    // Opened as the folder of a desk, the copy shows the day's items.
    Application->DestroyForms();
    const QString folder = QDir::currentPath(), copy = Copy();
    QVERIFY(QDir::setCurrent(copy));
    CreateDesk(*Application);
    QCOMPARE(PISMADOSTAVA->Table1->RecordCount(), int(AllNumbers().size()));
    Application->DestroyForms();
    QVERIFY(QDir::setCurrent(folder));
    CreateDesk(*Application);
  }

  // A copy that cannot be made stops the end of day before it deletes anything, and says so.
  void aFailedCopyDeletesNothing() {
    FOLDER_ONLY("the folder's copy of the day (a server keeps its own in its archive tables)");
    BoxesAfterProgress boxes;
    Day day;
    TickingClock clock(QDateTime(today, QTime(19, 45)));
    SetDialogs(&boxes);
    QVERIFY(QDir().mkpath(QFileInfo(ArchiveFolder()).path()));
    QFile archive(ArchiveFolder());
    QVERIFY(archive.open(QIODevice::WriteOnly));
    boxes.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(boxes.Errors().size(), 1);
    QVERIFY2(boxes.Errors()[0].contains("Nothing was deleted"), qPrintable(boxes.Errors()[0]));
    QCOMPARE(Numbers(), AllNumbers());
    QCOMPARE(BagRows(), 2);
    QVERIFY(QFileInfo(ArchiveFolder()).isFile());
  }

  // Copies are kept for the days the settings file sets, 90 when it sets none or no number of days,
  // which the end of day's box then says; a folder the clerk put in the archive stays.
  void theArchiveKeepsTheCopiesOfTheDaysSet_data() {
    QTest::addColumn<QString>("days");
    QTest::addColumn<QList<int>>("kept"); // the ages in days of the copies kept
    QTest::addColumn<QString>("says");
    QTest::newRow("none set") << "" << QList<int>{-3, 0, 20, 60, 89} << "";
    QTest::newRow("30 days") << "30" << QList<int>{-3, 0, 20} << "";
    QTest::newRow("400 days") << "400" << QList<int>{-3, 0, 20, 60, 89, 91, 200} << "";
    QTest::newRow("not a number") << "ninety" << QList<int>{-3, 0, 20, 60, 89}
                                  << "archive-days=ninety in %1 is not a number of days; copies are kept for "
                                     "90 days.";
  }
  void theArchiveKeepsTheCopiesOfTheDaysSet() {
    QFETCH(QString, days);
    QFETCH(QList<int>, kept);
    QFETCH(QString, says);
    FOLDER_ONLY("the folder's copy of the day (a server keeps its own in its archive tables)");
    Day day;
    const Setting setting("archive-days", days);
    const QDir archive(ArchiveFolder());
    QStringList expected{"notes"};
    for (int age : {-3, 0, 20, 60, 89, 91, 200}) {
      const QString name = OldCopy(age);
      if (kept.contains(age)) expected << name;
    }
    QVERIFY(QDir().mkpath(archive.filePath("notes")));
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    expected << QFileInfo(Copy()).fileName();
    expected.sort();
    QCOMPARE(archive.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), expected);
    const QStringList texts =
        says.isEmpty() ? QStringList{question} : QStringList{question, says.arg(setting.File())};
    QCOMPARE(day.dialogs.Texts(), texts);
    QCOMPARE(Numbers().size(), 6);
  }

  // Ninety copies named after today, by a clock that once ran ahead, never make the end of day
  // remove its own copy; within a space of two and a half copies it stays beside the copy made last.
  void copiesNamedAfterTodayNeverTakeTheDaysOwnCopy() {
    FOLDER_ONLY("the folder's copy of the day (a server keeps its own in its archive tables)");
    Day day;
    for (int n = 1; n <= 90; ++n)
      OldCopy(-n);
    const qint64 size = CopySize();
    const Setting setting("archive-space", QString("%1K").arg(size * 5 / 2 / 1024));
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Texts(), QStringList{question});
    const QString nameOf = QFileInfo(Copy()).fileName();
    QCOMPARE(QDir(ArchiveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{nameOf, QFileInfo(OldCopyName(-90)).fileName()}));
    QCOMPARE(CopyRows("PISMA.DB", "SELECT BROJPOSILJKE FROM PISMA ORDER BY rowid"), AllNumbers());
  }

  // On a disk too small for the copy the end of day deletes nothing and its box names the fix; on a
  // disk that would not hold two more copies the day is closed and its box says so.
  void theDisksRoomIsNamedInTheEndOfDaysBox_data() {
    QTest::addColumn<double>("copiesOfDisk");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("warning");
    QTest::newRow("full") << 0.5
                          << "; the disk is full: old copies in the folder %1 may be removed to make room. "
                             "Nothing was deleted."
                          << "";
    QTest::newRow("room for less than two more")
        << 2.5 << ""
        << "too little for two more copies of %1 each: old copies in it "
           "may be removed to make room.";
    QTest::newRow("room for more") << 5.0 << ""
                                   << "";
  }
  void theDisksRoomIsNamedInTheEndOfDaysBox() {
    QFETCH(double, copiesOfDisk);
    QFETCH(QString, error);
    QFETCH(QString, warning);
    FOLDER_ONLY("the folder's copy of the day (a server keeps its own in its archive tables)");
    Day day;
    const qint64 size = CopySize();
    const SmallDisk disk(ArchiveFolder(), qint64(double(size) * copiesOfDisk));
    if (!disk.mounted) QSKIP("a disk of its own needs a mount namespace");
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QStringList errors = day.dialogs.Errors();
    QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty()) {
      QVERIFY2(errors[0].endsWith(error.arg(ArchiveFolder())), qPrintable(errors[0]));
      QCOMPARE(Numbers(), AllNumbers());
      QCOMPARE(QDir(ArchiveFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
               QStringList());
      return;
    }
    QCOMPARE(Numbers().size(), 6);
    const QStringList texts = day.dialogs.Texts();
    QCOMPARE(texts.size(), warning.isEmpty() ? 1 : 2);
    if (!warning.isEmpty()) {
      const QString shown = QLocale::c().formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
      QVERIFY2(texts[1].startsWith(QString("Only ")) && texts[1].contains(ArchiveFolder()) &&
                   texts[1].endsWith(warning.arg(shown)),
               qPrintable(texts[1]));
      QCOMPARE(day.dialogs.shown.back().type, TMsgDlgType::mtWarning);
    }
  }

  // A space set for the copies that does not hold the day's copy keeps that one alone, and the
  // end of day's box says so.
  void aSpaceSmallerThanTheDaysCopyKeepsItAlone() {
    FOLDER_ONLY("the folder's copy of the day (a server keeps its own in its archive tables)");
    Day day;
    OldCopy(1);
    const Setting setting("archive-space", "1K");
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(QDir(ArchiveFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(Copy()).fileName()});
    const QStringList texts = day.dialogs.Texts();
    QCOMPARE(texts.size(), 2);
    QVERIFY2(
        texts[1].startsWith("The copy of the day takes ") &&
            texts[1].endsWith(QString(", more than the 1.0 kB set for all the copies in the folder %1: only "
                                      "this copy is kept.")
                                  .arg(ArchiveFolder())),
        qPrintable(texts[1]));
  }

  // The progress window appears once the end of day takes longer than a moment, says what it does,
  // and is gone when the end of day is; an end of day quicker than that shows none.
  void aProgressWindowShowsWhileTheEndOfDayTakesLong_data() {
    QTest::addColumn<bool>("slow");
    QTest::addColumn<QString>("seen");
    QTest::newRow("longer than a moment") << true << "KRAJ DANA: BRISANJE POSILJAKA I VRECA";
    QTest::newRow("quicker") << false << "";
  }
  void aProgressWindowShowsWhileTheEndOfDayTakesLong() {
    FOLDER_ONLY("a function of the desk's SQLite connection called from a trigger");
    QFETCH(bool, slow);
    QFETCH(QString, seen);
    Day day;
    std::unique_ptr<TickingClock> ticking;
    if (slow) ticking = std::make_unique<TickingClock>(QDateTime(today, QTime(19, 45)));
    ProgressProbe probe;
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    probe.seen.removeDuplicates();
    QCOMPARE(probe.seen, QStringList{seen}); // the same on every deletion
    QCOMPARE(ProgressShown(), QStringList());
    QCOMPARE(day.dialogs.Errors(), QStringList());
  }

  // On a server the day's copy is written in the end of day's own transaction into the archive tables
  // beside the desk's, none into a folder; restoring the day puts back what the end of day deleted, in
  // its place in registration order, with the counts kept exact, and a second restore adds nothing.
  void theServerArchivesTheDayAndARestoreBringsItBack() {
    SERVER_ONLY("the server's archive tables");
    Day day;
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors(), QStringList());
    QCOMPARE(Numbers().size(), 6);
    // Nothing in the counter's own folders.
    QVERIFY(!QFileInfo::exists(ArchiveFolder()));
    QVERIFY(!QFileInfo::exists(QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath("postdesk/archive")));
    ServerLink link(CurrentTestStore()->Server());
    QCOMPARE(ServerRows(link, "SELECT items, bags FROM \"ARCHIVE DAYS\""), QStringList{"13|2"});
    QCOMPARE(ServerRows(link, "SELECT \"BROJPOSILJKE\" FROM \"PISMA ARCHIVE\" ORDER BY closed, rowid"),
             AllNumbers());
    QCOMPARE(ServerRows(link, "SELECT \"VVRECE\", \"ZVRECE\" FROM \"VRECE ARCHIVE\" ORDER BY rowid"),
             (QStringList{"1|2", "6|<null>"}));

    QString error;
    const std::vector<ServerDay> days = ServerDays(link, error);
    QCOMPARE(error, QString());
    QCOMPARE(days.size(), size_t(1));
    ServerDay restored;
    QCOMPARE(RestoreServerDay(link, days.front().closed, restored), QString());
    QCOMPARE(restored.items, qint64(7));
    QCOMPARE(restored.bags, qint64(2));
    QCOMPARE(Numbers(), AllNumbers());
    QCOMPARE(BagRows(), 2);
    QCOMPARE(CountsDisagreement(link), QStringList());
    QCOMPARE(RestoreServerDay(link, days.front().closed, restored), QString());
    QCOMPARE(restored.items + restored.bags, qint64(0));
    QCOMPARE(Numbers(), AllNumbers());
  }

  // The end of day of a large office takes longer than a counter's statement may: the desk's own
  // limit of 5 s does not stop it.
  void theServerEndOfDayTakesTheTimeItNeeds() {
    SERVER_ONLY("a server's statement limit");
    Day day;
    ServerLink link(CurrentTestStore()->Server());
    QVERIFY(link.RunScript("CREATE FUNCTION slow_copy() RETURNS trigger LANGUAGE plpgsql AS "
                           "$$ BEGIN PERFORM pg_sleep(6); RETURN NULL; END $$; "
                           "CREATE TRIGGER slow_copy AFTER INSERT ON \"ARCHIVE DAYS\" FOR EACH ROW "
                           "EXECUTE FUNCTION slow_copy()")
                .Ok());
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors(), QStringList());
    QCOMPARE(Numbers().size(), 6);
    QCOMPARE(ServerRows(link, "SELECT items FROM \"ARCHIVE DAYS\""), QStringList{"13"});
  }

  // The server's end of day is one transaction: its connection ended while it waits for the bag
  // counts' lock (another session holds it) deletes nothing and copies nothing, the kept counts stay
  // exact, and the end of day run again once the lock is free closes the day with its copy.
  void anEndOfDayEndedWhileItWaitsForTheBagCountsDeletesNothing() {
    SERVER_ONLY("a server session's lock and its ended connection");
    Day day;
    ServerLink holder(CurrentTestStore()->Server());
    QVERIFY(holder.Begin().Ok());
    // Readers pass, writers wait: the day's deletion of the bag counts is what meets it.
    QVERIFY(holder.RunScript("LOCK TABLE \"VRECE\" IN SHARE MODE").Ok());
    std::thread terminator([server = CurrentTestStore()->Server()] {
      ServerLink link(server);
      for (int tries = 0; tries < 3000; ++tries) {
        const ServerResult ended = link.Run("SELECT pg_terminate_backend(pid) FROM pg_locks WHERE NOT "
                                            "granted AND relation = '\"VRECE\"'::regclass");
        if (ended.Ok() && ended.Rows() > 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    terminator.join();
    QCOMPARE(day.dialogs.Errors().size(), 1);
    QVERIFY2(day.dialogs.Errors().front().contains("Nothing was deleted"),
             qPrintable(day.dialogs.Errors().front()));
    QVERIFY(holder.Rollback().Ok());
    QCOMPARE(Numbers(), AllNumbers());
    QCOMPARE(BagRows(), 2);
    ServerLink link(CurrentTestStore()->Server());
    QCOMPARE(CountsDisagreement(link), QStringList());
    QCOMPARE(ServerRows(link, "SELECT count(*) FROM \"PISMA ARCHIVE\""), QStringList{"0"});

    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors().size(), 1);
    QCOMPARE(Numbers().size(), 6);
    QCOMPARE(BagRows(), 0);
    QCOMPARE(CountsDisagreement(link), QStringList());
    QCOMPARE(ServerRows(link, "SELECT items, bags FROM \"ARCHIVE DAYS\""), QStringList{"13|2"});
  }

  // The rights postdesk-init --grant gives are what the desk needs: a counter registers and closes the
  // day with its copy; a supervisor sees the day and can do neither, and its end of day deletes nothing.
  void aCountersRoleClosesTheDayAndASupervisorsCannot_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("a counter") << false;
    QTest::newRow("a supervisor") << true;
  }
  void aCountersRoleClosesTheDayAndASupervisorsCannot() {
    SERVER_ONLY("a server's roles");
    QFETCH(bool, readOnly);
    Day day;
    DeskAsRole desk(readOnly);
    TTable items("Table1");
    items.SetTableName("PISMA.DB");
    items.SetFieldDefs(FieldDefsOf(PismaLayout()));
    items.Open();
    QCOMPARE(items.RecordCount(), int(AllNumbers().size()));
    items.Insert();
    items.FieldByName("BROJPOSILJKE")->SetAsString("OUT RR9 LATE");
    QString refused;
    try {
      items.Post();
    } catch (const std::exception& error) {
      refused = error.what();
    }
    QVERIFY2(refused.contains("permission denied") == readOnly, qPrintable(refused));
    items.Close();
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Errors().size(), readOnly ? 1 : 0);
    QCOMPARE(Numbers().size(), readOnly ? AllNumbers().size() : 6);
    ServerLink link(CurrentTestStore()->Server());
    QCOMPARE(ServerRows(link, "SELECT items, bags FROM \"ARCHIVE DAYS\""),
             readOnly ? QStringList() : QStringList{"14|2"});
  }

  void onAnEmptyStoreOnlyTheQuestionIsShown() {
    Day day(false);
    day.dialogs.Answer(TModalResult::mrYes);
    NAVIGATOR->KRAJDANA1->trigger();
    QCOMPARE(day.dialogs.Texts(), QStringList{question});
    QCOMPARE(Numbers(), QStringList());
  }
};

POSTDESK_TEST_MAIN(TestEndOfDay)
#include "Test_end_of_day.moc"
