/*
 * Generates the SQL for a log of what happens to the items: a table, a sequence for its numbers,
 * one trigger function shared by four statement triggers, and a function that removes old events.
 * EventsOf gives the query for one kind of statement, and CreateServerEventsSql puts each query in
 * its own branch of the trigger function. Once installed, the database writes the log itself on
 * changes to the items. Of the code here, only ServerKeepsEvents asks a server anything; the rest
 * returns text.
 */
#include "ServerEvents.h"

#include "ItemEvents.h"
#include "Layout.h"
#include "ServerLink.h"
#include "ServerTables.h"

namespace {

// The first key of the lock of the numbers, the second being the events table's oid.
const int kNumbersLock = 24680;

// The function that removes the old events, quoted.
QString PruneFunctionName() {
  return ServerQuoted(ItemEventsName() + QStringLiteral(" KEPT"));
}

// The events a statement of kind `op` makes, from its transition tables (before a truncation, from
// the items themselves), as rows of (rowid, order within the row, item, kind, event, previous item,
// previous kind).
QString EventsOf(const QString& op, const QString& items) {
  // The coalesce makes a NULL count as blank like an empty text; `%1` is the alias of the row to
  // test.
  const QString blank = QStringLiteral("coalesce(%1.\"PRIMALAC\", '') = ''");
  if (op == QLatin1String("INSERT"))
    return QStringLiteral(
               "SELECT r.rowid, 0, r.\"BROJPOSILJKE\", r.\"VRSTA\", CASE WHEN %1 THEN 'accepted' ELSE "
               "'received' END, NULL::varchar, NULL::varchar FROM new_rows r")
        .arg(blank.arg("r"));
  // `cause` is a variable of the trigger function built below, so this query works only inside
  // that function's body.
  if (op == QLatin1String("DELETE"))
    return QStringLiteral("SELECT r.rowid, 0, r.\"BROJPOSILJKE\", r.\"VRSTA\", cause, NULL::varchar, "
                          "NULL::varchar FROM old_rows r");
  // PostgreSQL gives truncate triggers no transition tables, so the rows are read from the items
  // while they are still there.
  if (op == QLatin1String("TRUNCATE"))
    return QStringLiteral("SELECT r.rowid, 0, r.\"BROJPOSILJKE\", r.\"VRSTA\", cause, NULL::varchar, "
                          "NULL::varchar FROM %1 r")
        .arg(items);
  // Old and new rows are paired by rowid. IS DISTINCT FROM also notices a change to or from NULL,
  // where <> would yield NULL and drop the row. The second half reports a recipient that was
  // filled before and is blank now. An update that changes the number and blanks the recipient
  // gives two events, with order 0 and 1.
  return QStringLiteral(
             "SELECT r.rowid, 0, r.\"BROJPOSILJKE\", r.\"VRSTA\", 'corrected', o.\"BROJPOSILJKE\", "
             "o.\"VRSTA\" FROM old_rows o JOIN new_rows r USING (rowid) WHERE r.\"BROJPOSILJKE\" IS "
             "DISTINCT FROM o.\"BROJPOSILJKE\" OR r.\"VRSTA\" IS DISTINCT FROM o.\"VRSTA\" "
             "UNION ALL SELECT r.rowid, 1, r.\"BROJPOSILJKE\", r.\"VRSTA\", 'returned', NULL, NULL FROM "
             "old_rows o JOIN new_rows r USING (rowid) WHERE NOT %1 AND %2")
      .arg(blank.arg("o"), blank.arg("r"));
}

} // namespace

QString ServerEventCounterName() {
  return QStringLiteral("ITEM EVENT COUNTER");
}

// The argument types are part of the name, so the same text serves CREATE FUNCTION and REVOKE
// below.
QString ServerPruneEventsFunction(const QString& schema) {
  return schema + '.' + PruneFunctionName() + QStringLiteral("(integer)");
}

QString ServerPruneEventsSql() {
  return QStringLiteral("SELECT %1($1)").arg(PruneFunctionName());
}

QString ServerEventSetting() {
  return QStringLiteral("postdesk.event");
}

