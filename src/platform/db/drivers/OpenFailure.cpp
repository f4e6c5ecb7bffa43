/*
 * Sorts a failed SQLite call into one message for the user: the tests run in order and the first
 * match returns, so the handle must still be open and hold that call's error.
 */
#include "OpenFailure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// Whether this process may create files in `folder`, as its effective user and capabilities stand.
bool MayWriteIn(const QString& folder) {
  return faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) == 0;
}

// SQLite keeps the system's error of a failed read, write or creation of a file.
bool NoRoom(int code, int systemError) {
  // The system error counts only beside an I/O or open failure, as SQLite may still hold one from
  // an earlier call.
  return code == SQLITE_FULL || ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) &&
                                 (systemError == ENOSPC || systemError == EDQUOT || systemError == EFBIG));
}

} // namespace

QString OpenFailure(sqlite3* db, const QString& path) {
  // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, becomes 10, SQLITE_IOERR, so the
  // comparisons below also match the extended variants.
  const int code = sqlite3_extended_errcode(db) & 0xff;
  const QString folder = QFileInfo(path).absolutePath();
  const QString cannot = QStringLiteral("Cannot open table %1: ").arg(path);
  if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
    return cannot + QStringLiteral("another program holds the table (%1). Close that program and try again.")
                        .arg(QString::fromUtf8(sqlite3_errmsg(db)));
  if (NoRoom(code, sqlite3_system_errno(db)))
    return cannot + QStringLiteral("the disk is full, and the desk needs room beside the table for its log. "
                                   "Free space on the disk (old copies in %1 may be removed) and try again.")
                        .arg(QDir(folder).filePath(QStringLiteral("archive")));
  // These codes have other causes too, so the folder itself is asked; if it is writable, SQLite's
  // own message is used.
  if ((code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_PERM) &&
      !MayWriteIn(folder))
    return cannot +
           QStringLiteral("the folder %1 is read-only, and the desk keeps the table's log beside it. "
                          "Make the folder writable for this user and try again.")
               .arg(folder);
  // A null handle, left when SQLite could not allocate one, also ends here and reads as out of
  // memory.
  return cannot + QString::fromUtf8(sqlite3_errmsg(db));
}
