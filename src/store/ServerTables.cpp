#include "ServerTables.h"

#include "Evolution.h"
#include "ItemCounts.h"
#include "ItemEvents.h"
#include "ServerArchive.h"
#include "ServerEvents.h"
#include "ServerLink.h"
#include "ServerSetup.h"

#include <QStringList>
#include <algorithm>

namespace {

// A table's comment "postdesk layout 2" records the version of its layout.
const char kVersionComment[] = "postdesk layout";

// The counts table, its function and triggers, on an empty table in `schema` (quoted). The
// triggers are per statement and see the rows a statement inserted, deleted or changed as
// transition tables, so a statement changes each counts row it affects once, however many rows
// it wrote (a copy of a million items, or an end of day, costs one update per combination), and
// in key order, so writers of one statement a transaction (as the desk writes) never deadlock
// over the counts; transactions of several statements may, as over any rows, and the server
// then fails one of them (40P01). An UPDATE that changes no counted field nets out to nothing
// and writes nothing. The function names its tables with the schema, so a writer with another
// search path keeps the same counts.
QString CreateCountsSql(const TableLayout& layout, const QString& schema) {
  const QString counts = schema + '.' + ServerQuoted(CountsTableName(layout));
  const QString table = ServerQuoted(layout.name);
  const QString function = schema + '.' + ServerQuoted(CountsTableName(layout));
  const CountsKey key(layout, CountsDialect::Server);
  const QStringList& fields = key.Columns();
  QStringList positions;
  for (int i = 1; i <= fields.size(); ++i)
    positions << QString::number(i);
  const QString added = QStringLiteral("SELECT %1, 1 FROM new_rows r").arg(key.Of("r").join(", "));
  const QString removed = QStringLiteral("SELECT %1, -1 FROM old_rows r").arg(key.Of("r").join(", "));
  // Adds the changes `rows` give, summed per combination, to the counts.
  const auto apply = [&](const QString& rows) {
    return QStringLiteral("INSERT INTO %1 AS c SELECT %2, sum(d) FROM (%3) AS changes (%2, d) GROUP BY %4 "
                          "HAVING sum(d) <> 0 ORDER BY %4 ON CONFLICT (%2) DO UPDATE SET \"N\" = c.\"N\" + "
                          "excluded.\"N\";")
        .arg(counts, fields.join(", "), rows, positions.join(", "));
  };
  QString sql = QStringLiteral("CREATE TABLE %1 (%2, \"N\" BIGINT NOT NULL, PRIMARY KEY (%3));\n")
                    .arg(counts, key.Declarations().join(", "), fields.join(", "));
  sql += QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$\n"
                        "BEGIN\n"
                        "  IF TG_OP = 'TRUNCATE' THEN\n"
                        "    DELETE FROM %2;\n"
                        "  ELSIF TG_OP = 'INSERT' THEN\n"
                        "    %3\n"
                        "  ELSIF TG_OP = 'DELETE' THEN\n"
                        "    %4\n"
                        "  ELSE\n"
                        "    %5\n"
                        "  END IF;\n"
                        "  RETURN NULL;\n"
                        "END\n"
                        "$body$;\n")
             .arg(function, counts, apply(added), apply(removed), apply(added + " UNION ALL " + removed));
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 REFERENCING NEW TABLE AS new_rows "
                        "FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(CountsTriggerName(layout, "INSERT")), table, function);
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 REFERENCING OLD TABLE AS old_rows "
                        "FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(CountsTriggerName(layout, "DELETE")), table, function);
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 REFERENCING OLD TABLE AS old_rows NEW TABLE AS "
                        "new_rows FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(CountsTriggerName(layout, "UPDATE")), table, function);
  sql += QStringLiteral("CREATE TRIGGER %1 AFTER TRUNCATE ON %2 FOR EACH STATEMENT EXECUTE FUNCTION %3();\n")
             .arg(ServerQuoted(CountsTriggerName(layout, "TRUNCATE")), table, function);
  return sql;
}

QString CreateTableSql(const TableLayout& layout, const QString& schema) {
  QStringList columns{QStringLiteral("rowid bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY")};
  for (const StoreField& field : layout.fields)
    columns << ServerQuoted(field.name) + ' ' + ServerDeclaredType(field);
  QString sql =
      QStringLiteral("CREATE TABLE %1.%2 (%3);\n").arg(schema, ServerQuoted(layout.name), columns.join(", "));
  for (const QString& field : layout.indexed)
    sql += QStringLiteral("CREATE INDEX %1 ON %2.%3 (%4);\n")
               .arg(ServerQuoted(layout.name + ' ' + field), schema, ServerQuoted(layout.name),
                    ServerQuoted(field));
  if (!CountedNames(layout).empty()) sql += CreateCountsSql(layout, schema);
  if (layout.keepsEvents) sql += CreateServerEventsSql(schema);
  return sql + ServerVersionCommentSql(schema + '.' + ServerQuoted(layout.name), LayoutVersion(layout));
}

