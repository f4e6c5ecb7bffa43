#pragma once

#include <QString>

// Where the desk keeps its tables: a PostgreSQL connection string, or empty for the folder (the
// working directory). Read from POSTDESK_DATABASE in the environment when it is set, even to the
// empty text (which names the folder whatever the settings file says); else from the key
// `database` of postdesk/postdesk.conf in the XDG configuration folders (XDG_CONFIG_HOME, then
// XDG_CONFIG_DIRS: ~/.config, then /etc/xdg), through QSettings. A value with commas is read
// back whole (INI would split it into a list).
QString StoreSetting();
// The same, the settings file read once a process: what the desk works on, so that its start,
// its tables and its end of day's copy all name one store. The environment is still read each
// time, as tests and tools set it.
QString StoreSettingOnce();
// Where StoreSetting() comes from, for a message: "POSTDESK_DATABASE", the settings file that holds
// the key, or empty when nothing sets it.
QString StoreSettingSource();

// The two kinds of store. What a text names follows one rule, here: a server for a connection
// string (a URI, postgresql:// or postgres://, or libpq key words: "service=postdesk",
// "host=... dbname=..."), else a folder (a path; the empty text for the working folder).
enum class StoreKind { Folder, Server };
StoreKind KindNamed(const QString& text);

// The store a setting names: the folder when it is empty, a server for a connection string. A setting
// that is neither names no store: the desk must not fall back to the folder and put the day's items
// where nobody looks, so `problem` says so (without the value, which may hold a password) and kind is
// Server, for which nothing is made in the folder.
struct StoreChoice {
  StoreKind kind = StoreKind::Folder;
  QString server; // the connection string of a server
  QString problem;
};
StoreChoice ChosenStore(const QString& setting);
// The store the desk works on: ChosenStore(StoreSettingOnce()).
StoreChoice DeskStore();
// The store for a message: "the folder /srv/desk" (the working folder), "the server host=a
// dbname=b" (without a password), or "no store (why)".
QString StoreNamed(const StoreChoice& store);
