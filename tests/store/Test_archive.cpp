/*
 * Checks how the two SQLite tables of a desk are copied into an archive folder and how old copies
 * are pruned. ArchiveTables makes one copy at a given path, MakeDaysCopy names it by its moment,
 * and PruneArchive then removes copies by age and space while sparing the one just made. Results
 * are read back by opening the copied files with SQLite and by listing the archive, hidden entries
 * included. Failures are real ones: a file size limit, a killed child process, threads and
 * processes working at once. The working directory, the file size limit and the user's settings
 * are shared by the whole process, so helpers and tests restore or clear them.
 */
#include "store/ArchiveTables.h"
#include "store/CreateTables.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Opens an existing table file for writing; without the create flag a missing file is not made.
// Write-ahead logging lets others read the committed rows while a write is open. The caller closes
// the connection.
sqlite3* Open(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  return db;
}

// Runs one or more statements separated by semicolons and fails the current test with SQLite's
// message if one goes wrong.
void Exec(sqlite3* db, const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    // The message belongs to SQLite and is freed next, so it is copied into a QString first.
    const QString text = QString::fromUtf8(error);
    sqlite3_free(error);
    QFAIL(qPrintable(text));
  }
}

// The rows of a table file, each row its columns joined by '|'.
QStringList Rows(const QString& path, const QString& sql) {
  // A separate read-only connection sees just what has been committed. A NULL column becomes an
  // empty text, so a row holding 6 and four NULLs reads "6||||".
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
  QStringList rows;
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    QStringList columns;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
      columns << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
    rows << columns.join('|');
  }
  // The statement has to go before the connection, since sqlite3_close refuses to close while a
  // statement is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

// Ordering by rowid gives a fixed order, so that the rows of a table and of its copy can be
// compared as lists.
const QString items = "SELECT BROJPOSILJKE, VRSTA, DATUM, PRIMALAC FROM PISMA ORDER BY rowid";
const QString bags = "SELECT * FROM VRECE ORDER BY rowid";

// A folder with empty tables that `rows` items and two bag counts are added to.
struct Folder {
  // Deletes the folder and everything in it when the object goes, including an archive made inside
  // it.
  QTemporaryDir dir;
  QString Path(const QString& name = {}) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }

  // `rows` sets the size of the items table: a few for quick tests, many thousands where the copy
  // has to take several steps. It must be at least 1, because the recursive query yields its first
  // row whatever the limit.
  explicit Folder(int rows = 3) {
    QVERIFY(CreateEmptyStore(dir.path()).isEmpty());
    sqlite3* db = Open(Path("PISMA.DB"));
    // The query counts i from 1 to `rows`. Odd rows get the addressee ANA and even ones NULL, so a
    // copy has both to preserve: RR1RS has a name, RR2RS none.
    Exec(db, QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRIMALAC) "
                     "SELECT 'RR' || i || 'RS', '1-VV', '2024-03-15', CASE WHEN i % 2 THEN 'ANA' END FROM n")
                 .arg(rows));
    sqlite3_close(db);
    db = Open(Path("VRECE.DB"));
    // The second insert fills one column and leaves the other four NULL.
    Exec(db, "INSERT INTO VRECE VALUES (1, 2, 3, 4, 5); INSERT INTO VRECE (VVRECE) VALUES (6)");
    sqlite3_close(db);
  }
};

// Enters a folder for the object's life, as the desk works on the tables of its working directory.
struct Entered {
  // Initialized before the constructor's body runs, so it holds the directory from before the
  // change.
  const QString previous = QDir::currentPath();
  explicit Entered(const QString& folder) { QDir::setCurrent(folder); }
  ~Entered() { QDir::setCurrent(previous); }
};

// The day's copy of the tables of `folder`, as the end of day of a desk working on it makes it.
DaysCopy CopyOf(const QString& folder, const QString& archive, const QDateTime& moment,
                const std::function<void()>& progress = {}) {
  // The guard lives until the return value is made, so the whole copy runs inside `folder`. The
  // directory belongs to the process: threads must not call this at the same time.
  const Entered entered(folder);
  return MakeDaysCopy({}, archive, moment, progress);
}

