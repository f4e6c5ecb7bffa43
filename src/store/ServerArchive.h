#pragma once

#include "Layout.h"

#include <QString>
#include <vector>

class ServerLink;

// The copies of the day that an end of day on a server keeps on the server itself, beside the tables
// in the same schema, so that every counter and the office's IT person reach them and a copy can never
// be missing once the rows it holds were deleted: it is written in the end of day's own transaction.
//
// "PISMA ARCHIVE" and "VRECE ARCHIVE" hold, for every end of day, every row its table held then:
// `closed timestamptz NOT NULL` (the moment of that end of day, the server's transaction time), the
// row's `rowid bigint NOT NULL` as the table had it, then the layout's fields with the table's types.
// Primary key (closed, rowid), so a day's rows read back in registration order.

// "PISMA ARCHIVE".
QString ServerArchiveName(const TableLayout& layout);
// "ARCHIVE DAYS": a row per day kept, its moment and how many rows of each table it copied.
QString ServerArchiveDaysName();
// The statements that create both archive tables in `schema` (quoted).
QString CreateServerArchiveSql(const QString& schema);
// Whether the search path shows the archive tables.
bool ServerHasArchive(ServerLink& link);

// Inside the caller's transaction, before its deletions: locks both tables against writers until the
// transaction ends, so that what is copied is what the deletions then see, copies every row of both
// into the archive under one new moment, and removes the copies of all but the newest `keep` moments.
// Returns an empty text on success, else what went wrong; the caller then rolls back.
QString ArchiveServerDay(ServerLink& link, int keep);

struct ServerDay {
  QString closed; // as the server shows a timestamptz: "2024-03-15 19:45:00.123456+01"
  qint64 items = 0;
  qint64 bags = 0;
};
// The days the archive holds, oldest first; sets `error` when they cannot be read.
std::vector<ServerDay> ServerDays(ServerLink& link, QString& error);

// Puts back, in one transaction, every row of the day closed at `closed` (as ServerDays shows it) that
// its table no longer holds, with the row id it had, so it takes its place in registration order;
// rows still there are left as they are. `restored` tells how many rows of each table came back.
// Returns an empty text on success, else why nothing was restored.
QString RestoreServerDay(ServerLink& link, const QString& closed, ServerDay& restored);
