/*
 * Builds and runs the SQL that copies the rows of two tables into archive tables, drops the oldest
 * copies and puts a copy's missing rows back. The server's now() stands still within a
 * transaction, so the day's row and the copied rows, written by separate statements, get the same
 * key. ArchiveServerDay opens no transaction and depends on its caller's, while RestoreServerDay
 * opens its own. Both lock the two tables before reading them and stop at the first failure with
 * its text.
 */
#include "ServerArchive.h"

#include "ServerLink.h"
#include "ServerTables.h"

#include <QStringList>

namespace {

// One row per end of day: its moment and how many rows of each table it copied. The copied rows refer
// to it, so that removing a day removes its rows with it and the days are listed without reading them.
const QString kDays = QStringLiteral("ARCHIVE DAYS");

// The order is the layout's, so a list with a prefix and one without it line up column by column:
// with "a." the fields A and B give a."A", a."B".
QString FieldList(const TableLayout& layout, const QString& prefix = {}) {
  QStringList fields;
  for (const StoreField& field : layout.fields)
    fields << prefix + ServerQuoted(field.name);
  return fields.join(", ");
}

QString Tables() {
  return ServerQuoted(PismaLayout().name) + ", " + ServerQuoted(VreceLayout().name);
}

// This mode conflicts with the lock that inserts, updates and deletes take, and with itself, while
// plain reads go on. PostgreSQL refuses LOCK TABLE outside a transaction block, so one must be
// open.
ServerResult LockTables(ServerLink& link) {
  return link.RunScript(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(Tables()));
}

} // namespace

QString ServerArchiveDaysName() {
  return kDays;
}

QString ServerArchiveName(const TableLayout& layout) {
  return layout.name + QStringLiteral(" ARCHIVE");
}

QString CreateServerArchiveSql(const QString& schema) {
  // The days come first because both archive tables refer to them; a reference that names no
  // column means the primary key, `closed`.
  QString sql = QStringLiteral("CREATE TABLE %1.%2 (closed timestamptz PRIMARY KEY, items bigint NOT NULL, "
                               "bags bigint NOT NULL);\n")
                    .arg(schema, ServerQuoted(kDays));
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    QStringList columns{QStringLiteral("closed timestamptz NOT NULL REFERENCES %1.%2 ON DELETE CASCADE")
                            .arg(schema, ServerQuoted(kDays)),
                        QStringLiteral("rowid bigint NOT NULL")};
    for (const StoreField& field : layout->fields)
      columns << ServerQuoted(field.name) + ' ' + ServerDeclaredType(field);
    columns << QStringLiteral("PRIMARY KEY (closed, rowid)");
    const QString table = schema + '.' + ServerQuoted(ServerArchiveName(*layout));
    sql += QStringLiteral("CREATE TABLE %1 (%2);\n").arg(table, columns.join(", "));
    sql += ServerVersionCommentSql(table, LayoutVersion(*layout));
  }
  return sql;
}

bool ServerHasArchive(ServerLink& link) {
  return ServerHasTable(link, kDays);
}

QString ArchiveServerDay(ServerLink& link, int keep) {
  if (!ServerHasArchive(link))
    return QStringLiteral("the server has no archive tables for the day's copy (\"%1\"); postdesk-init "
                          "CONNECTION, run by the schema's owner, adds them")
        .arg(kDays);
  if (const ServerResult locked = LockTables(link); !locked.Ok()) return locked.Error();
  const QString items = ServerQuoted(PismaLayout().name), bags = ServerQuoted(VreceLayout().name);
  // A second call in the same transaction would meet the same now() and fail on the primary key.
  const ServerResult day = link.RunScript(QStringLiteral("INSERT INTO %1 SELECT now(), (SELECT count(*) FROM "
                                                         "%2), (SELECT count(*) FROM %3)")
                                              .arg(ServerQuoted(kDays), items, bags));
  if (!day.Ok()) return day.Error();
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    const ServerResult copied = link.RunScript(
        QStringLiteral("INSERT INTO %1 (closed, rowid, %2) SELECT now(), rowid, %2 FROM %3")
            .arg(ServerQuoted(ServerArchiveName(*layout)), FieldList(*layout), ServerQuoted(layout->name)));
    if (!copied.Ok()) return copied.Error();
  }
  // With `keep` 2 and days 1, 2 and 3, the newest two are 2 and 3, their minimum is 2, and day 1
  // goes, its copied rows following by the cascade. With no more days than `keep`, the minimum is
  // the oldest day and nothing is below it.
  const ServerResult pruned = link.Run(
      QStringLiteral("DELETE FROM %1 WHERE closed < (SELECT min(closed) FROM (SELECT closed FROM %1 ORDER BY "
                     "closed DESC LIMIT $1) AS kept)")
          .arg(ServerQuoted(kDays)),
      {keep});
  return pruned.Ok() ? QString() : pruned.Error();
}

std::vector<ServerDay> ServerDays(ServerLink& link, QString& error) {
  std::vector<ServerDay> days;
  // A server without the archive gives an empty list and leaves `error` untouched.
  if (!ServerHasArchive(link)) return days;
  const ServerResult result =
      link.Run(QStringLiteral("SELECT closed, items, bags FROM %1 ORDER BY closed").arg(ServerQuoted(kDays)));
  if (!result.Ok()) {
    error = result.Error();
    return days;
  }
  for (int row = 0; row < result.Rows(); ++row)
    days.push_back({result.Text(row, 0), result.Text(row, 1).toLongLong(), result.Text(row, 2).toLongLong()});
  return days;
}

QString RestoreServerDay(ServerLink& link, const QString& closed, ServerDay& restored) {
  // Each return before the commit leaves the rollback to this object's destructor; `restored` may
  // be partly filled by then.
  ServerTransaction transaction(link);
  if (!transaction.Started().Ok()) return transaction.Started().Error();
  if (!ServerHasArchive(link)) return QStringLiteral("the server keeps no copies of days");
  if (const ServerResult locked = LockTables(link); !locked.Ok()) return locked.Error();
  const ServerResult found = link.Run(
      QStringLiteral("SELECT closed FROM %1 WHERE closed = CAST($1 AS timestamptz)").arg(ServerQuoted(kDays)),
      {closed});
  if (!found.Ok()) return found.Error();
  if (found.Rows() == 0)
    return QStringLiteral("no day closed at %1 is kept; postdesk-copy --days lists the days kept")
        .arg(closed);
  restored.closed = found.Text(0, 0);
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    const QString table = ServerQuoted(layout->name);
    // OVERRIDING SYSTEM VALUE lets the insert supply the old number even where the server would
    // generate it. `$1` is cast to a timestamptz, so moments are compared, not their spelling.
    const ServerResult put =
        link.Run(QStringLiteral(
                     "INSERT INTO %1 (rowid, %2) OVERRIDING SYSTEM VALUE SELECT a.rowid, %3 FROM %4 a WHERE "
                     "a.closed = CAST($1 AS timestamptz) AND NOT EXISTS (SELECT 1 FROM %1 t WHERE t.rowid = "
                     "a.rowid) ORDER BY a.rowid")
                     .arg(table, FieldList(*layout), FieldList(*layout, QStringLiteral("a.")),
                          ServerQuoted(ServerArchiveName(*layout))),
                 {closed});
    if (!put.Ok()) return put.Error();
    (layout == &PismaLayout() ? restored.items : restored.bags) = put.Affected();
  }
  const ServerResult committed = transaction.Commit();
  return committed.Ok() ? QString() : committed.Error();
}
