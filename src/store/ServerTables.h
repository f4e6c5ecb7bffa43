#pragma once

#include "Layout.h"

#include <QString>

class ServerLink;

// The desk's two tables on a PostgreSQL server, in the schema the connection's search path
// names (current_schema()). What a store made here holds, and what a reader can rely on:
//
// - "PISMA" and "VRECE": the layout's fields with their names in double quotes, upper case as the
//   layout spells them (select "BROJPOSILJKE" from "PISMA" works in psql), in the layout's
//   order, each of ServerDeclaredType(field); all nullable, no defaults.
// - Before them a hidden first column `rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY`,
//   lower case and unquoted: a row gets the next id when inserted (never given by the writer),
//   ids only grow and are never reused, so ORDER BY rowid is the store's order (registration
//   order) and a row id never names another row than the one it named. INSERT ... RETURNING
//   rowid gives the new row's id.
// - An index "<TABLE> <FIELD>" on each of the layout's `indexed` fields.
// - Where the layout counts its rows (ItemCounts.h), the table "<TABLE> COUNTS" with the same
//   columns as on the folder: the `countedValues` as TEXT NOT NULL (the value, '' when blank),
//   the `countedBlanks` as INTEGER NOT NULL (1 with a value, 0 blank; a stored empty text is
//   blank), and "N" BIGINT NOT NULL, one row per combination that some row ever had (N may be
//   0), primary key the counted fields. A count over rows of a combination is the sum of N over
//   the matching rows of the counts table. It is kept by the PL/pgSQL function "<TABLE> COUNTS"
//   and its statement triggers "<TABLE> COUNTS INSERT" / "DELETE" / "UPDATE" / "TRUNCATE", in
//   the writer's own transaction, exact with several writers at once under READ COMMITTED. An
//   UPDATE that changes no counted field writes nothing to the counts; a statement writing many
//   rows changes each counts row once. A layout without counted fields gets no counts table.
// - The comment "postdesk layout N" on each of the two tables and on their archives: the version
//   of its layout the table was made or last evolved for (Evolution.h); a table without it was
//   made by version 1.
// - The archive tables of the day's copies (ServerArchive.h).
// - Rights: a writer needs SELECT, INSERT, UPDATE, DELETE on the two tables and on the counts
//   table, SELECT and INSERT on the archive and DELETE on its days, and USAGE on the schema; the
//   identity needs no right of its own (GrantServerRights, ServerSetup.h, gives them).

// "VARCHAR(50)", "DATE", "DOUBLE PRECISION" or "INTEGER".
QString ServerDeclaredType(const StoreField& field);

// Creates both tables, their indexes and counts and the archive in one transaction of its own, in
// the schema the search path names, made when missing (ServerSetup.h). When both exist, gives them
// the fields of their layouts' later versions (EvolveServerTable) and the archive if they lack them,
// and else refuses; when one exists without the other, says what to drop; no row is touched.
// Returns an empty text on success, else what went wrong.
QString CreateServerTables(ServerLink& link);
// The same inside the caller's open transaction, which the caller commits or rolls back.
QString CreateServerTablesInTransaction(ServerLink& link);

// The statement recording `version` in the comment of `table` (quoted).
QString ServerVersionCommentSql(const QString& table, int version);
// The version of its layout the table of `layout` records (Evolution.h); 0 when it records none.
int ServerLayoutVersion(ServerLink& link, const TableLayout& layout);
// Inside the caller's transaction: gives the table of `layout`, and its archive (ServerArchive.h),
// each when it records an earlier version, the fields it lacks, and records the layout's. Needs the
// tables' owner. An empty text on success.
QString EvolveServerTable(ServerLink& link, const TableLayout& layout);

// Checks a store at start-up: both tables present, each with every field of its layout (of any
// type) and the rowid column. Returns an empty text when they are, else an error naming the
// schema, table and field (and postdesk-init, for a field of a later version than the table's).
QString CheckServerTables(ServerLink& link);
// True when the table of `layout` has its counts table and all four of its triggers, each firing
// in an ordinary session (not disabled, not for replicas only).
bool ServerKeepsCounts(ServerLink& link, const TableLayout& layout);
// Whether the search path shows a table of that name (exact case).
bool ServerHasTable(ServerLink& link, const QString& table);
// The four triggers of a table a store keeps something by, named "<NAME> INSERT", "<NAME> DELETE",
// "<NAME> UPDATE" and "<NAME> TRUNCATE".
inline const char* const kServerTriggerEvents[] = {"INSERT", "DELETE", "UPDATE", "TRUNCATE"};
// True when `table` has the four triggers of `name`, each firing in an ordinary session (not
// disabled, not for replicas only).
bool ServerHasTriggers(ServerLink& link, const QString& table, const QString& name);
