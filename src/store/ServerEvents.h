#pragma once

#include <QString>

class ServerLink;

// The item events (ItemEvents.h) on a server. "ITEM EVENTS" has its columns upper case in double
// quotes, SEQ bigint primary key. A writer takes its numbers from the sequence "ITEM EVENT COUNTER"
// only once it holds the transaction's advisory lock (24680, the oid of "ITEM EVENTS"), which it
// keeps until it has committed or rolled back: a number is taken only after every writer that took
// a lower one has ended, so numbers follow commit order and a collector reading "SEQ > last" never
// meets a lower number committed later. Writers of events wait for each other from their first
// event to their end; a number of a writer that rolled back is never used.
//
// The function "ITEM EVENTS" and its statement triggers "ITEM EVENTS INSERT" / "DELETE" / "UPDATE"
// on the items (and "ITEM EVENTS TRUNCATE" before a truncation, a deleted event for each row)
// write them: security definer, so a counter's role writes events only through its writes of
// items and needs no right on the events; the role is named by session_user. A desk marks its
// transaction with the step its deletions stand for in the transaction's setting
// "postdesk.event" (set_config(..., true)); without one a deletion is "deleted". The function
// "ITEM EVENTS KEPT"(days) removes the events older than that many days (at least one), for the
// end of day; a counter is granted it.

// "ITEM EVENT COUNTER".
QString ServerEventCounterName();
// "ITEM EVENTS KEPT(integer)" as a function is named in GRANT, with `schema` (quoted).
QString ServerPruneEventsFunction(const QString& schema);
// The statement removing the events older than $1 days, through the search path.
QString ServerPruneEventsSql();
// The setting a desk's transaction carries its step in.
QString ServerEventSetting();
// The statements creating the events, the counter, the functions and the triggers in `schema`
// (quoted), on the items there.
QString CreateServerEventsSql(const QString& schema);
// Whether the search path shows the events with their counter and all four triggers on the items,
// each firing in an ordinary session.
bool ServerKeepsEvents(ServerLink& link);
