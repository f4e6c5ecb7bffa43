/*
 * Writes the SQL for a counts table and the triggers that maintain it, and adds both to files that
 * lack them. KeyOf turns a table row into its key, one expression per field in the order of
 * CountedNames; the triggers and the first fill both use it, so they cannot disagree on which
 * count a row belongs to. AddMissingCounts rebuilds everything from the rows when any piece is
 * absent.
 */
#include "ItemCounts.h"
#include "RawSql.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The events also end the trigger names. CreateCountsSql must create one trigger for each, or
// KeepsCounts would stay false.
const char* const kTriggers[] = {"INSERT", "DELETE", "UPDATE"};

QString TriggerName(const TableLayout& layout, const char* event) {
  return CountsTableName(layout) + ' ' + QLatin1String(event);
}

QStringList CountedFields(const TableLayout& layout) {
  QStringList fields;
  for (const QString& field : CountedNames(layout))
    fields << QuotedName(field);
  return fields;
}

// The key of the row `row` ("NEW", "OLD", or the table itself), one expression per counted field.
QStringList KeyOf(const TableLayout& layout, const QString& row) {
  // No expression here can give NULL, which the NOT NULL key columns and the "=" tests of
  // Decrement depend on. In the second loop a field holding NULL or '' gives 0 and 'ANA' gives 1;
  // a numeric 0 also gives 1, as it differs from ''.
  QStringList key;
  for (const QString& field : layout.countedValues)
    key << QStringLiteral("coalesce(%1.%2, '')").arg(row, QuotedName(field));
  for (const QString& field : layout.countedBlanks)
    key << QStringLiteral("(%1.%2 IS NOT NULL AND %1.%2 <> '')").arg(row, QuotedName(field));
  return key;
}

// The first row of a combination inserts N = 1; a second one conflicts on the primary key and
// raises N to 2.
QString Increment(const TableLayout& layout, const QString& row) {
  return QStringLiteral("INSERT INTO %1 VALUES (%2, 1) ON CONFLICT (%3) DO UPDATE SET N = N + 1;")
      .arg(QuotedName(CountsTableName(layout)), KeyOf(layout, row).join(", "),
           CountedFields(layout).join(", "));
}

// A combination whose last row goes stays in the table with N = 0, so an entry there does not
// prove that such rows exist.
QString Decrement(const TableLayout& layout, const QString& row) {
  const QStringList fields = CountedFields(layout), key = KeyOf(layout, row);
  QStringList tests;
  for (int i = 0; i < fields.size(); ++i)
    tests << fields[i] + " = " + key[i];
  return QStringLiteral("UPDATE %1 SET N = N - 1 WHERE %2;")
      .arg(QuotedName(CountsTableName(layout)), tests.join(" AND "));
}

} // namespace

std::vector<QString> CountedNames(const TableLayout& layout) {
  std::vector<QString> names = layout.countedValues;
  names.insert(names.end(), layout.countedBlanks.begin(), layout.countedBlanks.end());
  return names;
}

QString CountsTableName(const TableLayout& layout) {
  return layout.name + QStringLiteral(" COUNTS");
}

QString CreateCountsSql(const TableLayout& layout) {
  QStringList columns;
  for (const QString& field : layout.countedValues)
    columns << QuotedName(field) + " TEXT NOT NULL";
  for (const QString& field : layout.countedBlanks)
    columns << QuotedName(field) + " INTEGER NOT NULL";
  const QString table = QuotedName(layout.name);
  QString sql =
      QStringLiteral("CREATE TABLE %1 (%2, N INTEGER NOT NULL, PRIMARY KEY (%3)) WITHOUT ROWID;")
          .arg(QuotedName(CountsTableName(layout)), columns.join(", "), CountedFields(layout).join(", "));
  sql += QStringLiteral(" CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END;")
             .arg(QuotedName(TriggerName(layout, "INSERT")), table, Increment(layout, "NEW"));
  sql += QStringLiteral(" CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END;")
             .arg(QuotedName(TriggerName(layout, "DELETE")), table, Decrement(layout, "OLD"));
  // Fires only when a counted field is among those assigned. The old key goes down before the new
  // one goes up, so an update that leaves the key alone ends where it began, for example 3, 2, 3.
  sql += QStringLiteral(" CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END;")
             .arg(QuotedName(TriggerName(layout, "UPDATE")), CountedFields(layout).join(", "), table,
                  Decrement(layout, "OLD"), Increment(layout, "NEW"));
  return sql;
}

// Looks at names only, not at what the triggers do. One missing trigger is enough for false, since
// N may have drifted without it.
bool KeepsCounts(sqlite3* db, const TableLayout& layout) {
  if (CountedNames(layout).empty()) return false;
  if (!HasSchemaEntry(db, "table", CountsTableName(layout))) return false;
  for (const char* event : kTriggers)
    if (!HasSchemaEntry(db, "trigger", TriggerName(layout, event))) return false;
  return true;
}

bool CanKeepCounts(sqlite3* db, const TableLayout& layout) {
  const std::vector<QString> fields = CountedNames(layout);
  // all_of is true for an empty list, so a layout without counted fields needs the separate test.
  return !fields.empty() && std::all_of(fields.begin(), fields.end(), [&](const QString& field) {
    return HasColumn(db, layout.name, field);
  });
}

QString AddMissingCounts(sqlite3* db, const TableLayout& layout) {
  // Tested first without a lock, so a file that is up to date is not held against other writers.
  if (!CanKeepCounts(db, layout) || KeepsCounts(db, layout)) return {};
  const std::vector<QString> fields = CountedNames(layout);
  QString error = Exec(db, "BEGIN IMMEDIATE;");
  if (!error.isEmpty()) return error;
  // Another process may have added them while this one waited for the write lock.
  if (!KeepsCounts(db, layout)) {
    QString sql;
    // Remains of an incomplete set are dropped: their names would make the CREATE statements fail,
    // and their counts may be out of date.
    for (const char* event : kTriggers)
      sql += QStringLiteral("DROP TRIGGER IF EXISTS %1; ").arg(QuotedName(TriggerName(layout, event)));
    sql += QStringLiteral("DROP TABLE IF EXISTS %1; ").arg(QuotedName(CountsTableName(layout)));
    sql += CreateCountsSql(layout);
    QStringList positions;
    for (size_t i = 1; i <= fields.size(); ++i)
      positions << QString::number(i);
    // Groups by column position, so two counted fields give "GROUP BY 1, 2" and count(*) lands in
    // N. The triggers sit on the counted table, so this insert does not set them off.
    sql += QStringLiteral(" INSERT INTO %1 SELECT %2, count(*) FROM %3 GROUP BY %4;")
               .arg(QuotedName(CountsTableName(layout)), KeyOf(layout, QuotedName(layout.name)).join(", "),
                    QuotedName(layout.name), positions.join(", "));
    error = Exec(db, sql);
  }
  if (!error.isEmpty()) {
    Exec(db, "ROLLBACK;");
    return error;
  }
  return Exec(db, "COMMIT;");
}
