/*
 * Keeps one process-wide folder for file dialogs: the working directory until start-up or a chosen
 * file sets another.
 */
#include "FileDialogFolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString chosenFolder; // empty: the working directory
} // namespace

QString FileDialogFolder() {
  return chosenFolder.isEmpty() ? QDir::currentPath() : chosenFolder;
}

void SetFileDialogFolder(const QString& folder) {
  chosenFolder = folder;
}

void FileChosen(const QString& fileName) {
  // An empty name keeps the folder; "/a/b.txt" makes it "/a".
  if (!fileName.isEmpty()) chosenFolder = QFileInfo(fileName).absolutePath();
}
