#include "store/ArchiveTables.h"
#include "store/CreateTables.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <thread>

namespace {

sqlite3* Open(const QString& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  return db;
}

void Exec(sqlite3* db, const QString& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
    const QString text = QString::fromUtf8(error);
    sqlite3_free(error);
    QFAIL(qPrintable(text));
  }
}

// The rows of a table file, each row its columns joined by '|'.
QStringList Rows(const QString& path, const QString& sql) {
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
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return rows;
}

const QString items = "SELECT BROJPOSILJKE, VRSTA, DATUM, PRIMALAC FROM PISMA ORDER BY rowid";
const QString bags = "SELECT * FROM VRECE ORDER BY rowid";

// A folder with empty tables that `rows` items and two bag counts are added to.
struct Folder {
  QTemporaryDir dir;
  QString Path(const QString& name = {}) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }

  explicit Folder(int rows = 3) {
    QVERIFY(CreateEmptyStore(dir.path()).isEmpty());
    sqlite3* db = Open(Path("PISMA.DB"));
    Exec(db, QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                     "INSERT INTO PISMA (BROJPOSILJKE, VRSTA, DATUM, PRIMALAC) "
                     "SELECT 'RR' || i || 'RS', '1-VV', '2024-03-15', CASE WHEN i % 2 THEN 'ANA' END FROM n")
                 .arg(rows));
    sqlite3_close(db);
    db = Open(Path("VRECE.DB"));
    Exec(db, "INSERT INTO VRECE VALUES (1, 2, 3, 4, 5); INSERT INTO VRECE (VVRECE) VALUES (6)");
    sqlite3_close(db);
  }
};

