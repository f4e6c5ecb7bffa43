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
