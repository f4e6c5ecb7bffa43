/*
 * Describes the two stored tables as constant data and derives names, column types and SQL text
 * from it. Each layout is built on the first call and then shared by reference, so pointers from
 * LayoutNamed stay valid while the program runs. The order of the fields carries through
 * QuotedFieldNames into InsertRowSql, where it decides which value each mark takes.
 */
#include "Layout.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

const TableLayout& PismaLayout() {
  // The values are matched to TableLayout's members by position: after the fields come the
  // indexed, countedValues and countedBlanks lists, then fieldsRequired and keepsEvents. A member
  // added to the struct anywhere but at its end shifts them.
  static const TableLayout layout{"PISMA",
                                  "PISMA.DB",
                                  {
                                      {"BROJPOSILJKE", StoreType::Text, 50},
                                      {"VRSTA", StoreType::Text, 50},
                                      {"VRSTAR", StoreType::Text, 30},
                                      {"DATUM", StoreType::Date, 0},
                                      {"PRPOSTA", StoreType::Number, 0},
                                      {"PRIMALAC", StoreType::Text, 30},
                                      {"VREDNOST", StoreType::Number, 0},
                                      {"OTKUPNINA", StoreType::Number, 0},
                                      {"ZADUZENJE", StoreType::Number, 0},
                                      {"VAN VRECE", StoreType::Text, 30},
                                      {"REDNIBROJ", StoreType::Text, 30},
                                  },
                                  {"VRSTA", "BROJPOSILJKE", "PRIMALAC"},
                                  {"VRSTA", "VAN VRECE"},
                                  {"BROJPOSILJKE", "PRIMALAC", "PRPOSTA"},
                                  false,
                                  true};
  return layout;
}

const TableLayout& VreceLayout() {
  // The three empty lists mean no indexes and no counts; keepsEvents is left at its default,
  // false.
  static const TableLayout layout{"VRECE",
                                  "VRECE.DB",
                                  {
                                      {"VVRECE", StoreType::Integer, 0},
                                      {"ZVRECE", StoreType::Integer, 0},
                                      {"MALOZVRECE", StoreType::Integer, 0},
                                      {"PE PAKETI", StoreType::Integer, 0},
                                      {"PE VRECE", StoreType::Integer, 0},
                                  },
                                  {},
                                  {},
                                  {},
                                  true};
  return layout;
}

int LayoutVersion(const TableLayout& layout) {
  // Starts at 1, the lowest version, and rises with the newest field: fields since 1, 1 and 3 give
  // 3.
  int version = 1;
  for (const StoreField& field : layout.fields)
    version = std::max(version, field.since);
  return version;
}

const TableLayout* LayoutNamed(const QString& tableName) {
  // The whole name must match, so "pisma" finds the items but "PISMA COUNTS" gives null.
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()})
    if (layout->name.compare(tableName, Qt::CaseInsensitive) == 0) return layout;
  return nullptr;
}

QString DeclaredType(const StoreField& field) {
  switch (field.type) {
  case StoreType::Text:
    return QStringLiteral("VARCHAR(%1)").arg(field.width);
  case StoreType::Date:
    return QStringLiteral("DATE");
  case StoreType::Number:
    return QStringLiteral("DOUBLE");
  case StoreType::Integer:
    return QStringLiteral("INTEGER");
  }
  // Reached only by a value outside the enum; a new type needs its own case above.
  return {};
}

QString TriggerName(const QString& owner, const char* event) {
  return owner + ' ' + QLatin1String(event);
}

QString QuotedName(const QString& name) {
  // A name that starts with a digit is quoted too.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (plain.match(name).hasMatch()) return name;
  QString quoted = name;
  // A quote inside the name is doubled, or it would end the name early: A"B becomes "A""B".
  quoted.replace('"', QStringLiteral("\"\""));
  return '"' + quoted + '"';
}

QString QuotedFieldNames(const TableLayout& layout) {
  QStringList names;
  for (const StoreField& field : layout.fields)
    names << QuotedName(field.name);
  return names.join(", ");
}

QString InsertRowSql(const TableLayout& layout) {
  // One mark per field, so parameter 1 is the layout's first field; VRECE gets five.
  const QStringList marks(int(layout.fields.size()), QStringLiteral("?"));
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(QuotedName(layout.name), QuotedFieldNames(layout), marks.join(", "));
}
