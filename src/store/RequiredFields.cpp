/*
 * Asks the file about one field after another, in layout order, until one is missing.
 */
#include "RequiredFields.h"

#include "RawSql.h"

QString MissingRequiredField(sqlite3* db, const TableLayout& layout) {
  if (!layout.fieldsRequired) return {};
  for (const StoreField& field : layout.fields)
    if (!HasColumn(db, layout.name, field.name)) return field.name;
  return {};
}
