#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The keys postdesk/postdesk.conf may hold, as QSettings names them: a key of [General] by its name,
// a key of another section as "section/key". Every setting the desk reads is one line here; any
// other key in the file is reported at start.
inline constexpr const char* kSettingKeys[] = {
    "database",      // the store: a libpq connection string, or empty for the folder (StoreSetting.h)
    "archive-days",  // how long the end of day keeps its copies (ArchiveSetting.h)
    "archive-space", // within how much space
    "events-days",   // how long the end of day keeps the item events (ArchiveSetting.h)
};

// The settings files the desk reads that exist, in the order it reads them: the user's
// (XDG_CONFIG_HOME, ~/.config), then the system's (XDG_CONFIG_DIRS, /etc/xdg).
QStringList SettingsFiles();

// A key of a settings file that no line of kSettingKeys names: a misspelt key (a line with no value
// is one too), or a whole section the desk does not know (then `section` names it and `key` is
// empty).
struct UnknownSetting {
  QString file;
  QString key;
  QString section;
};
// The unknown keys of every settings file, file by file in the order read; a section the desk does
// not know is given once, not key by key.
std::vector<UnknownSetting> UnknownSettings();
