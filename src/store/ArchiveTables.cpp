#include "ArchiveTables.h"

#include "Layout.h"
#include "StoreCopy.h"
#include "StoreSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// Pages copied between two calls of the progress callback: 4 MB at SQLite's default page size.
constexpr int kPagesPerStep = 1024;

// The table file `fileName` of `folder`, matched without regard to case when no file has the exact name.
QString TableFile(const QDir& folder, const QString& fileName) {
  if (folder.exists(fileName)) return folder.filePath(fileName);
  // With no match at all the expected path is still returned, so the existence check in CopyTables
  // can name it in its error.
  for (const QString& entry : folder.entryList(QDir::Files))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return folder.filePath(fileName);
}

// The text belongs to the connection and changes with later calls on it, so it is copied here,
// before the handle is used again or closed.
QString Message(sqlite3* db) {
  return QString::fromUtf8(sqlite3_errmsg(db));
}

// Copies the database `schema` of the open `source`, read in its current transaction, into a new file.
QString CopySchema(sqlite3* source, const char* schema, const QString& path,
                   const std::function<void()>& progress) {
  sqlite3* target = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &target,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    // A failed open normally still leaves a handle, which holds the error text and has to be
    // closed.
    const QString error = Message(target);
    sqlite3_close(target);
    return error;
  }
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, schema);
  QString error;
  if (!backup) {
    error = Message(target);
  } else {
    int rc = SQLITE_OK;
    // A step returns SQLITE_OK while pages remain and SQLITE_DONE with the last ones; other codes
    // end the loop as a failure. A file of 2500 pages takes steps of 1024, 1024 and 452, with
    // progress called after the first two.
    while ((rc = sqlite3_backup_step(backup, kPagesPerStep)) == SQLITE_OK)
      if (progress) progress();
    // Finishing comes before reading the message, because it stores a step's error in the target
    // connection, and before closing, which an open backup would block.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) error = Message(target);
  }
  if (sqlite3_close(target) != SQLITE_OK && error.isEmpty()) error = Message(target);
  return error;
}

// Opens the items read only with the bag counts attached, and starts one read transaction on both, so
// that each is copied as it stood then while other connections go on writing.
QString Snapshot(sqlite3* db, const QString& bags) {
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* attach = nullptr;
  // The path is bound as a parameter, so quotes in a folder name cannot break the statement.
  if (sqlite3_prepare_v2(db, "ATTACH ?1 AS bags", -1, &attach, nullptr) != SQLITE_OK) return Message(db);
  const QByteArray path = bags.toUtf8();
  sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(attach);
  sqlite3_finalize(attach);
  if (rc != SQLITE_DONE) return Message(db);
  // BEGIN alone reads nothing; the first read of each database fixes its state. The two counts
  // serve only that purpose and their results are dropped.
  const char* begin =
      "BEGIN; SELECT count(*) FROM main.sqlite_master; SELECT count(*) FROM bags.sqlite_master;";
  if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK) return Message(db);
  return {};
}

