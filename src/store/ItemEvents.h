#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// The journey of every item, for a national track-and-trace to collect: the table "ITEM EVENTS"
// beside the items (in PISMA.DB on the folder, in the schema of the tables on a server), one row
// per step an item passed, written by triggers on PISMA in the writer's own transaction, whoever
// writes:
//
// - SEQ: a whole number that only grows and is never reused, in commit order, so a collector that
//   reads "SEQ > last" misses none;
// - ITEM, KIND: the item's BROJPOSILJKE and VRSTA (for a correction, the new ones);
// - EVENT: accepted (an outgoing item registered), received (an incoming one), returned (its
//   recipient cleared: sent back), corrected (its number or kind changed), and, when an item's row
//   is deleted, the step the desk marked its transaction with (delivered, sent, returned), else
//   deleted;
// - CODE: the UPU item-event code of the step where one fits, else blank;
// - OFFICE: the served office's code;
// - STAMP: local time with its UTC offset, ISO 8601 ("2027-01-02T19:07:03+01:00");
// - COUNTER: the writer's database role on a server, the host name of the desk that last took the
//   file on a folder (a folder is used by one machine's desks at a time: its log needs shared memory);
// - "PREVIOUS ITEM", "PREVIOUS KIND": for a correction only, the values before it.
//
// The desk marks a transaction with its step: on a folder by a row of "ITEM EVENT CAUSE" that it
// writes in the transaction and removes before committing, so the table never holds a committed
// row; on a server by the transaction's setting "postdesk.event" (ServerEvents.h).

// "ITEM EVENTS" (unquoted).
QString ItemEventsName();
// "ITEM EVENT CAUSE": a folder's table for the mark of a desk's transaction.
QString ItemEventCauseName();
// "ITEM EVENT HOST": a folder's one row naming the host of the desk that last took the file.
QString ItemEventHostName();
// The served office, "24680".
QString ServedOfficeCode();
// The UPU item-event code of the event `expression` ("accepted": "EMA", empty where none fits), as
// an SQL expression for either store.
QString ItemEventCodeSql(const QString& expression);

// The statements creating the table of events, the mark, the host and the triggers on the items
// in a table file; those that exist are kept.
QString CreateItemEventsSql();
// True when the file holds the events and all their triggers; never for a layout that keeps none.
bool KeepsItemEvents(sqlite3* db, const TableLayout& layout);
// Gives an open table file of `layout` that lacks them the events, in one immediate transaction.
// A layout that keeps no events gets none. Returns an empty text on success.
QString AddMissingItemEvents(sqlite3* db, const TableLayout& layout);
// The statement removing the events older than `days` days (at least one), for the end of day.
QString PruneItemEventsSql(int days);
