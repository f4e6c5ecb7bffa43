#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

// The copy of the day that the end of day takes before it deletes: both table files of a folder,
// each as one consistent snapshot even while another desk writes to them, copied page by page
// into a folder of their own that the desk opens as it is.

// Copies PISMA.DB and VRECE.DB of `folder` (found without regard to case, as the desk finds them)
// into `target`, a folder that is empty (as NewArchiveFolder makes it) or made here. `progress` is called
// between steps of the copy. Returns an empty text on success, else what went wrong; a failed copy leaves no
// `target` behind.
QString ArchiveTables(const QString& folder, const QString& target,
                      const std::function<void()>& progress = {});

// The copies live in one folder, each named by the moment of its end of day ("2024-03-15 19.45.00",
// a second copy of the same second "2024-03-15 19.45.00 2"), so that their names sort by age.
// A name in `archive` not yet taken for `moment`, taken by making its folder there (and `archive`
// when missing), so that two desks closing the day in the same second take two names. When no
// folder can be made, the name is given unmade, and the copy into it says why.
QString NewArchiveFolder(const QString& archive, const QDateTime& moment);
// Removes all but the newest `keep` copies of `archive`; folders named otherwise are left alone.
// Returns an empty text on success, else the copy that could not be removed.
QString PruneArchive(const QString& archive, int keep);
