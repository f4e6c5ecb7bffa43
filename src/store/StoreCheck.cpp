/*
 * Finds out whether a desk can work on the store the settings name, and prints one line for each
 * finding. CheckStore resolves the setting and hands over to CheckServer or CheckFolder, which
 * share nothing but the print callback. Both go from the outside in (reach the store, find its
 * tables, look at the rights) and stop at the first failing step, so a later step can rely on the
 * earlier ones. Access for reading alone is reported and still passes.
 */
#include "StoreCheck.h"

#include "Layout.h"
#include "RequiredFields.h"
#include "ServerArchive.h"
#include "ServerEvents.h"
#include "ServerLink.h"
#include "ServerSetup.h"
#include "ServerTables.h"
#include "StoreSetting.h"
#include "TableCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

using Print = std::function<void(const QString&)>;

bool CheckServer(const QString& server, const Print& print) {
  print(QStringLiteral("store: the server %1 (set by %2)")
            .arg(RedactedConnectionString(server), StoreSettingSource()));
  ServerLink link(server);
  if (!link.Connected()) {
    print(QStringLiteral("connection: cannot connect: %1").arg(link.Error()));
    return false;
  }
  // current_schema() is NULL when the search path leads to no schema the role can use; coalesce
  // turns that into an empty name for the line printed below.
  const ServerResult who =
      link.Run(QStringLiteral("SELECT current_user, current_database(), coalesce(current_schema(), '')"));
  if (!who.Ok()) {
    print(QStringLiteral("connection: %1").arg(who.Error()));
    return false;
  }
  print(QStringLiteral("connection: connected as role \"%1\" to database \"%2\", schema \"%3\"")
            .arg(who.Text(0, 0), who.Text(0, 1), who.Text(0, 2)));
  // A schema the role may not use is hidden from it, as if it did not exist: that is a right it lacks.
  const ServerResult hidden = link.Run(
      QStringLiteral("SELECT n.nspname FROM unnest(string_to_array(current_setting('search_path'), ',')) "
                     "AS p(name) JOIN pg_namespace n ON n.nspname = trim(both ' \"' from p.name) WHERE "
                     "NOT has_schema_privilege(n.oid, 'USAGE') LIMIT 1"));
  // A search path of "$user", public is split at the comma and trimmed of blanks and quotes to
  // $user and public; the join then drops names that are no schema. This has to come before
  // CheckServerTables, which would report tables in a hidden schema as missing. When the query
  // itself fails, the check goes on.
  if (hidden.Ok() && hidden.Rows() > 0) {
    print(QStringLiteral("rights: missing USAGE on schema \"%1\"; postdesk-init --grant ROLE gives it")
              .arg(hidden.Text(0, 0)));
    return false;
  }
  if (const QString error = CheckServerTables(link); !error.isEmpty()) {
    print(QStringLiteral("tables: %1").arg(error));
    return false;
  }
  if (!ServerHasArchive(link)) {
    print(
        QStringLiteral("tables: the archive of the day's copies is missing; postdesk-init on the server adds "
                       "it"));
    return false;
  }
  print(QStringLiteral("tables: \"PISMA\", \"VRECE\" and their archive are there with every field"));
  // A desk works without them, telling no collector of its items' steps.
  print(
      ServerKeepsEvents(link)
          ? QStringLiteral("events: \"ITEM EVENTS\" is written with every change of the items")
          : QStringLiteral("events: the items' events are not kept; postdesk-init on the server adds them"));
  // Filled by ServerRoleRights and printed only when its answer is neither of the two known roles.
  QStringList missing;
  const QString rights = ServerRoleRights(link, missing);
  if (rights == QLatin1String("counter")) {
    print(QStringLiteral("rights: a counter's (reads and writes the items and bag counts, closes the day)"));
  } else if (rights == QLatin1String("read-only")) {
    print(QStringLiteral("rights: read only (a supervisor's: reads everything, writes nothing)"));
  } else {
    print(
        QStringLiteral("rights: missing %1; postdesk-init --grant ROLE gives them").arg(missing.join(", ")));
    return false;
  }
  return true;
}

// The table file `fileName` of `folder`, found without regard to case as the desk finds it.
QString TableFile(const QDir& folder, const QString& fileName) {
  // With two names differing only in case, the first in the directory listing is taken. An empty
  // result means that no file matches.
  for (const QString& entry : folder.entryList(QDir::Files))
    if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
  return {};
}

// Takes each table through the same order: the file exists, is sound, has its fields. A damaged
// file is thus reported as damaged before SQLite is asked about its fields.
bool CheckFolder(const QString& folder, const Print& print) {
  print(QStringLiteral("store: the folder %1 (no server is set by POSTDESK_DATABASE or postdesk.conf)")
            .arg(QDir(folder).absolutePath()));
  bool writable = true;
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    const QString file = TableFile(QDir(folder), layout->fileName);
    if (file.isEmpty()) {
      print(QStringLiteral("tables: %1 is missing; postdesk-init FOLDER makes empty tables")
                .arg(layout->fileName));
      return false;
    }
    if (const QString damage = TableFileDamage(file); !damage.isEmpty()) {
      print(QStringLiteral("tables: %1: %2").arg(file, damage));
      return false;
    }
    sqlite3* db = nullptr;
    QString missing;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
      missing = MissingRequiredField(db, *layout);
    // SQLite usually hands out a connection even when opening fails, so the close stands outside
    // the condition; closing a null one does nothing.
    sqlite3_close_v2(db);
    if (!missing.isEmpty()) {
      print(QStringLiteral("tables: %1 has no field %2").arg(file, missing));
      return false;
    }
    // One unwritable file makes the whole store read only. The folder counts too, because SQLite
    // creates its journal files beside the database.
    writable = writable && QFileInfo(file).isWritable() && QFileInfo(folder).isWritable();
  }
  print(QStringLiteral("tables: PISMA.DB and VRECE.DB are there with every field"));
  print(writable ? QStringLiteral("rights: read and write")
                 : QStringLiteral("rights: read only (the files or the folder cannot be written)"));
  return true;
}

} // namespace

// Reads the setting afresh through StoreSetting, not the copy a running desk keeps. The problem
// must be tested before the kind, since a setting that names no server still carries the kind
// Server.
bool CheckStore(const QString& folder, const Print& print) {
  const StoreChoice store = ChosenStore(StoreSetting());
  if (!store.problem.isEmpty()) {
    print(QStringLiteral("store: %1").arg(store.problem));
    return false;
  }
  switch (store.kind) {
  case StoreKind::Folder:
    return CheckFolder(folder, print);
  case StoreKind::Server:
    return CheckServer(store.server, print);
  }
  return false;
}
