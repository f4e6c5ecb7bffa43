#include "ArchiveTables.h"

#include "Layout.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <sqlite3.h>
#include <tuple>

namespace {

// Pages copied between two calls of the progress callback: 4 MB at SQLite's default page size.
constexpr int kPagesPerStep = 1024;

// The table file `fileName` of `folder`, matched without regard to case when no file has the exact name.
QString TableFile(const QDir& folder, const QString& fileName) {
  if (folder.exists(fileName)) return folder.filePath(fileName);
  for (const QString& entry : folder.entryList(QDir::Files))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return folder.filePath(fileName);
}

QString Message(sqlite3* db) {
  return QString::fromUtf8(sqlite3_errmsg(db));
}

// Copies the database `schema` of the open `source`, read in its current transaction, into a new file.
QString CopySchema(sqlite3* source, const char* schema, const QString& path,
                   const std::function<void()>& progress) {
  sqlite3* target = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &target,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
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
    while ((rc = sqlite3_backup_step(backup, kPagesPerStep)) == SQLITE_OK)
      if (progress) progress();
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
  if (sqlite3_prepare_v2(db, "ATTACH ?1 AS bags", -1, &attach, nullptr) != SQLITE_OK) return Message(db);
  const QByteArray path = bags.toUtf8();
  sqlite3_bind_text(attach, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
  const int rc = sqlite3_step(attach);
  sqlite3_finalize(attach);
  if (rc != SQLITE_DONE) return Message(db);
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
  if (error.isEmpty()) error = Snapshot(db, bags);
  if (error.isEmpty()) error = CopySchema(db, "main", to.filePath(PismaLayout().fileName), progress);
  if (error.isEmpty()) error = CopySchema(db, "bags", to.filePath(VreceLayout().fileName), progress);
  sqlite3_close_v2(db);
  return error;
}

const QRegularExpression& CopyName() {
  static const QRegularExpression name(
      QStringLiteral("^(\\d{4}-\\d{2}-\\d{2} \\d{2}\\.\\d{2}\\.\\d{2})(?: (\\d+))?$"));
  return name;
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

// A name is taken by making its folder, which only one desk can do, however many try at once.
QString NewArchiveFolder(const QString& archive, const QDateTime& moment) {
  QDir().mkpath(archive);
  const QDir dir(archive);
  const QString stamp = moment.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  QString name = stamp;
  for (int n = 2; !dir.mkdir(name) && dir.exists(name); ++n)
    name = QStringLiteral("%1 %2").arg(stamp).arg(n);
  return dir.filePath(name);
}

QString PruneArchive(const QString& archive, int keep) {
  struct Copy {
    QString stamp;
    int number;
    QString name;
  };
  std::vector<Copy> copies;
  const QDir dir(archive);
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QRegularExpressionMatch match = CopyName().match(name);
    if (match.hasMatch())
      copies.push_back(
          {match.captured(1), match.captured(2).isEmpty() ? 1 : match.captured(2).toInt(), name});
  }
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
    return std::tie(a.stamp, a.number) > std::tie(b.stamp, b.number);
  });
  for (size_t i = size_t(std::max(keep, 0)); i < copies.size(); ++i)
    if (!QDir(dir.filePath(copies[i].name)).removeRecursively())
      return QStringLiteral("Cannot remove the old copy %1").arg(dir.filePath(copies[i].name));
  return {};
}
