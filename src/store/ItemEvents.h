#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// The journey of every item, for a national track-and-trace to collect: the table "ITEM EVENTS"
// beside the items (in PISMA.DB on the folder, in the schema of the tables on a server), one row
// per step an item passed, written by triggers on PISMA in the writer's own transaction:
//
// - SEQ: a whole number that only grows and is never reused, in commit order, so a collector that
//   reads "SEQ > last" misses none;
// - ITEM, KIND: the item's BROJPOSILJKE and VRSTA (for a correction, the new ones);
// - EVENT: accepted, sent, received, delivered, returned, corrected or deleted;
// - CODE: the UPU item-event code of the step where one fits, else blank;
// - OFFICE: the served office's code;
// - STAMP: local time with its UTC offset, ISO 8601 ("2027-01-02T19:07:03+01:00");
// - COUNTER: the writer's database role on a server, the desk's host name on a folder (blank for
//   another tool writing the file);
// - "PREVIOUS ITEM", "PREVIOUS KIND": for a correction only, the values before it.

// "ITEM EVENTS" (unquoted).
QString ItemEventsName();
// The served office, "24680".
QString ServedOfficeCode();

// The statement creating the table of events in a table file.
QString CreateItemEventsSql();
