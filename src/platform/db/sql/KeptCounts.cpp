/*
 * Answers a count by summing the N column of a table's kept counts instead of going through its
 * rows. Each comparison of the condition becomes one test on a count row, and the tests are joined
 * with AND. The first comparison that the kept counts cannot answer ends the work with nullopt.
 * The SQL and its values are built in step, so they must be bound together and in order.
 */
#include "KeptCounts.h"

#include "Compiler.h"
#include "store/ItemCounts.h"

#include <QStringList>
#include <algorithm>

namespace {

bool Names(const std::vector<QString>& fields, const QString& field) {
  return std::any_of(fields.begin(), fields.end(),
                     [&](const QString& name) { return name.compare(field, Qt::CaseInsensitive) == 0; });
}

// The test of a kept count row that a blank test of a counted field becomes.
QString KeptBlankTest(const TableLayout& layout, const QString& field, CompareOp op, SqlDialect dialect) {
  const QString column = QuoteName(field);
  const bool valueField = Names(layout.countedValues, field);
  switch (op) {
  case CompareOp::Equal:
  case CompareOp::LessEqual:
    // A value field's column is tested for the empty text itself, any other counted field's for a
    // flag: 0 when blank, 1 when filled. A field in both lists is read as a value field.
    return valueField ? column + " = ''" : column + " = 0";
  case CompareOp::NotEqual:
  case CompareOp::Greater:
    return valueField ? column + " <> ''" : column + " = 1";
  case CompareOp::Less:
    return Truth(dialect, false);
  case CompareOp::GreaterEqual:
    return Truth(dialect, true);
  }
  return {};
}

// The value a comparison with a value field is made against; invalid when the count cannot be
// answered from the kept counts.
QVariant ComparedValue(const Operand& operand, const std::vector<std::pair<QString, QVariant>>& params) {
  switch (operand.kind) {
  case Operand::Kind::Text:
    return operand.text;
  case Operand::Kind::Number:
    return operand.number;
  case Operand::Kind::Param:
    break;
  }
  const QVariant* value = FindParam(params, operand.text);
  if (!value) return {};
  switch (value->typeId()) {
  case QMetaType::QString:
    // A parameter holding the empty text means a blank test, which a bound "=" would not make, so
    // it is left to the general path.
    return value->toString().isEmpty() ? QVariant() : *value;
  case QMetaType::Double:
  case QMetaType::Int:
  case QMetaType::LongLong:
    return *value;
  default:
    return {};
  }
}

} // namespace

std::optional<KeptCount> CompileKeptCount(const TableLayout& layout, const Condition& condition,
                                          const QString& countField,
                                          const std::vector<std::pair<QString, QVariant>>& params,
                                          SqlDialect dialect) {
  const auto counted = [&](const QString& field) {
    return Names(layout.countedValues, field) || Names(layout.countedBlanks, field);
  };
  KeptCount kept;
  QStringList tests;
  if (!countField.isEmpty()) {
    if (!counted(countField)) return std::nullopt;
    // Counting a field counts the rows where it is not blank.
    tests << KeptBlankTest(layout, countField, CompareOp::NotEqual, dialect);
  }
  for (const Comparison& comparison : condition) {
    if (!counted(comparison.field)) return std::nullopt;
    const Operand& operand = comparison.value;
    // This comes before the check for "=", as a blank test may use every operator and needs no
    // placeholder.
    if (operand.kind == Operand::Kind::Text && operand.text.isEmpty()) {
      tests << KeptBlankTest(layout, comparison.field, comparison.op, dialect);
      continue;
    }
    if (comparison.op != CompareOp::Equal || !Names(layout.countedValues, comparison.field))
      return std::nullopt;
    const QVariant value = ComparedValue(operand, params);
    if (!value.isValid()) return std::nullopt;
    kept.values.push_back(value);
    // The size after the push is the 1-based placeholder number: with value fields, A = 'x' AND B
    // = '' AND C = 5 binds A to ?1 and C to ?2.
    tests << QuoteName(comparison.field) + " = " + Placeholder(dialect, int(kept.values.size()));
  }
  // A sum over no rows is null, so coalesce makes it 0.
  kept.sql = QStringLiteral("SELECT coalesce(sum(\"N\"), 0) FROM %1 WHERE %2")
                 .arg(QuoteName(CountsTableName(layout)),
                      tests.isEmpty() ? Truth(dialect, true) : tests.join(" AND "));
  return kept;
}