// The schema new tables go to; empty when no schema of the search path exists.
QString CurrentSchema(ServerLink& link, QString* error) {
  // `error` is written only on a failure, so callers pass it in empty and test it rather than the
  // returned name.
  const ServerResult result = link.Run(QStringLiteral("SELECT current_schema()"));
  if (!result.Ok()) {
    *error = result.Error();
    return {};
  }
  // current_schema() is NULL, not an error, when the search path names no existing schema.
  if (result.IsNull(0, 0)) *error = QStringLiteral("no schema of the connection's search path exists");
  return result.Text(0, 0);
}

// The schema of the table the search path shows under that name; empty when there is none.
QString SchemaOf(ServerLink& link, const QString& table) {
  // to_regclass gives NULL for an unknown name where a cast to regclass would raise an error and
  // abort the surrounding transaction. It reads its argument as an SQL identifier, so without the
  // quotes PISMA would be folded to pisma.
  const ServerResult result = link.Run(
      QStringLiteral("SELECT n.nspname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                     "WHERE c.oid = to_regclass($1)"),
      {ServerQuoted(table)});
  // A failed query gives the same empty answer as a missing table.
  return result.Ok() && result.Rows() == 1 ? result.Text(0, 0) : QString();
}

// A query that fails counts as holding rows, so the caller never suggests dropping a table whose
// contents it could not see.
bool HoldsRows(ServerLink& link, const QString& table) {
  const ServerResult result =
      link.Run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1)").arg(ServerQuoted(table)));
  return !result.Ok() || result.Text(0, 0) == QLatin1String("t");
}

QStringList ColumnNames(ServerLink& link, const QString& table, QString* error) {
  const ServerResult columns =
      link.Run(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) "
                              "AND attnum > 0 AND NOT attisdropped"),
               {ServerQuoted(table)});
  if (!columns.Ok()) *error = columns.Error();
  QStringList names;
  for (int row = 0; columns.Ok() && row < columns.Rows(); ++row)
    names << columns.Text(row, 0);
  return names;
}

// The version a table records in its comment; 0 when it records none.
int RecordedVersion(ServerLink& link, const QString& table) {
  const ServerResult result =
      link.Run(QStringLiteral("SELECT obj_description(to_regclass($1), 'pg_class')"), {ServerQuoted(table)});
  if (!result.Ok() || result.Rows() != 1 || result.IsNull(0, 0)) return 0;
  const QString comment = result.Text(0, 0);
  const QString prefix = QLatin1String(kVersionComment) + ' ';
  bool number = false;
  const int version = comment.startsWith(prefix) ? comment.mid(prefix.size()).toInt(&number) : 0;
  // Another comment, of the office's own, records no version.
  return number ? version : 0;
}

// A server table's side of the evolution (Evolution.h), in the caller's transaction: the table
// of a layout, or its archive of the day's copies, which holds the same fields.
class ServerTable : public EvolvingTable {
public:
  ServerTable(ServerLink& link, QString table) : link_(link), table_(std::move(table)) {}
  int RecordedVersion() override { return ::RecordedVersion(link_, table_); }
  bool HasField(const QString& name) override {
    QString error;
    return ColumnNames(link_, table_, &error).contains(name);
  }
  QString AddField(const StoreField& field) override {
    return Script(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(ServerQuoted(table_), ServerQuoted(field.name), ServerDeclaredType(field)));
  }
  QString RecordVersion(int version) override {
    return Script(ServerVersionCommentSql(ServerQuoted(table_), version));
  }

private:
  QString Script(const QString& sql) {
    const ServerResult result = link_.RunScript(sql);
    return result.Ok() ? QString() : result.Error();
  }

  ServerLink& link_;
  QString table_;
};

} // namespace

QString ServerVersionCommentSql(const QString& table, int version) {
  return QStringLiteral("COMMENT ON TABLE %1 IS '%2 %3';\n").arg(table, kVersionComment).arg(version);
}

int ServerLayoutVersion(ServerLink& link, const TableLayout& layout) {
  return RecordedVersion(link, layout.name);
}

QString EvolveServerTable(ServerLink& link, const TableLayout& layout) {
  ServerTable table(link, layout.name);
  if (const QString error = EvolveTable(table, layout); !error.isEmpty()) return error;
  // The day's copies are written with the table's fields.
  const QString archive = ServerArchiveName(layout);
  if (!ServerHasTable(link, archive)) return {};
  ServerTable copies(link, archive);
  return EvolveTable(copies, layout);
}

QString ServerDeclaredType(const StoreField& field) {
  return field.type == StoreType::Number ? QStringLiteral("DOUBLE PRECISION") : DeclaredType(field);
}

bool ServerHasTable(ServerLink& link, const QString& table) {
  return !SchemaOf(link, table).isEmpty();
}