QString CopyTables(const QDir& from, const QDir& to, const std::function<void()>& progress) {
  const QString items = TableFile(from, PismaLayout().fileName);
  const QString bags = TableFile(from, VreceLayout().fileName);
  for (const QString& file : {items, bags})
    if (!QFile::exists(file)) return QStringLiteral("%1 does not exist").arg(file);
  sqlite3* db = nullptr;
  QString error;
  if (sqlite3_open_v2(QFile::encodeName(items).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    error = Message(db);
  // Each step runs only if the ones before it succeeded. Both copies use the connection that holds
  // the transaction, which ends when it is closed below.
  if (error.isEmpty()) error = Snapshot(db, bags);
  if (error.isEmpty()) error = CopySchema(db, "main", to.filePath(PismaLayout().fileName), progress);
  if (error.isEmpty()) error = CopySchema(db, "bags", to.filePath(VreceLayout().fileName), progress);
  sqlite3_close_v2(db);
  return error;
}

const QRegularExpression& CopyName() {
  static const QRegularExpression name(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: \\d+)?$"));
  return name;
}

const QRegularExpression& BuildingName() {
  static const QRegularExpression name(QStringLiteral("^\\.copy-[A-Za-z0-9]{6}$"));
  return name;
}

// What a copy's folder may hold: the two tables, their logs, and the pieces of a copy being built.
bool TableFileName(const QString& name) {
  for (const QString& table : {PismaLayout().fileName, VreceLayout().fileName})
    for (const char* suffix :
         {"", "-journal", "-wal", "-shm", ".part", ".part-journal", ".part-wal", ".part-shm", ".ready"})
      if (name == table + QLatin1String(suffix)) return true;
  return false;
}

QString Errno() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

// Less free space than this on the archive's disk after a failed copy is a full disk, whatever the
// failed write was told: SQLite names some writes on a full disk "disk I/O error".
constexpr qint64 kFullDiskBytes = 1 << 20;

// The end of a failed copy's message on a full disk: where room can be made.
QString WithFix(const QString& error, const QString& archive) {
  if (error.isEmpty()) return error;
  const qint64 free = QStorageInfo(archive).bytesAvailable();
  if (!error.contains(QLatin1String("disk is full")) && !error.contains(QLatin1String("No space left")) &&
      (free < 0 || free >= kFullDiskBytes))
    return error;
  return QStringLiteral("%1; the disk is full: old copies in the folder %2 may be removed to make room")
      .arg(error, archive);
}

// Gives the whole copy `built` its name in `archive`, the first of the moment's names not taken.
QString Name(const QString& built, const QString& archive, const QDateTime& moment, QString& error) {
  const QDir dir(archive);
  const QString stamp = moment.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  for (int n = 1;; ++n) {
    const QString name = dir.filePath(n == 1 ? stamp : QStringLiteral("%1 %2").arg(stamp).arg(n));
    if (renameat2(AT_FDCWD, QFile::encodeName(built).constData(), AT_FDCWD,
                  QFile::encodeName(name).constData(), RENAME_NOREPLACE) == 0) {
      // The name is kept on the disk too, as the tables in it are.
      if (const int folder = open(QFile::encodeName(archive).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
          folder >= 0) {
        fsync(folder);
        close(folder);
      }
      return name;
    }
    if (errno != EEXIST) {
      error = QStringLiteral("Cannot rename %1 to %2: %3").arg(built, name, Errno());
      return {};
    }
  }
}

// A folder of `archive` that holds nothing but table files, opened without following a link.
struct Entry {
  QString name;
  int fd = -1;
  QStringList files;
  qint64 bytes = 0;
  bool whole = false; // both tables there, each written to its end
  timespec made{};    // the folder's birth, or its last change where the disk keeps no birth
  QDateTime moment;   // from the name of a copy
  Entry() = default;
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  ~Entry() {
    if (fd >= 0) close(fd);
  }
};

bool OpenEntry(int archive, const QString& name, Entry& entry) {
  entry.name = name;
  entry.fd =
      openat(archive, QFile::encodeName(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (entry.fd < 0) return false;
  DIR* listing = fdopendir(dup(entry.fd));
  if (!listing) return false;
  bool tablesOnly = true;
  while (const dirent* file = readdir(listing)) {
    const QString fileName = QFile::decodeName(file->d_name);
    if (fileName == QLatin1String(".") || fileName == QLatin1String("..")) continue;
    struct stat info {};
    if (!TableFileName(fileName) || fstatat(entry.fd, file->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(info.st_mode))
      tablesOnly = false;
    entry.files << fileName;
    entry.bytes += info.st_size;
  }
  closedir(listing);
  if (!tablesOnly) return false;
  entry.whole = true;
  for (const QString& table : {PismaLayout().fileName, VreceLayout().fileName}) {
    struct stat info {};
    if (fstatat(entry.fd, QFile::encodeName(table).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        info.st_size == 0 || entry.files.contains(table + "-journal") ||
        entry.files.contains(table + ".part") || entry.files.contains(table + ".ready"))
      entry.whole = false;
  }
  struct statx birth {};
  if (statx(entry.fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME, &birth) == 0) {
    const statx_timestamp& time = (birth.stx_mask & STATX_BTIME) ? birth.stx_btime : birth.stx_mtime;
    entry.made = {time.tv_sec, long(time.tv_nsec)};
  }
  return true;
}

// Removes the folder's table files and then the folder; a desk still building it keeps it.
bool Remove(int archive, const Entry& entry) {
  if (flock(entry.fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK;
  for (const QString& file : entry.files)
    if (unlinkat(entry.fd, QFile::encodeName(file).constData(), 0) != 0 && errno != ENOENT) return false;
  return unlinkat(archive, QFile::encodeName(entry.name).constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

qint64 FolderBytes(const QString& folder) {
  qint64 bytes = 0;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
    bytes += file.size();
  return bytes;
}

} // namespace

QString ArchiveTables(const QString& folder, const QString& target, const std::function<void()>& progress) {
  QDir to(target);
  if (to.exists() && !to.isEmpty()) return QStringLiteral("%1 exists already").arg(target);
  if (!QDir().mkpath(target)) return QStringLiteral("Cannot create the folder %1").arg(target);
  const QString error = CopyTables(QDir(folder), to, progress);
  if (!error.isEmpty()) {
    to.removeRecursively();
    return error;
  }
  return {};
}

QString ArchiveStore(const QString& store, const QString& target, const std::function<void()>& progress) {
  if (KindNamed(store) == StoreKind::Folder)
    return ArchiveTables(store.isEmpty() ? QDir::currentPath() : store, target, progress);
  if (QFileInfo::exists(target) && !QDir(target).isEmpty())
    return QStringLiteral("%1 exists already").arg(target);
  const QString error = CopyStore(store, target);
  if (!error.isEmpty()) QDir(target).removeRecursively();
  return error;
}

DaysCopy MakeDaysCopy(const QString& store, const QString& archive, const QDateTime& moment,
                      const std::function<void()>& progress) {
  if (!QDir().mkpath(archive))
    return {{}, WithFix(QStringLiteral("Cannot create the folder %1: %2").arg(archive, Errno()), archive)};
  QByteArray path = QFile::encodeName(QDir(archive).filePath(QStringLiteral(".copy-XXXXXX")));
  if (!mkdtemp(path.data()))
    return {{}, WithFix(QStringLiteral("Cannot create a folder in %1: %2").arg(archive, Errno()), archive)};
  const QString built = QFile::decodeName(path);
  // Held until the copy has its name, so that another desk's pruning leaves it alone meanwhile.
  const int lock = open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  flock(lock, LOCK_EX);
  DaysCopy copy;
  copy.error = ArchiveStore(store, built, progress);
  if (copy.error.isEmpty() && fsync(lock) != 0)
    copy.error = QStringLiteral("Cannot write %1: %2").arg(built, Errno());
  if (copy.error.isEmpty()) copy.folder = Name(built, archive, moment, copy.error);
  if (!copy.error.isEmpty()) QDir(built).removeRecursively();
  close(lock);
  copy.error = WithFix(copy.error, archive);
  return copy;
}

QString PruneArchive(const QString& archive, const QDateTime& now, const ArchiveRules& rules,
                     const QString& kept) {
  const int dir = open(QFile::encodeName(archive).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0)
    return errno == ENOENT ? QString() : QStringLiteral("Cannot read %1: %2").arg(archive, Errno());
  const QString keptName = QFileInfo(kept).fileName();
  std::vector<std::unique_ptr<Entry>> copies;
  QString error;
  for (const QString& name :
       QDir(archive).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
    const QRegularExpressionMatch copyName = CopyName().match(name);
    if (name == keptName || (!copyName.hasMatch() && !BuildingName().match(name).hasMatch())) continue;
    auto entry = std::make_unique<Entry>();
    if (!OpenEntry(dir, name, *entry)) continue;
    entry->moment = QDateTime::fromString(copyName.captured(1), QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    if (entry->whole && entry->moment.isValid() && entry->moment >= now.addDays(-rules.days))
      copies.push_back(std::move(entry));
    else if (!Remove(dir, *entry) && error.isEmpty())
      error = QStringLiteral("Cannot remove the old copy %1").arg(QDir(archive).filePath(name));
  }
  if (rules.bytes > 0) {
    qint64 total = FolderBytes(kept);
    for (const auto& copy : copies)
      total += copy->bytes;
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) {
      return std::tie(a->made.tv_sec, a->made.tv_nsec, a->moment) <
             std::tie(b->made.tv_sec, b->made.tv_nsec, b->moment);
    });
    for (const auto& copy : copies) {
      if (total <= rules.bytes) break;
      if (Remove(dir, *copy))
        total -= copy->bytes;
      else if (error.isEmpty())
        error = QStringLiteral("Cannot remove the old copy %1").arg(QDir(archive).filePath(copy->name));
    }
  }
  close(dir);
  return error;
}

QString ArchiveSpaceWarning(const QString& archive, const QString& copy, const ArchiveRules& rules) {
  const qint64 bytes = FolderBytes(copy);
  const QLocale sizes = QLocale::c();
  const auto shown = [&](qint64 size) {
    return sizes.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat);
  };
  if (rules.bytes > 0 && bytes > rules.bytes)
    return QStringLiteral(
               "The copy of the day takes %1, more than the %2 set for all the copies in the folder "
               "%3: only this copy is kept.")
        .arg(shown(bytes), shown(rules.bytes), archive);
  const qint64 free = QStorageInfo(archive).bytesAvailable();
  if (free >= 0 && free < 2 * bytes)
    return QStringLiteral("Only %1 are free on the disk of the folder %2, too little for two more copies of "
                          "%3 each: old copies in it may be removed to make room.")
        .arg(shown(free), archive, shown(bytes));
  return {};
}