QStringList Entries(const QString& dir) {
  // Hidden entries are listed so that a leftover building folder, whose name begins with a dot,
  // cannot go unnoticed. Sorting by name also puts copies in order of the moments they are named
  // by.
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                             QDir::Name);
}

// While alive, no file this process writes may grow past `bytes`, as on a disk that is full.
struct FullDisk {
  rlimit previous{};
  explicit FullDisk(rlim_t bytes) {
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the copying code can report.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the soft
    // one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    // The limit is lifted before the signal gets its default action back; the other way round, a
    // write in between could end the process.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_DFL);
  }
};

} // namespace

class TestArchive : public QObject {
  Q_OBJECT

private slots:
  // Rows another connection has committed but that still wait in the log are in the copy; a write
  // still open is not, and does not keep the copy from being made.
  void theCopyHoldsBothTablesAsCommitted() {
    Folder folder;
    sqlite3* writer = Open(folder.Path("PISMA.DB"));
    // Automatic checkpoints are off and the writer stays open, so the new row remains in the log.
    // A copy of the main file alone would miss it.
    Exec(writer,
         "PRAGMA wal_autocheckpoint=0; INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('IN LOG', '2-CC')");
    sqlite3* open = Open(folder.Path("VRECE.DB"));
    // Takes the write lock and leaves a row with 9 uncommitted during the copy. It is committed
    // only afterwards and must not show up in the copied bag counts.
    Exec(open, "BEGIN IMMEDIATE; INSERT INTO VRECE (ZVRECE) VALUES (9)");
    const QStringList itemsBefore = Rows(folder.Path("PISMA.DB"), items);
    const QString target = folder.Path("archive/2024-03-15 19.45.00");

    int steps = 0;
    QCOMPARE(ArchiveTables(folder.Path(), target, [&] { ++steps; }), QString());
    Exec(open, "COMMIT");
    sqlite3_close(open);
    sqlite3_close(writer);

    // Just the two tables: no log, shared memory or journal file may be left beside them.
    QCOMPARE(Entries(target), (QStringList{"PISMA.DB", "VRECE.DB"}));
    QCOMPARE(Rows(target + "/PISMA.DB", items), itemsBefore);
    QVERIFY(itemsBefore.contains("IN LOG|2-CC||"));
    QCOMPARE(Rows(target + "/VRECE.DB", bags), (QStringList{"1|2|3|4|5", "6||||"}));
    QCOMPARE(Rows(target + "/PISMA.DB", "PRAGMA integrity_check"), QStringList{"ok"});
    // Comparing the names in the schema shows that tables and indexes came along, not only the
    // rows.
    QCOMPARE(Rows(target + "/PISMA.DB", "SELECT name FROM sqlite_master ORDER BY name"),
             Rows(folder.Path("PISMA.DB"), "SELECT name FROM sqlite_master ORDER BY name"));
    QCOMPARE(steps, 0); // three rows fit in one step
  }

  void aLargeTableIsCopiedInSteps() {
    Folder folder(60000);
    int steps = 0;
    const QString target = folder.Path("archive/copy");
    QCOMPARE(ArchiveTables(folder.Path(), target, [&] { ++steps; }), QString());
    // The number of steps depends on how large the file becomes, so the test asks only for at
    // least one call of the progress function.
    QVERIFY(steps > 0);
    QCOMPARE(Rows(target + "/PISMA.DB", "SELECT count(*) FROM PISMA"), QStringList{"60000"});
  }

