/*
 * Builds the SQL by which a table file counts its own rows per key, and adds it to files that lack
 * it. CountsKey turns the layout's counted fields into column names, declarations and row
 * expressions, all in one order. The counts table, its triggers and the first filling share these,
 * so a row falls under the same key whichever of them counts it. AddMissingCounts checks that the
 * table has the counted fields, then rebuilds counts and triggers together in the transaction of
 * AddUnlessKept.
 */
#include "ItemCounts.h"
#include "RawSql.h"
#include "ServerLink.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

// The first row of a combination inserts its key with N = 1; a later one conflicts with the
// primary key and raises N instead. The values go in by position, so N must stay the column after
// the key.
QString Increment(const TableLayout& layout, const QString& row) {
  const CountsKey key(layout, CountsDialect::Folder);
  return QStringLiteral("INSERT INTO %1 VALUES (%2, 1) ON CONFLICT (%3) DO UPDATE SET N = N + 1;")
      .arg(QuotedName(CountsTableName(layout)), key.Of(row).join(", "), key.Columns().join(", "));
}

// A combination whose last row goes keeps its counts row with N = 0, so a reader meets zeros as
// well as missing combinations.
QString Decrement(const TableLayout& layout, const QString& row) {
  const CountsKey counts(layout, CountsDialect::Folder);
  const QStringList key = counts.Of(row);
  QStringList tests;
  for (int i = 0; i < key.size(); ++i)
    tests << counts.Columns()[i] + " = " + key[i];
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

QString CountsTriggerName(const TableLayout& layout, const char* event) {
  return TriggerName(CountsTableName(layout), event);
}

CountsKey::CountsKey(const TableLayout& layout, CountsDialect dialect) : dialect_(dialect) {
  const auto add = [&](const QString& name, bool blank) {
    const auto field = std::find_if(layout.fields.begin(), layout.fields.end(),
                                    [&](const StoreField& f) { return f.name == name; });
    const QString quoted = dialect == CountsDialect::Server ? ServerQuoted(name) : QuotedName(name);
    // A counted name that is not among the layout's fields is taken as text.
    parts_.push_back({quoted, blank, field == layout.fields.end() || field->type == StoreType::Text});
    columns_ << quoted;
  };
  for (const QString& name : layout.countedValues)
    add(name, false);
  for (const QString& name : layout.countedBlanks)
    add(name, true);
}

QStringList CountsKey::Declarations() const {
  QStringList declarations;
  for (const Part& part : parts_)
    declarations << part.field + (part.blank ? " INTEGER NOT NULL" : " TEXT NOT NULL");
  return declarations;
}

QStringList CountsKey::Of(const QString& row) const {
  const bool server = dialect_ == CountsDialect::Server;
  QStringList key;
  for (const Part& part : parts_) {
    const QString value = row + '.' + part.field;
    // Null and empty text must share one key, and the key columns refuse null. On the server
    // coalesce needs arguments of one type, hence the cast. A null field still gives 0 in the
    // blank test, since false AND null is false.
    if (!part.blank)
      key << QStringLiteral("coalesce(%1%2, '')").arg(value, server && !part.text ? "::text" : "");
    else if (server)
      key << (part.text ? QStringLiteral("(%1 IS NOT NULL AND %1 <> '')::integer")
                        : QStringLiteral("(%1 IS NOT NULL)::integer"))
                 .arg(value);
    else
      key << QStringLiteral("(%1 IS NOT NULL AND %1 <> '')").arg(value);
  }
  return key;
}

QString CreateCountsSql(const TableLayout& layout) {
  const CountsKey key(layout, CountsDialect::Folder);
  const QString table = QuotedName(layout.name);
  QString sql =
      QStringLiteral("CREATE TABLE %1 (%2, N INTEGER NOT NULL, PRIMARY KEY (%3)) WITHOUT ROWID;")
          .arg(QuotedName(CountsTableName(layout)), key.Declarations().join(", "), key.Columns().join(", "));
  sql += QStringLiteral(" CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END;")
             .arg(QuotedName(CountsTriggerName(layout, "INSERT")), table, Increment(layout, "NEW"));
  sql += QStringLiteral(" CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END;")
             .arg(QuotedName(CountsTriggerName(layout, "DELETE")), table, Decrement(layout, "OLD"));
  // An update moves the row between combinations: when PRIMALAC is filled in, the key with 0 for
  // it loses one and the key with 1 gains one. If the key stays the same, the two steps cancel
  // out. Other columns do not fire the trigger.
  sql += QStringLiteral(" CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END;")
             .arg(QuotedName(CountsTriggerName(layout, "UPDATE")), key.Columns().join(", "), table,
                  Decrement(layout, "OLD"), Increment(layout, "NEW"));
  return sql;
}

bool KeepsCounts(sqlite3* db, const TableLayout& layout) {
  if (CountedNames(layout).empty()) return false;
  return HasSchemaEntry(db, "table", CountsTableName(layout)) && HasTriggers(db, CountsTableName(layout));
}

bool CanKeepCounts(sqlite3* db, const TableLayout& layout) {
  const std::vector<QString> fields = CountedNames(layout);
  // The test for empty is needed because all_of holds for an empty list.
  return !fields.empty() && std::all_of(fields.begin(), fields.end(), [&](const QString& field) {
    return HasColumn(db, layout.name, field);
  });
}

QString AddMissingCounts(sqlite3* db, const TableLayout& layout) {
  if (!CanKeepCounts(db, layout)) return {};
  return AddUnlessKept(
      db, [&] { return KeepsCounts(db, layout); },
      [&] {
        // Counts left without one of their triggers may have missed writes, so whatever exists is
        // dropped and counted afresh.
        const std::vector<QString> fields = CountedNames(layout);
        QString sql;
        for (const char* event : kFileTriggerEvents)
          sql +=
              QStringLiteral("DROP TRIGGER IF EXISTS %1; ").arg(QuotedName(CountsTriggerName(layout, event)));
        sql += QStringLiteral("DROP TABLE IF EXISTS %1; ").arg(QuotedName(CountsTableName(layout)));
        sql += CreateCountsSql(layout);
        QStringList positions;
        for (size_t i = 1; i <= fields.size(); ++i)
          positions << QString::number(i);
        // Grouping by position uses the key expressions, not the raw fields; otherwise null and
        // empty text would form two groups with the same primary key.
        sql += QStringLiteral(" INSERT INTO %1 SELECT %2, count(*) FROM %3 GROUP BY %4;")
                   .arg(QuotedName(CountsTableName(layout)),
                        CountsKey(layout, CountsDialect::Folder).Of(QuotedName(layout.name)).join(", "),
                        QuotedName(layout.name), positions.join(", "));
        return sql;
      });
}