QStringList Entries(const QString& dir) {
  return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// While alive, no file this process writes may grow past `bytes`, as on a disk that is full.
struct FullDisk {
  rlimit previous{};
  explicit FullDisk(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limit = previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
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
    Exec(writer,
         "PRAGMA wal_autocheckpoint=0; INSERT INTO PISMA (BROJPOSILJKE, VRSTA) VALUES ('IN LOG', '2-CC')");
    sqlite3* open = Open(folder.Path("VRECE.DB"));
    Exec(open, "BEGIN IMMEDIATE; INSERT INTO VRECE (ZVRECE) VALUES (9)");
    const QStringList itemsBefore = Rows(folder.Path("PISMA.DB"), items);
    const QString target = folder.Path("archive/2024-03-15 19.45.00");

    int steps = 0;
    QCOMPARE(ArchiveTables(folder.Path(), target, [&] { ++steps; }), QString());
    Exec(open, "COMMIT");
    sqlite3_close(open);
    sqlite3_close(writer);

    QCOMPARE(Entries(target), (QStringList{"PISMA.DB", "VRECE.DB"}));
    QCOMPARE(Rows(target + "/PISMA.DB", items), itemsBefore);
    QVERIFY(itemsBefore.contains("IN LOG|2-CC||"));
    QCOMPARE(Rows(target + "/VRECE.DB", bags), (QStringList{"1|2|3|4|5", "6||||"}));
    QCOMPARE(Rows(target + "/PISMA.DB", "PRAGMA integrity_check"), QStringList{"ok"});
    QCOMPARE(Rows(target + "/PISMA.DB", "SELECT name FROM sqlite_master ORDER BY name"),
             Rows(folder.Path("PISMA.DB"), "SELECT name FROM sqlite_master ORDER BY name"));
    QCOMPARE(steps, 0); // three rows fit in one step
  }

  void aLargeTableIsCopiedInSteps() {
    Folder folder(60000);
    int steps = 0;
    const QString target = folder.Path("archive/copy");
    QCOMPARE(ArchiveTables(folder.Path(), target, [&] { ++steps; }), QString());
    QVERIFY(steps > 0);
    QCOMPARE(Rows(target + "/PISMA.DB", "SELECT count(*) FROM PISMA"), QStringList{"60000"});
  }

  // However the copy fails, it says why and leaves no half-made copy behind.
  void aFailedCopyLeavesNoCopy_data() {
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
    Folder folder(20000);
    const QString target = folder.Path("archive/2024-03-15 19.45.00");
    if (failure == "file") {
      QFile file(folder.Path("archive"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (failure == "missing") {
      QVERIFY(QFile::remove(folder.Path("VRECE.DB")));
    } else if (failure == "exists") {
      QVERIFY(QDir().mkpath(target));
      QFile earlier(target + "/PISMA.DB");
      QVERIFY(earlier.open(QIODevice::WriteOnly));
    }
    QString error;
    {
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
    QVERIFY(QFile::rename(folder.Path("PISMA.DB"), folder.Path("pisma.db")));
    const QString target = folder.Path("archive/copy");
    QCOMPARE(ArchiveTables(folder.Path(), target), QString());
    QCOMPARE(Entries(target), (QStringList{"PISMA.DB", "VRECE.DB"}));
  }

  void aCopyIsNamedByItsMomentAndASecondOneOfTheSameSecondByItsNumber() {
    QTemporaryDir archive;
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 4, 3));
    QCOMPARE(NewArchiveFolder(archive.path(), moment), archive.filePath("2024-03-05 09.04.03"));
    QCOMPARE(NewArchiveFolder(archive.path(), moment), archive.filePath("2024-03-05 09.04.03 2"));
    QCOMPARE(NewArchiveFolder(archive.path(), moment), archive.filePath("2024-03-05 09.04.03 3"));
    QVERIFY(QFileInfo(archive.filePath("2024-03-05 09.04.03 3")).isDir());
  }

  // Desks closing the day in the same second, all at once, each get a folder of their own.
  void desksClosingTheDayAtOnceNeverShareACopy() {
    QTemporaryDir archive;
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 4, 3));
    std::vector<QString> names(8);
    std::vector<std::thread> desks;
    std::atomic<bool> go{false};
    for (QString& name : names)
      desks.emplace_back([&] {
        while (!go)
          std::this_thread::yield();
        name = NewArchiveFolder(archive.filePath("archive"), moment);
      });
    go = true;
    for (std::thread& desk : desks)
      desk.join();
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 8);
    QCOMPARE(QDir(archive.filePath("archive")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 8);
  }

  // Of 95 copies the newest 90 stay, by the moment in their names (a later copy of the same second
  // counting as newer, its tenth as newer than its second); folders not named as copies stay too.
  void pruningKeepsTheNewestCopies() {
    QTemporaryDir archive;
    QStringList made;
    const QDateTime first(QDate(2024, 1, 1), QTime(19, 0));
    for (int day = 0; day < 84; ++day)
      made << NewArchiveFolder(archive.path(), first.addDays(day));
    const QDateTime last = first.addDays(84);
    for (int n = 0; n < 11; ++n) {
      made << NewArchiveFolder(archive.path(), last);
      QVERIFY(QDir().mkpath(made.last()));
    }
    for (const QString& copy : made.mid(0, 84)) {
      QVERIFY(QDir().mkpath(copy));
      QFile file(copy + "/PISMA.DB");
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(archive.filePath("kept by hand")));

    QCOMPARE(PruneArchive(archive.path(), 90), QString());
    QStringList expected;
    for (const QString& copy : made.mid(5))
      expected << QFileInfo(copy).fileName();
    expected << "kept by hand";
    expected.sort();
    QCOMPARE(Entries(archive.path()), expected);
    QVERIFY(!QFileInfo::exists(made[4]));
    QVERIFY(QFileInfo::exists(made[5]));
    QVERIFY(QFileInfo::exists(archive.filePath("2024-03-25 19.00.00 11")));
  }

  void pruningAnArchiveThatIsNotThereDoesNothing() {
    QTemporaryDir dir;
    QCOMPARE(PruneArchive(dir.filePath("archive"), 90), QString());
  }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "Test_archive.moc"
