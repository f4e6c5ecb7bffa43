#include "ItemEvents.h"

#include "RawSql.h"

#include <QStringList>
#include <algorithm>

namespace {

struct EventCode {
  const char* event;
  const char* code;
};

// UPU item events (EMSEVT): EMA posting, EMG arrival at the delivery office, EMH attempted delivery
// (the item goes back), EMI final delivery. Handing the day's closing to the exchange office, a
// correction and a deletion have none.
const EventCode kCodes[] = {
    {"accepted", "EMA"}, {"received", "EMG"}, {"returned", "EMH"}, {"delivered", "EMI"}};

// The local time now with its offset: SQLite has no %z, so the offset is the local time less UTC.
QString StampSql() {
  return QStringLiteral(
      "strftime('%Y-%m-%dT%H:%M:%S', 'now', 'localtime') || (SELECT CASE WHEN o < 0 THEN '-' ELSE '+' END "
      "|| printf('%02d:%02d', abs(o) / 60, abs(o) % 60) FROM (SELECT CAST(round((julianday('now', "
      "'localtime') - julianday('now')) * 1440) AS INTEGER) AS o))");
}

// An INSERT of one event whose item, kind, event and previous values are the expressions given.
QString InsertEvent(const QString& item, const QString& kind, const QString& event,
                    const QString& previousItem, const QString& previousKind, const QString& from = {}) {
  return QStringLiteral(
             "INSERT INTO %1 (ITEM, KIND, EVENT, CODE, OFFICE, STAMP, COUNTER, \"PREVIOUS ITEM\", "
             "\"PREVIOUS KIND\") SELECT %2, %3, %4, %5, '%6', %7, (SELECT HOST FROM %8), %9, %10%11;")
      .arg(QuotedName(ItemEventsName()), item, kind, event, ItemEventCodeSql(event), ServedOfficeCode(),
           StampSql(), QuotedName(ItemEventHostName()), previousItem, previousKind, from);
}

} // namespace

QString ItemEventsName() {
  return QStringLiteral("ITEM EVENTS");
}

QString ItemEventCauseName() {
  return QStringLiteral("ITEM EVENT CAUSE");
}

QString ItemEventHostName() {
  return QStringLiteral("ITEM EVENT HOST");
}

QString ServedOfficeCode() {
  return QStringLiteral("24680");
}

QString ItemEventCodeSql(const QString& expression) {
  QString sql = QStringLiteral("CASE %1").arg(expression);
  for (const EventCode& code : kCodes)
    sql += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QLatin1String(code.event), QLatin1String(code.code));
  return sql + QStringLiteral(" ELSE '' END");
}

QString CreateItemEventsSql() {
  const QString items = QuotedName(PismaLayout().name);
  const QString cause = QuotedName(ItemEventCauseName()), host = QuotedName(ItemEventHostName());
  // The next number is one above the highest there is, and the newest event is never removed
  // (PruneItemEventsSql), so no number is handed out twice.
  QString sql = QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (SEQ INTEGER PRIMARY KEY, ITEM TEXT, "
                               "KIND TEXT, EVENT TEXT NOT NULL, CODE TEXT NOT NULL, OFFICE TEXT NOT NULL, "
                               "STAMP TEXT NOT NULL, COUNTER TEXT NOT NULL, \"PREVIOUS ITEM\" TEXT, "
                               "\"PREVIOUS KIND\" TEXT); "
                               "CREATE TABLE IF NOT EXISTS %2 (EVENT TEXT NOT NULL); "
                               "CREATE TABLE IF NOT EXISTS %3 (HOST TEXT NOT NULL); "
                               "INSERT INTO %3 SELECT '' WHERE NOT EXISTS (SELECT 1 FROM %3); ")
                    .arg(QuotedName(ItemEventsName()), cause, host);
  const QString blank = QStringLiteral("coalesce(%1.PRIMALAC, '') = ''");
  sql +=
      QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER INSERT ON %2 BEGIN %3 END; ")
          .arg(QuotedName(TriggerName(ItemEventsName(), "INSERT")), items,
               InsertEvent(
                   "NEW.BROJPOSILJKE", "NEW.VRSTA",
                   QStringLiteral("CASE WHEN %1 THEN 'accepted' ELSE 'received' END").arg(blank.arg("NEW")),
                   "NULL", "NULL"));
  sql += QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 BEGIN %3 END; ")
             .arg(QuotedName(TriggerName(ItemEventsName(), "DELETE")), items,
                  InsertEvent(
                      "OLD.BROJPOSILJKE", "OLD.VRSTA", "c.EVENT", "NULL", "NULL",
                      QStringLiteral(" FROM (SELECT coalesce((SELECT EVENT FROM %1), 'deleted') AS EVENT) c")
                          .arg(cause)));
  sql +=
      QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF BROJPOSILJKE, VRSTA, PRIMALAC ON %2 "
                     "BEGIN %3 %4 END;")
          .arg(QuotedName(TriggerName(ItemEventsName(), "UPDATE")), items,
               InsertEvent("NEW.BROJPOSILJKE", "NEW.VRSTA", "'corrected'", "OLD.BROJPOSILJKE", "OLD.VRSTA",
                           " WHERE NEW.BROJPOSILJKE IS NOT OLD.BROJPOSILJKE OR NEW.VRSTA IS NOT OLD.VRSTA"),
               InsertEvent("NEW.BROJPOSILJKE", "NEW.VRSTA", "'returned'", "NULL", "NULL",
                           QStringLiteral(" WHERE NOT %1 AND %2").arg(blank.arg("OLD"), blank.arg("NEW"))));
  return sql;
}

bool KeepsItemEvents(sqlite3* db, const TableLayout& layout) {
  if (!layout.keepsEvents) return false;
  for (const QString& table : {ItemEventsName(), ItemEventCauseName(), ItemEventHostName()})
    if (!HasSchemaEntry(db, "table", table)) return false;
  return HasTriggers(db, ItemEventsName());
}

QString AddMissingItemEvents(sqlite3* db, const TableLayout& layout) {
  if (!layout.keepsEvents) return {};
  return AddUnlessKept(
      db, [&] { return KeepsItemEvents(db, layout); }, [] { return CreateItemEventsSql(); });
}

QString PruneItemEventsSql(int days) {
  // Numbers follow time, so the events to remove are those before the first one to keep: found from
  // the lowest number up, the search reads only what it removes. The newest is kept whatever its
  // age: it holds the last number handed out.
  const QString events = QuotedName(ItemEventsName());
  return QStringLiteral("DELETE FROM %1 WHERE SEQ < coalesce((SELECT SEQ FROM %1 WHERE julianday(STAMP) >= "
                        "julianday('now', '-%2 days') ORDER BY SEQ LIMIT 1), (SELECT max(SEQ) FROM %1))")
      .arg(events)
      .arg(std::max(days, 1));
}
