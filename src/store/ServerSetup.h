#pragma once

#include <QString>
#include <QStringList>

class ServerLink;

// What an office's IT person sets up on a server beside the tables (ServerTables.h): the schema
// they live in, and the roles of the counters and of a supervisor.

// Inside the caller's transaction: when no schema of the connection's search path exists, makes the
// first one it names ("$user" being the role's own name), so that the tables go where the desks will
// look. Returns an empty text when a schema exists or was made, else what went wrong.
QString CreateSearchPathSchema(ServerLink& link);

// Gives `role` (an existing role, named exactly) in one transaction what a desk on the tables of the
// search path's schema needs: CONNECT on the database, USAGE on the schema and that schema as its
// search path in this database, and on the tables either a counter's rights (read and write the items,
// bag counts and counts, add the day's copy and prune old ones) or, `readOnly`, a supervisor's (read
// everything, the archive too; rights to write that the role had on them are taken back). Returns an
// empty text on success, else what went wrong.
QString GrantServerRights(ServerLink& link, const QString& role, bool readOnly);

// What the connection's own role may do on the tables: "counter" with every right a counter needs,
// "read-only" with the rights to read, else empty with `missing` naming the rights it lacks.
QString ServerRoleRights(ServerLink& link, QStringList& missing);