QString CreateServerEventsSql(const QString& schema) {
  const QString events = schema + '.' + ServerQuoted(ItemEventsName());
  const QString counter = schema + '.' + ServerQuoted(ServerEventCounterName());
  const QString items = schema + '.' + ServerQuoted(PismaLayout().name);
  const QString function = schema + '.' + ServerQuoted(ItemEventsName());
  QString sql =
      QStringLiteral(
          "CREATE TABLE %1 (\"SEQ\" bigint PRIMARY KEY, \"ITEM\" varchar(50), \"KIND\" varchar(50), "
          "\"EVENT\" text NOT NULL, \"CODE\" text NOT NULL, \"OFFICE\" text NOT NULL, \"STAMP\" "
          "text NOT NULL, \"COUNTER\" text NOT NULL, \"PREVIOUS ITEM\" varchar(50), "
          "\"PREVIOUS KIND\" varchar(50));\n"
          "CREATE SEQUENCE %2 AS bigint;\n")
          .arg(events, counter);
  // One body for the four triggers. A statement that may have events takes the lock of the numbers
  // first, then numbers its events in registration order.
  const QString lock = QStringLiteral("pg_advisory_xact_lock(%1, '%2'::regclass::oid::integer)")
                           .arg(kNumbersLock)
                           .arg(QString(events).replace('\'', QStringLiteral("''")));
  QString body;
  for (const char* op : kServerTriggerEvents) {
    // `ord` puts a row's 'corrected' before its 'returned' when one update makes both.
    const QString rows =
        QStringLiteral("(SELECT * FROM (%1) AS x (rowid, ord, item, kind, event, previous_item, "
                       "previous_kind) ORDER BY rowid, ord) AS e")
            .arg(EventsOf(QLatin1String(op), items));
    // PERFORM is a statement of its own, so nextval is not reached before the lock is held;
    // plpgsql would reject a bare SELECT whose result goes nowhere. The sequence's name stands
    // inside a text literal, hence the doubled apostrophes. Passing all pieces to one arg call
    // keeps a percent sign within a piece from being taken for a place marker.
    const QString write =
        QStringLiteral("PERFORM %1;\n"
                       "    INSERT INTO %2 SELECT nextval('%3'), e.item, e.kind, e.event, %4, '%5', "
                       "stamp, session_user, e.previous_item, e.previous_kind FROM %6;\n")
            .arg(lock, events, QString(counter).replace('\'', QStringLiteral("''")),
                 ItemEventCodeSql("e.event"), ServedOfficeCode(), rows);
    // An update writes events only where it changed a number, a kind or a recipient.
    const bool some = QLatin1String(op) == QLatin1String("UPDATE");
    // The first branch opens with IF and the later ones with ELSIF, all closed by the one END IF
    // in the function's text below. The inner IF EXISTS stands before the lock, so an update
    // without events does not wait for other writers.
    body += QStringLiteral("  %1 TG_OP = '%2' THEN\n    %3%4%5")
                .arg(body.isEmpty() ? QStringLiteral("IF") : QStringLiteral("ELSIF"), QLatin1String(op),
                     some ? QStringLiteral("IF EXISTS (SELECT 1 FROM %1) THEN\n    ").arg(rows) : QString(),
                     write, some ? QStringLiteral("    END IF;\n") : QString());
  }
  // The second argument of current_setting gives NULL instead of an error when the setting was
  // never made, and nullif covers an empty one; both end as 'deleted'. `stamp` is set once on
  // entry, so the events of one statement share it. The fixed search path is why the body names
  // its tables with their schema. The result of a statement trigger is ignored, hence NULL.
  sql += QStringLiteral(
             "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = "
             "pg_catalog, pg_temp AS $body$\n"
             "DECLARE\n"
             "  cause text := coalesce(nullif(current_setting('%2', true), ''), 'deleted');\n"
             "  stamp text := to_char(clock_timestamp(), 'YYYY-MM-DD\"T\"HH24:MI:SSTZH:TZM');\n"
             "BEGIN\n"
             "%3"
             "  END IF;\n"
             "  RETURN NULL;\n"
             "END\n"
             "$body$;\n")
             .arg(function, ServerEventSetting(), body);
  const QString name = ItemEventsName();
  // PostgreSQL allows transition tables only on a trigger for a single kind of event, so each kind
  // gets its own. The names new_rows and old_rows must match those in EventsOf.
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 REFERENCING NEW TABLE AS new_rows "
                        "FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(TriggerName(name, "INSERT")), items, function);
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 REFERENCING OLD TABLE AS old_rows "
                        "FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(TriggerName(name, "DELETE")), items, function);
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 REFERENCING OLD TABLE AS old_rows NEW TABLE AS "
                        "new_rows FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(TriggerName(name, "UPDATE")), items, function);
  // It has to fire before, since afterwards there would be no rows left to report.
  sql += QStringLiteral("CREATE TRIGGER %1 BEFORE TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(TriggerName(name, "TRUNCATE")), items, function);
  // Numbers follow time, so the events to remove are those before the first one to keep: found from
  // the lowest number up, the search reads only what it removes.
  const QString prune = ServerPruneEventsFunction(schema);
  // If the first event young enough is number 40, all below 40 go. If none is young enough, the
  // limit is the highest number plus one and all go; in an empty table the limit is NULL and
  // nothing matches. A day count of 0 is raised to 1.
  sql += QStringLiteral(
             "CREATE FUNCTION %1 RETURNS void LANGUAGE sql SECURITY DEFINER SET search_path = "
             "pg_catalog, pg_temp AS $body$\n"
             "DELETE FROM %2 WHERE \"SEQ\" < coalesce((SELECT \"SEQ\" FROM %2 WHERE \"STAMP\"::timestamptz "
             ">= now() - make_interval(days => greatest($1, 1)) ORDER BY \"SEQ\" LIMIT 1), (SELECT "
             "max(\"SEQ\") + 1 FROM %2))\n"
             "$body$;\n"
             "REVOKE ALL ON FUNCTION %1 FROM PUBLIC;\n")
             .arg(prune, events);
  return sql;
}

bool ServerKeepsEvents(ServerLink& link) {
  return ServerHasTable(link, ItemEventsName()) && ServerHasTable(link, ServerEventCounterName()) &&
         ServerHasTriggers(link, PismaLayout().name, ItemEventsName());
}
