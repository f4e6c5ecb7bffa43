/*
 * Prepares a PostgreSQL server for the roles that use the tables, and reports what a connected
 * role may do there. One table of rights drives both sides: granting turns each entry into GRANT
 * and REVOKE statements, and the check asks the server about the same entries privilege by
 * privilege, so a change to an entry reaches both. Creating the schema runs in a transaction the
 * caller has opened, while granting opens its own and expects the tables, archive and events to
 * exist already.
 */
#include "ServerSetup.h"

#include "ItemCounts.h"
#include "ItemEvents.h"
#include "Layout.h"
#include "ServerArchive.h"
#include "ServerEvents.h"
#include "ServerLink.h"
#include "ServerTables.h"

#include <vector>

namespace {

// ServerRoleRights splits `counter` at a comma followed by one blank, so the lists must keep
// exactly that separator.
struct TableRights {
  QString table;
  QString counter;  // what a counter needs, as GRANT names it
  QString readOnly; // what a supervisor needs
};

// The tables a desk reaches, with what each role needs on them; the row ids need no right of their own.
std::vector<TableRights> Rights() {
  const QString all = QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
  return {
      {PismaLayout().name, all, QStringLiteral("SELECT")},
      {VreceLayout().name, all, QStringLiteral("SELECT")},
      {CountsTableName(PismaLayout()), all, QStringLiteral("SELECT")},
      {ServerArchiveName(PismaLayout()), QStringLiteral("SELECT, INSERT"), QStringLiteral("SELECT")},
      {ServerArchiveName(VreceLayout()), QStringLiteral("SELECT, INSERT"), QStringLiteral("SELECT")},
      {ServerArchiveDaysName(), QStringLiteral("SELECT, INSERT, DELETE"), QStringLiteral("SELECT")},
      // Written only by the triggers of the items, as their owner: no one else writes them.
      {ItemEventsName(), QStringLiteral("SELECT"), QStringLiteral("SELECT")},
  };
}

// The value of a one-row query, null for SQL NULL as well as for a failure; only `error` tells the
// two apart. It is left untouched on success, so it must be empty before the first call.
QString Single(ServerLink& link, const QString& sql, QString& error) {
  const ServerResult result = link.Run(sql);
  if (!result.Ok()) error = result.Error();
  return result.Ok() && result.Rows() == 1 ? result.Text(0, 0) : QString();
}

} // namespace

QString CreateSearchPathSchema(ServerLink& link) {
  QString error;
  // current_schema() is NULL when nothing on the search path exists, so a null value without an
  // error is the one case that goes on.
  if (!Single(link, QStringLiteral("SELECT current_schema()"), error).isNull() || !error.isEmpty())
    return error;
  const QString path = Single(link, QStringLiteral("SHOW search_path"), error);
  if (!error.isEmpty()) return error;
  QString first = path.section(',', 0, 0).trimmed();
  // SHOW gives the path as written: "$user", public yields "$user" in quotes, which must come off
  // before the comparison below and before ServerQuoted adds its own.
  if (first.startsWith('"') && first.endsWith('"') && first.size() >= 2)
    first = first.mid(1, first.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  if (first == QLatin1String("$user")) first = Single(link, QStringLiteral("SELECT current_user"), error);
  if (first.isEmpty()) return QStringLiteral("the connection's search path names no schema");
  const ServerResult created = link.RunScript(QStringLiteral("CREATE SCHEMA %1").arg(ServerQuoted(first)));
  return created.Ok() ? QString() : created.Error();
}

QString GrantServerRights(ServerLink& link, const QString& role, bool readOnly) {
  if (!link.Connected()) return link.Error();
  // Each early return below leaves the transaction uncommitted, and its destructor rolls it back,
  // so the role never keeps half of its rights.
  ServerTransaction transaction(link);
  if (!transaction.Started().Ok()) return transaction.Started().Error();
  if (const QString error = CheckServerTables(link); !error.isEmpty()) return error;
  if (!ServerHasArchive(link) || !ServerHasTable(link, ItemEventsName()))
    return QStringLiteral(
        "the tables lack their archive or their events; run postdesk-init on the server first");
  QString error;
  const QString schema = Single(link, QStringLiteral("SELECT current_schema()"), error);
  const QString database = Single(link, QStringLiteral("SELECT current_database()"), error);
  if (!error.isEmpty()) return error;
  const QString grantee = ServerQuoted(role);
  QString sql = QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2;\nGRANT USAGE ON SCHEMA %3 TO %2;\n")
                    .arg(ServerQuoted(database), grantee, ServerQuoted(schema));
  for (const TableRights& rights : Rights()) {
    const QString table = ServerQuoted(schema) + '.' + ServerQuoted(rights.table);
    // GRANT only adds, so a former counter would keep its write rights without this.
    if (readOnly) sql += QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1 FROM %2;\n").arg(table, grantee);
    sql += QStringLiteral("GRANT %1 ON %2 TO %3;\n")
               .arg(readOnly ? rights.readOnly : rights.counter, table, grantee);
  }
  // The end of day removes the old events through their function.
  sql += QStringLiteral("%1 EXECUTE ON FUNCTION %2 %3 %4;\n")
             .arg(readOnly ? "REVOKE" : "GRANT", ServerPruneEventsFunction(ServerQuoted(schema)),
                  readOnly ? "FROM" : "TO", grantee);
  // The server applies this setting when a session starts, so the role's open connections keep
  // their old path.
  sql += QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET search_path = %3;\n")
             .arg(grantee, ServerQuoted(database), ServerQuoted(schema));
  if (const ServerResult granted = link.RunScript(sql); !granted.Ok()) return granted.Error();
  const ServerResult committed = transaction.Commit();
  return committed.Ok() ? QString() : committed.Error();
}

QString ServerRoleRights(ServerLink& link, QStringList& missing) {
  missing.clear();
  QStringList lacksWrite;
  for (const TableRights& rights : Rights()) {
    for (const QString& privilege : rights.counter.split(QStringLiteral(", "))) {
      const ServerResult held = link.Run(QStringLiteral("SELECT has_table_privilege(to_regclass($1), $2)"),
                                         {ServerQuoted(rights.table), privilege});
      // For a table the search path does not show, to_regclass gives NULL and so does the
      // privilege test: the right counts as lacking, as it does when the query fails.
      if (held.Ok() && held.Text(0, 0) == QLatin1String("t")) continue;
      // A right that a supervisor needs too goes to `missing`, the rest to `lacksWrite`: lacking
      // SELECT on the items rules out both roles, lacking INSERT only the counter.
      const QString lacking = QStringLiteral("%1 on \"%2\"").arg(privilege, rights.table);
      (rights.readOnly.contains(privilege) ? missing : lacksWrite) << lacking;
    }
  }
  if (!missing.isEmpty()) {
    missing += lacksWrite;
    return {};
  }
  return lacksWrite.isEmpty() ? QStringLiteral("counter") : QStringLiteral("read-only");
}
