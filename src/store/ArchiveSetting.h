#pragma once

#include <QString>
#include <QStringList>

// How long and within how much space the end of day keeps its copies: the keys below of
// postdesk/postdesk.conf (listed in SettingsFile.h), read as StoreSetting.h reads `database`.
//
//   [General]
//   archive-days=90        ; a copy is kept this many days after the moment in its name
//   archive-space=20G      ; all copies together take at most this (K, M, G or T; M when none)
//   events-days=90         ; the item events (ItemEvents.h) are kept this many days
struct ArchiveRules {
  int days = 90;
  qint64 bytes = 0; // 0: no limit but the disk's
  int eventDays = 90;
};

// The rules the settings file gives. A value that is not one is named in `problems` (a line each),
// and its default is used.
ArchiveRules ArchiveSettings(QStringList& problems);