QString CreateServerTablesInTransaction(ServerLink& link) {
  QString error;
  const QString schema = CurrentSchema(link, &error);
  if (!error.isEmpty()) return error;
  const TableLayout* layouts[] = {&PismaLayout(), &VreceLayout()};
  std::vector<const TableLayout*> present, missing;
  for (const TableLayout* layout : layouts)
    (ServerHasTable(link, layout->name) ? present : missing).push_back(layout);
  const auto where = [&](const TableLayout* layout) {
    return QStringLiteral("\"%1\" in schema \"%2\"").arg(layout->name, SchemaOf(link, layout->name));
  };
  // A store of an earlier version gets the fields added since.
  bool evolved = false;
  for (const TableLayout* layout : layouts) {
    if (!missing.empty() || !NeedsEvolving(ServerLayoutVersion(link, *layout), *layout)) continue;
    if (const QString error = EvolveServerTable(link, *layout); !error.isEmpty()) return error;
    evolved = true;
  }
  // A store of the desk made before the day's copies were kept on the server, or before its items'
  // events were, gets their tables.
  if (missing.empty()) {
    const bool archive = ServerHasArchive(link), events = ServerHasTable(link, ItemEventsName());
    if ((!archive || !events) && CheckServerTables(link).isEmpty()) {
      const QString quoted = ServerQuoted(schema);
      const ServerResult added = link.RunScript((archive ? QString() : CreateServerArchiveSql(quoted)) +
                                                (events ? QString() : CreateServerEventsSql(quoted)));
      return added.Ok() ? QString() : added.Error();
    }
  }
  if (evolved) return {};
  if (missing.empty())
    return QStringLiteral("tables \"%1\" and \"%2\" exist already in schema \"%3\"; no table was created")
        .arg(layouts[0]->name, layouts[1]->name, SchemaOf(link, layouts[0]->name));
  if (!present.empty()) {
    const QString there = where(present.front()), absent = ServerQuoted(missing.front()->name);
    if (HoldsRows(link, present.front()->name))
      return QStringLiteral("table %1 exists without %2 and holds rows; no table was created")
          .arg(there, absent);
    return QStringLiteral("table %1 exists without %2: the store was left half-made; drop %3 and run again")
        .arg(there, absent, ServerQuoted(present.front()->name));
  }
  QString sql;
  for (const TableLayout* layout : layouts)
    sql += CreateTableSql(*layout, ServerQuoted(schema));
  sql += CreateServerArchiveSql(ServerQuoted(schema));
  const ServerResult created = link.RunScript(sql);
  return created.Ok() ? QString() : created.Error();
}

QString CreateServerTables(ServerLink& link) {
  if (!link.Connected()) return link.Error();
  ServerTransaction transaction(link);
  if (!transaction.Started().Ok()) return transaction.Started().Error();
  if (const QString error = CreateSearchPathSchema(link); !error.isEmpty()) return error;
  if (const QString error = CreateServerTablesInTransaction(link); !error.isEmpty()) return error;
  const ServerResult committed = transaction.Commit();
  return committed.Ok() ? QString() : committed.Error();
}

QString CheckServerTables(ServerLink& link) {
  if (!link.Connected()) return link.Error();
  QString error;
  const QString schema = CurrentSchema(link, &error);
  if (!error.isEmpty()) return error;
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    if (!ServerHasTable(link, layout->name))
      return QStringLiteral("table \"%1\" does not exist in schema \"%2\"").arg(layout->name, schema);
    const QStringList names = ColumnNames(link, layout->name, &error);
    if (!error.isEmpty()) return error;
    const auto missingField = [&](const QString& name) {
      return QStringLiteral("table \"%1\" in schema \"%2\" has no field \"%3\"")
          .arg(layout->name, SchemaOf(link, layout->name), name);
    };
    if (!names.contains(QStringLiteral("rowid"))) return missingField(QStringLiteral("rowid"));
    const int version = MadeForVersion(ServerLayoutVersion(link, *layout));
    for (const StoreField& field : layout->fields) {
      if (names.contains(field.name)) continue;
      if (field.since > version) return missingField(field.name) + "; postdesk-init on the server adds it";
      return missingField(field.name);
    }
  }
  return {};
}

bool ServerKeepsCounts(ServerLink& link, const TableLayout& layout) {
  return !CountedNames(layout).empty() && ServerHasTable(link, CountsTableName(layout)) &&
         ServerHasTriggers(link, layout.name, CountsTableName(layout));
}

bool ServerHasTriggers(ServerLink& link, const QString& table, const QString& name) {
  QVariantList parameters{ServerQuoted(table)};
  for (const char* event : kServerTriggerEvents)
    parameters << TriggerName(name, event);
  const ServerResult triggers =
      link.Run(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgrelid = to_regclass($1) "
                              "AND tgenabled IN ('O', 'A') AND tgname IN ($2, $3, $4, $5)"),
               parameters);
  return triggers.Ok() && triggers.Text(0, 0) == QLatin1String("4");
}
