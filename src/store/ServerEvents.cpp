#include "ServerEvents.h"

#include "ItemEvents.h"
#include "ServerLink.h"

QString ServerEventCounterName() {
  return QStringLiteral("ITEM EVENT COUNTER");
}

QString CreateServerEventsSql(const QString& schema) {
  const QString events = schema + '.' + ServerQuoted(ItemEventsName());
  const QString counter = schema + '.' + ServerQuoted(ServerEventCounterName());
  return QStringLiteral(
             "CREATE TABLE %1 (\"SEQ\" bigint PRIMARY KEY, \"ITEM\" varchar(50), \"KIND\" varchar(50), "
             "\"EVENT\" text NOT NULL, \"CODE\" text NOT NULL, \"OFFICE\" text NOT NULL, \"STAMP\" "
             "text NOT NULL, \"COUNTER\" text NOT NULL, \"PREVIOUS ITEM\" varchar(50), "
             "\"PREVIOUS KIND\" varchar(50));\n"
             "CREATE TABLE %2 (\"LAST\" bigint NOT NULL);\n"
             "INSERT INTO %2 VALUES (0);\n")
      .arg(events, counter);
}
