// How a dataset reads its table's columns and values: field definitions from declared types,
// the values bound to a condition, and the display and stored forms of a value.

#include "DataSet_p.h"
#include "platform/db/Conversions.h"
#include "platform/db/EDatabaseError.h"
#include "platform/db/sql/Compiler.h"

#include <QRegularExpression>
#include <algorithm>

// Always throws, so callers go on to use the pointer they looked up without a second check.
void FieldNotFound(const QString& dataSetName, const QString& field) {
  throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(dataSetName, field));
}

// Hidden columns are passed over, so naming one is reported as an unknown field. The result points
// into the caller's vector and lives no longer than it.
const StoreColumn* FindColumn(const std::vector<StoreColumn>& columns, const QString& name) {
  for (const StoreColumn& column : columns)
    if (!column.hidden && column.name.compare(name, Qt::CaseInsensitive) == 0) return &column;
  return nullptr;
}

// "VARCHAR(30)" gives a text field of width 30. Type names are matched in capitals, and a type not
// listed here becomes text of width 0, which Convert does not cut.
TFieldDef ColumnDef(const StoreColumn& column) {
  static const QRegularExpression chars(QStringLiteral("^(?:VAR)?CHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
  const QString type = column.declaredType.trimmed();
  if (const QRegularExpressionMatch match = chars.match(type); match.hasMatch())
    return {column.name, TFieldType::ftString, match.captured(1).toInt()};
  if (type == "DATE") return {column.name, TFieldType::ftDate, 0};
  if (type == "DOUBLE" || type == "FLOAT" || type == "REAL" || type == "NUMERIC" ||
      type == "DOUBLE PRECISION")
    return {column.name, TFieldType::ftFloat, 0};
  if (type == "INTEGER" || type == "INT") return {column.name, TFieldType::ftInteger, 0};
  return {column.name, TFieldType::ftString, 0};
}

// Used for the mismatch message in BuildFields; CHAR columns also read as VARCHAR there, since
// only the width is kept.
QString TypeText(const TFieldDef& def) {
  switch (def.DataType) {
  case TFieldType::ftString:
    return def.Size > 0 ? QStringLiteral("VARCHAR(%1)").arg(def.Size) : QStringLiteral("TEXT");
  case TFieldType::ftDate:
    return QStringLiteral("DATE");
  case TFieldType::ftFloat:
    return QStringLiteral("DOUBLE");
  case TFieldType::ftInteger:
    return QStringLiteral("INTEGER");
  }
  return {};
}

void CheckConditionFields(const QString& dataSetName, const Condition& condition,
                          const std::vector<StoreColumn>& columns) {
  for (const Comparison& comparison : condition)
    if (!FindColumn(columns, comparison.field)) FieldNotFound(dataSetName, comparison.field);
}

// Gives one value per binding, in the order CompileCondition lists them, so the order must not be
// disturbed. Dates are turned into their stored form, as they are compared with stored values.
std::vector<QVariant> ResolveBindings(const Condition& condition,
                                      const std::vector<std::pair<QString, QVariant>>& params,
                                      const std::vector<QString>& blankParams,
                                      const std::vector<StoreColumn>& columns) {
  std::vector<QVariant> values;
  for (const Binding& binding : CompileCondition(condition, 1, blankParams).bindings) {
    QVariant value = binding.value;
    if (binding.kind == Binding::Kind::Param) {
      const QVariant* given = FindParam(params, binding.param);
      // A name that is absent and a parameter that was never set are refused alike; a parameter
      // set to empty text is valid and passes.
      if (!given || !given->isValid())
        throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(binding.param));
      value = *given;
    }
    const StoreColumn* column = FindColumn(columns, binding.field);
    const bool dateField = column && ColumnDef(*column).DataType == TFieldType::ftDate;
    if (value.typeId() == QMetaType::QDate) {
      value = StoredDate(value.toDate());
    } else if (value.typeId() == QMetaType::QDateTime) {
      // A date and time at midnight is that day; a later time lies after the day's date.
      const QDateTime at = value.toDateTime();
      // 5 March 2024 at 00:00 becomes the stored form of that day, while 14:30 becomes
      // "2024-03-05T14:30:00".
      value = at.time() == QTime(0, 0) ? StoredDate(at.date()) : at.toString(Qt::ISODate);
    } else if (dateField && value.typeId() == QMetaType::QString) {
      // Text compared with a date field is read as a date if it can be; otherwise it stays the
      // text it was.
      if (const std::optional<QDate> date = TextToDate(value.toString())) value = StoredDate(*date);
    }
    values.push_back(value);
  }
  return values;
}
