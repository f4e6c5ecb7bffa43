#include "ItemEvents.h"

QString ItemEventsName() {
  return QStringLiteral("ITEM EVENTS");
}

QString ServedOfficeCode() {
  return QStringLiteral("24680");
}

QString CreateItemEventsSql() {
  // AUTOINCREMENT: a number is never handed out twice, not even after the last events were removed.
  return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (SEQ INTEGER PRIMARY KEY AUTOINCREMENT, ITEM TEXT, "
                        "KIND TEXT, EVENT TEXT NOT NULL, CODE TEXT NOT NULL, OFFICE TEXT NOT NULL, "
                        "STAMP TEXT NOT NULL, COUNTER TEXT NOT NULL, \"PREVIOUS ITEM\" TEXT, "
                        "\"PREVIOUS KIND\" TEXT);")
      .arg(QuotedName(ItemEventsName()));
}
