#pragma once

#include "ArchiveSetting.h"

#include <QDateTime>
#include <QString>
#include <functional>

// The copy of the day that the end of day takes before it deletes: both table files of a folder,
// each as one consistent snapshot even while another desk writes to them, copied page by page
// into a folder of their own that the desk opens as it is.

// Copies PISMA.DB and VRECE.DB of `folder` (found without regard to case, as the desk finds them)
// into `target`, a folder that is empty or made here. `progress` is called between steps of the copy.
// Returns an empty text on success, else what went wrong; a failed copy leaves no `target` behind.
QString ArchiveTables(const QString& folder, const QString& target,
                      const std::function<void()>& progress = {});

// The day's copy of the store the desk works on (StoreSetting.h): `store` empty for the tables of the
// working directory, copied as ArchiveTables does; else a server's connection string, whose tables are
// copied in one repeatable-read transaction (StoreCopy.h) into `target`, a folder the desk opens as it
// is. The same results as ArchiveTables.
QString ArchiveStore(const QString& store, const QString& target, const std::function<void()>& progress = {});

// The copies live in one folder, each named by the moment of its end of day ("2024-03-15 19.45.00",
// a second copy of the same second "2024-03-15 19.45.00 2"), and holding just PISMA.DB and VRECE.DB.
struct DaysCopy {
  QString folder; // the copy made
  QString error;  // else what went wrong
};
// Makes the day's copy of `store` (as ArchiveStore) in `archive`, made when missing. The copy is
// built in a hidden folder of its own there (".copy-XXXXXX", locked while it is built) and takes its
// name only when both tables are whole, so a copy that was cut short never carries a copy's name; two
// desks closing the day in the same second take two names. On a full disk the error names the fix.
DaysCopy MakeDaysCopy(const QString& store, const QString& archive, const QDateTime& moment,
                      const std::function<void()>& progress = {});

// Keeps the copies of `archive` that `rules` allow at `now`: a copy whose moment lies more than
// `rules.days` back goes, and then the copies made first (by the folder's birth) while all of them
// take more than `rules.bytes`. `kept`, the copy just made, always stays. A copy cut short, and a
// hidden folder of one being built that no desk holds any more, are removed. Only folders holding
// nothing but the desk's table files are touched: a link, a file or a folder holding anything else is
// left alone, and nothing outside `archive` is followed. Returns an empty text on success, else the
// copy that could not be removed.
QString PruneArchive(const QString& archive, const QDateTime& now, const ArchiveRules& rules,
                     const QString& kept);

// A warning when the disk of `archive` would not hold two more copies the size of `copy`, or
// `rules.bytes` not even that one; else empty.
QString ArchiveSpaceWarning(const QString& archive, const QString& copy, const ArchiveRules& rules);
