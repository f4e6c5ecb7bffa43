#pragma once

#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

// The two SQLite steps that creating and upgrading a table file take. Internal to the store.

// True when the statement, with its texts bound in order, gives a row.
bool HasRow(sqlite3* db, const QString& sql, const QStringList& texts);
// Whether the table has a column of that name (without regard to case).
bool HasColumn(sqlite3* db, const QString& table, const QString& column);
// Whether the file's schema holds an entry of that type ("table", "index", "trigger") and name.
bool HasSchemaEntry(sqlite3* db, const QString& type, const QString& name);
// The three triggers of a table a file keeps something by, named "<NAME> INSERT", "<NAME> DELETE"
// and "<NAME> UPDATE".
inline const char* const kFileTriggerEvents[] = {"INSERT", "DELETE", "UPDATE"};
// Whether the file holds all three triggers of `name`.
bool HasTriggers(sqlite3* db, const QString& name);
// Runs statements; an empty text on success, else SQLite's message.
QString Exec(sqlite3* db, const QString& sql);
// Runs sql() in an immediate transaction unless kept() holds, asked again once the write lock is
// held: another process may have added it while this one waited. An empty text on success, else
// SQLite's message.
QString AddUnlessKept(sqlite3* db, const std::function<bool()>& kept, const std::function<QString()>& sql);
