/*
 * Compares the fields a layout expects with the columns an open file's table has, and stops at the
 * first gap.
 */
#include "RequiredFields.h"

#include "CreateTables.h"
#include "Evolution.h"
#include "RawSql.h"

QString MissingRequiredField(sqlite3* db, const TableLayout& layout) {
  if (!layout.fieldsRequired) return {};
  const int version = MadeForVersion(FileLayoutVersion(db));
  for (const StoreField& field : layout.fields)
    if (field.since <= version && !HasColumn(db, layout.name, field.name)) return field.name;
  return {};
}