  // However the copy fails, it says why and leaves no half-made copy behind.
  void aFailedCopyLeavesNoCopy_data() {
    // `failure` selects what is set up before the copy, and `says` is a part of the message it
    // must give, compared without regard to case.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("says");
    QTest::newRow("the archive is a file") << "file"
                                           << "Cannot create the folder";
    QTest::newRow("a table is missing") << "missing"
                                        << "VRECE.DB does not exist";
    QTest::newRow("the copy exists already") << "exists"
                                             << "exists already";
    QTest::newRow("the disk fills up") << "full"
                                       << "disk";
  }
  void aFailedCopyLeavesNoCopy() {
    QFETCH(QString, failure);
    QFETCH(QString, says);
    // 20000 rows hold over 400 KB of text, well above the 256 KB limit used for the full disk, so
    // the copy must fail partway.
    Folder folder(20000);
    const QString target = folder.Path("archive/2024-03-15 19.45.00");
    if (failure == "file") {
      // A plain file takes the place of the archive folder, so no folder can be created beneath
      // it.
      QFile file(folder.Path("archive"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (failure == "missing") {
      QVERIFY(QFile::remove(folder.Path("VRECE.DB")));
    } else if (failure == "exists") {
      QVERIFY(QDir().mkpath(target));
      // An empty file stands for the earlier copy. It must remain the only entry: the failed
      // attempt may neither add VRECE.DB nor remove the folder.
      QFile earlier(target + "/PISMA.DB");
      QVERIFY(earlier.open(QIODevice::WriteOnly));
    }
    QString error;
    {
      // The limit holds for the whole process, so it is confined to this block and lifted before
      // the checks run.
      std::unique_ptr<FullDisk> full;
      if (failure == "full") full = std::make_unique<FullDisk>(256 * 1024);
      error = ArchiveTables(folder.Path(), target);
    }
    QVERIFY2(error.contains(says, Qt::CaseInsensitive), qPrintable(error));
    if (failure == "exists")
      QCOMPARE(Entries(target), QStringList{"PISMA.DB"});
    else
      QVERIFY(!QFileInfo::exists(target));
  }

  void theTablesAreFoundWithoutRegardToCase() {
    Folder folder;
    // Only the source gets a lower-case name; the copy must still carry the usual upper-case one.
    QVERIFY(QFile::rename(folder.Path("PISMA.DB"), folder.Path("pisma.db")));
    const QString target = folder.Path("archive/copy");
    QCOMPARE(ArchiveTables(folder.Path(), target), QString());
    QCOMPARE(Entries(target), (QStringList{"PISMA.DB", "VRECE.DB"}));
  }

  void aCopyIsNamedByItsMomentAndASecondOneOfTheSameSecondByItsNumber() {
    Folder folder;
    const QString archive = folder.Path("archive");
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 4, 3));
    // The same moment is used three times. The first copy gets the plain name, and the numbers
    // begin at 2. Month, day and time are padded, so 9:04:03 becomes 09.04.03 and names sort by
    // time.
    for (const QString& name :
         QStringList{"2024-03-05 09.04.03", "2024-03-05 09.04.03 2", "2024-03-05 09.04.03 3"}) {
      const DaysCopy copy = CopyOf(folder.Path(), archive, moment);
      QCOMPARE(copy.error, QString());
      QCOMPARE(copy.folder, QDir(archive).filePath(name));
      QCOMPARE(Entries(copy.folder), (QStringList{"PISMA.DB", "VRECE.DB"}));
    }
    QCOMPARE(Entries(archive).size(), 3); // nothing of the building left
  }

  // Desks closing the day in the same second, all at once, each get a copy of their own.
  void desksClosingTheDayAtOnceNeverShareACopy() {
    Folder folder;
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 4, 3));
    // Entered once for all threads. Calling CopyOf in each would have them change the shared
    // working directory under one another.
    const Entered entered(folder.Path());
    // Sized before the threads start, so the elements never move and each thread writes only its
    // own.
    std::vector<DaysCopy> copies(8);
    std::vector<std::thread> desks;
    std::atomic<bool> go{false};
    for (DaysCopy& copy : copies)
      desks.emplace_back([&] {
        // The threads wait here until all have been created, which brings their copies as close
        // together as possible.
        while (!go)
          std::this_thread::yield();
        copy = MakeDaysCopy({}, folder.Path("archive"), moment);
      });
    go = true;
    for (std::thread& desk : desks)
      desk.join();
    QSet<QString> names;
    for (const DaysCopy& copy : copies) {
      QCOMPARE(copy.error, QString());
      names << copy.folder;
      QCOMPARE(Rows(copy.folder + "/PISMA.DB", "SELECT count(*) FROM PISMA"), QStringList{"3"});
    }
    // Eight different folders, each complete, and nothing else in the archive: no two desks got
    // the same name.
    QCOMPARE(names.size(), 8);
    QCOMPARE(Entries(folder.Path("archive")).size(), 8);
  }

  // A copy cut short at any point never carries a copy's name; the next end of day removes what
  // is left of it and counts only whole copies.
  void aCopyKilledWhileItIsMadeIsNeverACopy_data() {
    // A row uses one of the two ways and leaves the other at 0. Steps are counted from 1, so step
    // 0 never matches in the child and the parent does the killing.
    QTest::addColumn<int>("step");    // killed in this progress step of the copy, or
    QTest::addColumn<int>("afterMs"); // by the parent this long after the start
    QTest::newRow("at its first step") << 1 << 0;
    QTest::newRow("at its second step") << 2 << 0;
    QTest::newRow("at its fourth step") << 4 << 0;
    for (int ms : {0, 1, 3, 6, 12})
      QTest::addRow("%d ms in", ms) << 0 << ms;
  }
  void aCopyKilledWhileItIsMadeIsNeverACopy() {
    QFETCH(int, step);
    QFETCH(int, afterMs);
    // Static, so the 400000 rows are written once and serve all data rows. The size keeps the copy
    // running long enough to be interrupted.
    static Folder big(400000);
    const QTemporaryDir archive;
    const QDateTime moment(QDate(2024, 3, 15), QTime(19, 45));
    const pid_t child = fork();
    if (child == 0) {
      int steps = 0;
      CopyOf(big.Path(), archive.path(), moment, [&] {
        // SIGKILL cannot be caught, so no destructor or cleanup code runs, as in a power cut.
        if (++steps == step) raise(SIGKILL);
      });
      // Leaves without running destructors; otherwise the child would delete the temporary folders
      // that the parent still uses.
      _exit(0);
    }
    if (afterMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    if (step == 0) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // If the child ended by itself, the copy was finished and the row would prove nothing, so that
    // counts as a failure.
    QVERIFY(WIFSIGNALED(status)); // killed before it was done
    // There may be no entry at all if the kill came early; whatever exists must still have its
    // building name.
    for (const QString& entry : Entries(archive.path()))
      QVERIFY2(entry.startsWith(".copy-"), qPrintable(entry));

    // The same moment as the killed copy, and the name must come out without a number: the
    // unfinished one never claimed it.
    const DaysCopy copy = CopyOf(big.Path(), archive.path(), moment);
    QCOMPARE(copy.error, QString());
    QCOMPARE(PruneArchive(archive.path(), moment, {}, copy.folder), QString());
    // After the prune the remains of the killed copy are gone and one whole copy stands alone.
    QCOMPARE(Entries(archive.path()), QStringList{"2024-03-15 19.45.00"});
    QCOMPARE(Rows(copy.folder + "/PISMA.DB", "SELECT count(*) FROM PISMA"), QStringList{"400000"});
    QCOMPARE(Rows(copy.folder + "/VRECE.DB", "PRAGMA integrity_check"), QStringList{"ok"});
  }

  // Another desk's copy still being built is left to it, and becomes a copy when it is done.
  void aCopyBeingBuiltByAnotherDeskIsLeftAlone() {
    // The table must be big enough for at least one progress call, because the child signals the
    // parent from there.
    Folder folder(60000);
    const QTemporaryDir archive;
    const QDateTime moment(QDate(2024, 3, 15), QTime(19, 45));
    // Two pipes keep the processes in step: the child reports on one that it is building, and
    // waits on the other for leave to go on.
    int toChild[2], toParent[2];
    QVERIFY(pipe(toChild) == 0 && pipe(toParent) == 0);
    const pid_t child = fork();
    if (child == 0) {
      char go = 0;
      bool waited = false;
      // The child's moment is a minute earlier, so its copy ends up as 19.44.00 beside the
      // parent's 19.45.00.
      const DaysCopy copy = CopyOf(folder.Path(), archive.path(), moment.addSecs(-60), [&] {
        // exchange returns the old value and sets the flag, so only the first step reports and
        // waits; later steps run straight through.
        if (!std::exchange(waited, true) && write(toParent[1], "b", 1) == 1) (void)!read(toChild[0], &go, 1);
      });
      _exit(copy.error.isEmpty() ? 0 : 1);
    }
    char building = 0;
    // Blocks until the child is in the middle of its copy, so the prune below surely meets an
    // unfinished folder.
    QCOMPARE(read(toParent[0], &building, 1), ssize_t(1));
    const DaysCopy mine = CopyOf(folder.Path(), archive.path(), moment);
    QCOMPARE(PruneArchive(archive.path(), moment, {}, mine.folder), QString());
    // The parent's finished copy and the child's building folder: the prune has not taken a live
    // one for remains.
    QCOMPARE(Entries(archive.path()).size(), 2);
    QCOMPARE(write(toChild[1], "g", 1), ssize_t(1));
    int status = 0;
    waitpid(child, &status, 0);
    // The child's exit status carries the result of its copy, 0 meaning no error.
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(Entries(archive.path()), (QStringList{"2024-03-15 19.44.00", "2024-03-15 19.45.00"}));
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]})
      close(fd);
  }

  // Pruning never leaves the archive: a link is never followed and an entry that is not a copy
  // the desk made is left as it is, however old its name.
  void pruningTouchesOnlyTheDesksCopies_data() {
    QTest::addColumn<QString>("entry");
    QTest::newRow("a link named as a copy to a folder outside") << "link";
    QTest::newRow("a link named as a copy to a half copy outside") << "link to copy";
    QTest::newRow("a copy holding a link to a folder outside") << "copy with link";
    QTest::newRow("a copy holding a folder") << "copy with folder";
    QTest::newRow("a copy holding another file") << "copy with file";
    QTest::newRow("a file named as a copy") << "file";
    QTest::newRow("a hidden link named as one being built") << "building link";
  }
  void pruningTouchesOnlyTheDesksCopies() {
    QFETCH(QString, entry);
    Folder folder;
    const QTemporaryDir outside;
    QVERIFY(QDir().mkpath(outside.filePath("sub/deeper")));
    // The outside folder is laid out to tempt the prune: its top level looks like a whole copy,
    // and sub/deeper, with the items alone, like a half one.
    const QStringList files{"PISMA.DB", "VRECE.DB", "sub/notes.txt", "sub/deeper/PISMA.DB"};
    for (const QString& file : files)
      QVERIFY(QFile::copy(folder.Path("PISMA.DB"), outside.filePath(file)));
    const QString archive = folder.Path("archive");
    const QDateTime old(QDate(2020, 1, 1), QTime(19, 0));
    // A genuine copy from 2020. It serves as the control that must be pruned, or is renamed below
    // and turned into the odd entry.
    const DaysCopy copy = CopyOf(folder.Path(), archive, old);
    QCOMPARE(copy.error, QString());
    const QString name = QDir(archive).filePath("2020-01-02 19.00.00");
    if (entry == "link" || entry == "link to copy") {
      // The second argument is the link to be created, the first what it points to.
      QVERIFY(QFile::link(entry == "link" ? outside.path() : outside.filePath("sub/deeper"), name));
    } else if (entry == "building link") {
      QVERIFY(QFile::link(outside.path(), QDir(archive).filePath(".copy-AbC123")));
    } else if (entry == "file") {
      QVERIFY(QFile::copy(folder.Path("PISMA.DB"), name));
    } else {
      // The genuine copy itself becomes the odd entry, so it differs from one the desk would
      // remove by a single addition.
      QVERIFY(QFile::rename(copy.folder, name));
      // The link and the folder below carry names that SQLite gives its own side files. A check by
      // name alone would accept them.
      if (entry == "copy with link") QVERIFY(QFile::link(outside.path(), name + "/VRECE.DB-wal"));
      if (entry == "copy with folder") QVERIFY(QDir().mkpath(name + "/PISMA.DB-shm"));
      if (entry == "copy with file") QVERIFY(QFile::copy(folder.Path("PISMA.DB"), name + "/notes.txt"));
    }
    // Taken before the prune; apart from the control copy, all of it must still be there
    // afterwards.
    const QStringList before = Entries(archive);
    const DaysCopy today = CopyOf(folder.Path(), archive, old.addYears(4));
    QCOMPARE(PruneArchive(archive, old.addYears(4), {}, today.folder), QString());

    QStringList expected = before;
    // For the rows starting with "copy" the genuine copy was renamed, so nothing may be removed at
    // all.
    if (!entry.startsWith("copy")) expected.removeOne("2020-01-01 19.00.00"); // the one real copy was old
    expected << QFileInfo(today.folder).fileName();
    expected.sort();
    QCOMPARE(Entries(archive), expected);
    // A size above zero shows that each outside file still exists and was not emptied through a
    // link.
    for (const QString& file : files)
      QVERIFY2(QFileInfo(outside.filePath(file)).size() > 0, qPrintable(file));
  }

  // Copies are kept for the days set, counted from the moment in their names; one named later than
  // now (a clock that ran ahead) is kept, and so is the copy just made, whatever its name.
  void copiesAreKeptForTheDaysSet_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<QStringList>("kept");
    // 90 days before 15 March 2024 19:45 is 16 December 2023 19:45. A copy of exactly that age
    // stays, while the one from 15 December 19:44:59 goes.
    QTest::newRow("90 days") << 90
                             << QStringList{"2023-12-16 19.45.00", "2024-01-01 08.00.00",
                                            "2099-01-01 08.00.00"};
    QTest::newRow("1 day") << 1 << QStringList{"2099-01-01 08.00.00"};
    QTest::newRow("500 days") << 500
                              << QStringList{"2023-01-01 08.00.00", "2023-12-15 19.44.59",
                                             "2023-12-16 19.45.00", "2024-01-01 08.00.00",
                                             "2099-01-01 08.00.00"};
  }
  void copiesAreKeptForTheDaysSet() {
    QFETCH(int, days);
    QFETCH(QStringList, kept);
    Folder folder;
    const QString archive = folder.Path("archive");
    for (const QString& name :
         QStringList{"2023-01-01 08.00.00", "2023-12-15 19.44.59", "2023-12-16 19.45.00",
                     "2024-01-01 08.00.00", "2099-01-01 08.00.00"})
      QCOMPARE(CopyOf(folder.Path(), archive, QDateTime::fromString(name, "yyyy-MM-dd HH.mm.ss")).error,
               QString());
    const QDateTime now(QDate(2024, 3, 15), QTime(19, 45));
    // Named 2001, older than any of the limits tested, and made last. It survives only because its
    // folder is passed to the prune as the one just made.
    const DaysCopy made = CopyOf(folder.Path(), archive, QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    // A space of 0 sets no limit, so age alone decides here.
    QCOMPARE(PruneArchive(archive, now, {days, 0}, made.folder), QString());
    // Goes to the front because the listing is sorted by name.
    kept.prepend("2001-01-01 00.00.00");
    QCOMPARE(Entries(archive), kept);
  }

  // Within a space for fewer copies than there are, the copies made first go, whatever their
  // names say, and the one just made stays even when it alone is larger.
  void copiesAreKeptWithinTheSpaceSet_data() {
    // The space is given as a multiple of one copy's size, so the rows hold whatever a copy
    // weighs.
    QTest::addColumn<double>("copiesOfSpace");
    QTest::addColumn<QStringList>("kept");
    // Counting back from the last one made, 2030 and 2029 fit into 2.5 copies and a third would
    // not. The copy named 2031 was made first and goes despite having the latest name.
    QTest::newRow("two and a half copies")
        << 2.5 << QStringList{"2029-01-01 08.00.00", "2030-01-01 08.00.00"};
    QTest::newRow("one and a half copies") << 1.5 << QStringList{"2030-01-01 08.00.00"};
    QTest::newRow("half a copy") << 0.5 << QStringList{"2030-01-01 08.00.00"};
    QTest::newRow("ten copies") << 10.0
                                << QStringList{"2027-01-01 08.00.00", "2028-01-01 08.00.00",
                                               "2029-01-01 08.00.00", "2030-01-01 08.00.00",
                                               "2031-01-01 08.00.00"};
  }
  void copiesAreKeptWithinTheSpaceSet() {
    QFETCH(double, copiesOfSpace);
    QFETCH(QStringList, kept);
    Folder folder(2000);
    const QString archive = folder.Path("archive");
    // Made in this order, newest name first; the last one made is the day's.
    QString last;
    for (const QString& name :
         QStringList{"2031-01-01 08.00.00", "2028-01-01 08.00.00", "2027-01-01 08.00.00",
                     "2029-01-01 08.00.00", "2030-01-01 08.00.00"}) {
      // A short pause gives each copy a distinct time, so the order in which they were made can be
      // told.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const DaysCopy copy =
          CopyOf(folder.Path(), archive, QDateTime::fromString(name, "yyyy-MM-dd HH.mm.ss"));
      QCOMPARE(copy.error, QString());
      last = copy.folder;
    }
    // All five copies come from the same unchanged tables, so the last one's size stands for each
    // of them.
    qint64 size = 0;
    for (const QFileInfo& file : QDir(last).entryInfoList(QDir::Files))
      size += file.size();
    // With copies of 200000 bytes, 2.5 gives a limit of 500000.
    const ArchiveRules rules{90, qint64(double(size) * copiesOfSpace)};
    // The prune's present is 2026, before all five names, so none can go because of its age.
    QCOMPARE(PruneArchive(archive, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), rules, last), QString());
    kept.sort();
    QCOMPARE(Entries(archive), kept);
  }

  // A copy left by an earlier version, cut short under a copy's name, is removed and never counted.
  void aHalfCopyOfAnEarlierVersionIsRemoved_data() {
    // A name ending in "=" asks for an empty file of that name; the others are filled with a real
    // table.
    QTest::addColumn<QStringList>("files");
    QTest::newRow("the items with their journal") << QStringList{"PISMA.DB", "PISMA.DB-journal"};
    QTest::newRow("empty items") << QStringList{"PISMA.DB=", "VRECE.DB"};
    QTest::newRow("half the bag counts") << QStringList{"PISMA.DB", "VRECE.DB", "VRECE.DB-journal"};
    QTest::newRow("nothing") << QStringList{};
  }
  void aHalfCopyOfAnEarlierVersionIsRemoved() {
    QFETCH(QStringList, files);
    Folder folder;
    const QString archive = folder.Path("archive");
    const QDateTime now(QDate(2024, 3, 15), QTime(19, 45));
    // Dated one day before the prune, well within 90 days, so age cannot be what removes it.
    const QString half = QDir(archive).filePath("2024-03-14 19.45.00");
    QVERIFY(QDir().mkpath(half));
    // The part before the hyphen names the source: both VRECE.DB and VRECE.DB-journal are filled
    // from VRECE.DB.
    for (const QString& file : files) {
      if (file.endsWith('='))
        QVERIFY(QFile(half + "/" + file.chopped(1)).open(QIODevice::WriteOnly));
      else
        QVERIFY(QFile::copy(folder.Path(file.section('-', 0, 0)), half + "/" + file));
    }
    const QString whole = CopyOf(folder.Path(), archive, now.addDays(-2)).folder;
    const DaysCopy made = CopyOf(folder.Path(), archive, now);
    qint64 size = 0;
    for (const QFileInfo& file : QDir(made.folder).entryInfoList(QDir::Files))
      size += file.size();
    // The space is exactly two whole copies. If the half one were counted too, the older whole
    // copy would have to go.
    QCOMPARE(PruneArchive(archive, now, {90, 2 * size}, made.folder), QString());
    QCOMPARE(Entries(archive), (QStringList{QFileInfo(whole).fileName(), QFileInfo(made.folder).fileName()}));
  }

  // The settings file's values for the copies, and what a value that is none says.
  void theSettingsSayHowLongAndWithinHowMuchCopiesAreKept_data() {
    // Empty `days` or `space` leaves that key unset. `says` is the expected complaint, with %1
    // standing for the settings file's path; empty means none.
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("space");
    QTest::addColumn<int>("keptDays");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("says");
    QTest::newRow("nothing set") << ""
                                 << "" << 90 << qint64(0) << "";
    // The units are powers of 1024: 20G is 20 shifted left by 30 bits, or 21474836480 bytes.
    QTest::newRow("30 days within 20G") << "30"
                                        << "20G" << 30 << (qint64(20) << 30) << "";
    // Blanks around the number and before the unit are accepted, and so is a B after the unit
    // letter.
    QTest::newRow("in megabytes") << " 7 "
                                  << "500 MB" << 7 << (qint64(500) << 20) << "";
    QTest::newRow("megabytes when no unit") << "1"
                                            << "750" << 1 << (qint64(750) << 20) << "";
    QTest::newRow("kilobytes") << ""
                               << "64k" << 90 << (qint64(64) << 10) << "";
    QTest::newRow("terabytes") << ""
                               << "2 TB" << 90 << (qint64(2) << 40) << "";
    // A value that cannot be used is reported and replaced by the default: 90 days for the age,
    // and 0, meaning no limit, for the space.
    QTest::newRow("no days") << "0"
                             << "" << 90 << qint64(0)
                             << "archive-days=0 in %1 is not a number of days; copies are kept for 90 days.";
    QTest::newRow("days as words")
        << "a month"
        << "" << 90 << qint64(0)
        << "archive-days=a month in %1 is not a number of days; copies are kept for 90 "
           "days.";
    QTest::newRow("a fraction of a size")
        << ""
        << "1.5G" << 90 << qint64(0)
        << "archive-space=1.5G in %1 is not a size such as 20G; the copies may "
           "fill the disk.";
    QTest::newRow("no space")
        << ""
        << "0" << 90 << qint64(0)
        << "archive-space=0 in %1 is not a size such as 20G; the copies may fill the disk.";
  }
  void theSettingsSayHowLongAndWithinHowMuchCopiesAreKept() {
    QFETCH(QString, days);
    QFETCH(QString, space);
    QFETCH(int, keptDays);
    QFETCH(qint64, bytes);
    QFETCH(QString, says);
    QSettings settings(QSettings::UserScope, "postdesk", "postdesk");
    // Cleared before and after the reading, so that no value from one row or an earlier run
    // reaches the next.
    settings.clear();
    if (!days.isEmpty()) settings.setValue("archive-days", days);
    if (!space.isEmpty()) settings.setValue("archive-space", space);
    // Writes the values out before ArchiveSettings reads them through settings of its own.
    settings.sync();
    QStringList problems;
    const ArchiveRules rules = ArchiveSettings(problems);
    settings.clear();
    QCOMPARE(rules.days, keptDays);
    QCOMPARE(rules.bytes, bytes);
    QCOMPARE(problems, says.isEmpty() ? QStringList() : QStringList{says.arg(settings.fileName())});
  }

  // A missing archive folder counts as success, reported as an empty string, since there is
  // nothing to prune.
  void pruningAnArchiveThatIsNotThereDoesNothing() {
    QTemporaryDir dir;
    QCOMPARE(PruneArchive(dir.filePath("archive"), QDateTime::currentDateTime(), {}, {}), QString());
  }
};

// Runs with a core application only, so these tests need no display.
QTEST_GUILESS_MAIN(TestArchive)
#include "Test_archive.moc"
