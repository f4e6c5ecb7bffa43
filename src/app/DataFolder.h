#pragma once

#include <QStringList>

// The folder whose tables the desk opens, entered before any table is. Started from a shell the
// desk works on its working directory. POSTDESK_DIR, when set, names another folder. Started
// from the desktop menu (the option --user-data-folder) without POSTDESK_DIR, it works on the
// user's data folder ($XDG_DATA_HOME/postdesk), made with empty tables on the first start, and
// its file dialogs open in the user's documents folder.
// Throws when the folder cannot be entered or made.
void EnterDataFolder(const QStringList& arguments);

// The folder a start from the desktop menu works on, as an absolute path, whether it exists yet or not.
QString MenuStartFolder();

// Where the end of day keeps its copies of a folder's tables: archive/ beside them in the working
// directory (a server keeps its own, store/ServerArchive.h).
QString ArchiveFolder();

// What the desk works on, for a user to read: "the folder PATH" (the working directory) or "the
// server CONNECTION", without the connection's secrets.
QString StoreInUse();
