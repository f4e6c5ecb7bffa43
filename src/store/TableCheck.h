#pragma once

#include <QString>

// What is wrong with the table file at `path`, read only and without changing a byte: SQLite's
// message for a file that is no database or whose pages are damaged, or the check's first finding;
// empty for a sound file, and for a file that cannot be read for another cause (a lock another
// program holds), which says nothing of its pages.
QString TableFileDamage(const QString& path);
