#pragma once

#include <QString>

// The item events (ItemEvents.h) on a server. Beside "ITEM EVENTS" (its columns upper case in
// double quotes, SEQ bigint primary key), the one-row table "ITEM EVENT COUNTER" holds in "LAST"
// the last number handed out: a writer takes its numbers by updating that row, and holds the row
// until it commits or rolls back, so numbers are taken in commit order and a collector reading
// "SEQ > last" never meets a lower number committed later.

// "ITEM EVENT COUNTER".
QString ServerEventCounterName();
// The statements creating both tables in `schema` (quoted).
QString CreateServerEventsSql(const QString& schema);
