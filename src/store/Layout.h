#pragma once

#include <QString>
#include <vector>

// The record layouts of the two table files, exactly as they are stored.

enum class StoreType { Text, Date, Number, Integer };

// One stored field: its name (may contain a blank), type and, for text, width in characters.
struct StoreField {
  QString name;
  StoreType type;
  int width = 0; // characters for Text, 0 otherwise
  // The version of its layout that added it. A field is added by one line at the end of its
  // layout, with the next version: existing stores gain it when they are next opened (Evolution.h).
  int since = 1;
};

struct TableLayout {
  QString name;     // table name inside the file, the file's stem ("PISMA")
  QString fileName; // "PISMA.DB"
  std::vector<StoreField> fields;
  // Fields with an index of their own: every list and count of the desk selects one kind code,
  // and the counter window finds an item by its number or its recipient.
  std::vector<QString> indexed;
  // The counts the table file keeps of its rows (see ItemCounts.h) are kept per combination of
  // the values of `countedValues` and of whether each field of `countedBlanks` is blank.
  // Both empty: the file keeps no counts.
  std::vector<QString> countedValues;
  std::vector<QString> countedBlanks;
  // True when a file whose table lacks one of `fields` is refused on opening, whatever the types
  // of those it has: no form declares these fields, so no dataset checks them. The forms that
  // open the items declare their fields, and so check them with types and widths.
  bool fieldsRequired = false;
  // True for the table whose rows are the items: its changes are journaled as item events
  // (ItemEvents.h) in the same store.
  bool keepsEvents = false;
};

// The version of a layout: the highest of its fields' `since`.
int LayoutVersion(const TableLayout& layout);

// PISMA, the items: eleven fields in the forms' order.
const TableLayout& PismaLayout();
// VRECE, the bag counts: five whole-number fields.
const TableLayout& VreceLayout();
// The layout of the table of that name ("PISMA", any case); null for another table.
const TableLayout* LayoutNamed(const QString& tableName);

// The declared column type: "VARCHAR(50)", "DATE", "DOUBLE" or "INTEGER".
QString DeclaredType(const StoreField& field);
// A name as SQLite needs it: quoted when it holds anything but letters, digits and '_'.
QString QuotedName(const QString& name);
// A trigger by which a table keeps `owner` (its counts, its events) for writes of `event`
// ("INSERT", ...): "<OWNER> <EVENT>", on either store.
QString TriggerName(const QString& owner, const char* event);
// The layout's fields in their order, as SQLite needs them: "BROJPOSILJKE, ..., \"VAN VRECE\", ...".
QString QuotedFieldNames(const TableLayout& layout);
// The SQLite statement inserting one row of every field, bound in order as ?.
QString InsertRowSql(const TableLayout& layout);
