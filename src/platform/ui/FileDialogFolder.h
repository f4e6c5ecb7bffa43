#pragma once

#include <QString>

// The folder the desk's file dialogs open in: the working directory; where the working directory
// is no folder the user keeps files in (the desk started from the desktop menu works in a hidden
// data folder), the folder start-up names instead. Once a file was chosen, its folder for the rest
// of the process.
QString FileDialogFolder();
void SetFileDialogFolder(const QString& folder);
// A file dialog chose `fileName`: later dialogs open in its folder.
void FileChosen(const QString& fileName);
