#include "DataFolder.h"

#include "platform/ui/FileDialogFolder.h"
#include "store/CreateTables.h"
#include "store/StoreSetting.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace {

[[noreturn]] void Fail(const QString& text) {
  throw std::runtime_error(text.toStdString());
}

QString UserDataFolderPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("postdesk");
}

// The user's data folder; a first start there creates it, with empty tables unless the desk
// works on a server. A folder holding one table but not the other is left alone, so the desk
// names what is missing.
QString UserDataFolder() {
  const QString folder = UserDataFolderPath();
  if (!QDir().mkpath(folder)) Fail(QStringLiteral("Cannot create the folder %1").arg(folder));
  const QDir dir(folder);
  if (DeskStore().kind == StoreKind::Folder && !QFileInfo::exists(dir.filePath("PISMA.DB")) &&
      !QFileInfo::exists(dir.filePath("VRECE.DB"))) {
    const QString failure = CreateEmptyStore(folder);
    if (!failure.isEmpty()) Fail(failure);
  }
  return folder;
}

} // namespace

void EnterDataFolder(const QStringList& arguments) {
  const bool fromMenu = arguments.contains(QStringLiteral("--user-data-folder"));
  // The data folder is hidden from the user: files are saved where the user keeps them.
  if (fromMenu) SetFileDialogFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  QString folder = qEnvironmentVariable("POSTDESK_DIR");
  if (folder.isEmpty() && fromMenu) folder = UserDataFolder();
  if (folder.isEmpty()) return;
  if (!QFileInfo::exists(folder)) Fail(QStringLiteral("The folder %1 does not exist.").arg(folder));
  if (!QDir::setCurrent(folder)) Fail(QStringLiteral("Cannot open the folder %1").arg(folder));
}

QString MenuStartFolder() {
  const QString folder = qEnvironmentVariable("POSTDESK_DIR");
  return QDir::cleanPath(QDir(folder.isEmpty() ? UserDataFolderPath() : folder).absolutePath());
}

QString ArchiveFolder() {
  return QDir::current().filePath("archive");
}

QString StoreInUse() {
  return StoreNamed(DeskStore());
}
