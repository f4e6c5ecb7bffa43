#pragma once

#include <QString>

// What is wrong with the table file at `path`, read only and without changing a byte: SQLite's
// message for a file that is no database or whose pages are damaged; empty for a sound file.
QString TableFileDamage(const QString& path);
