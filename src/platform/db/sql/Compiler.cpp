/*
 * Turns a parsed statement or condition into SQL text and a list of bindings that say what goes
 * into each placeholder. Compile has CompileCondition number the WHERE part from 1, then adds the
 * statement's own placeholders after it, so a binding's place in the list matches its number. A
 * comparison with a blank value takes no placeholder but becomes a test that treats NULL and empty
 * text alike. The text therefore depends on which parameters are blank, and holds only for that
 * set.
 */
#include "Compiler.h"

#include <QStringList>
#include <algorithm>

QString QuoteName(const QString& name) {
  QString quoted = name.toUpper();
  // A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "A""B".
  quoted.replace('"', QStringLiteral("\"\""));
  return '"' + quoted + '"';
}

const QVariant* FindParam(const std::vector<std::pair<QString, QVariant>>& params, const QString& name) {
  const auto it = std::find_if(params.begin(), params.end(), [&](const auto& param) {
    return param.first.compare(name, Qt::CaseInsensitive) == 0;
  });
  // The pointer leads into `params`, so it lasts only while that vector is left unchanged.
  return it == params.end() ? nullptr : &it->second;
}

QString Placeholder(SqlDialect dialect, int index) {
  return (dialect == SqlDialect::Postgres ? '$' : '?') + QString::number(index);
}

QString Truth(SqlDialect dialect, bool value) {
  if (dialect == SqlDialect::Postgres) return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString BlankTest(const QString& field, CompareOp op, SqlDialect dialect) {
  // PostgreSQL would try to read '' as a date or number when the column is one, and fail; the cast
  // compares as text.
  const QString text = dialect == SqlDialect::Postgres ? field + "::text" : field;
  // Blank ranks below every other value: nothing is less than it, everything is at least it, and
  // "<= blank" leaves just the blank rows.
  switch (op) {
  case CompareOp::Equal:
  case CompareOp::LessEqual:
    return "(" + field + " IS NULL OR " + text + " = '')";
  case CompareOp::NotEqual:
  case CompareOp::Greater:
    return "(" + field + " IS NOT NULL AND " + text + " <> '')";
  case CompareOp::Less:
    return Truth(dialect, false);
  case CompareOp::GreaterEqual:
    return Truth(dialect, true);
  }
  return {};
}

namespace {

const char* OperatorText(CompareOp op) {
  switch (op) {
  case CompareOp::Equal:
    return "=";
  case CompareOp::NotEqual:
    return "<>";
  case CompareOp::Less:
    return "<";
  case CompareOp::Greater:
    return ">";
  case CompareOp::LessEqual:
    return "<=";
  case CompareOp::GreaterEqual:
    return ">=";
  }
  return "=";
}

bool IsBlank(const Operand& value, const std::vector<QString>& blankParams) {
  if (value.kind == Operand::Kind::Text) return value.text.isEmpty();
  // A number is never blank, not even 0; a parameter is blank only when the caller lists it, in
  // any letter case.
  if (value.kind != Operand::Kind::Param) return false;
  return std::any_of(blankParams.begin(), blankParams.end(),
                     [&](const QString& name) { return name.compare(value.text, Qt::CaseInsensitive) == 0; });
}

} // namespace

CompiledCondition CompileCondition(const Condition& condition, int firstIndex,
                                   const std::vector<QString>& blankParams, SqlDialect dialect) {
  CompiledCondition compiled;
  QStringList parts;
  int index = firstIndex;
  for (const Comparison& comparison : condition) {
    const QString field = QuoteName(comparison.field);
    const Operand& value = comparison.value;
    if (IsBlank(value, blankParams)) {
      // `index` stays put here: from 1, A = '' AND B > 5 gives B the placeholder 1, not 2.
      parts << BlankTest(field, comparison.op, dialect);
      continue;
    }
    Binding binding;
    binding.field = comparison.field.toUpper();
    switch (value.kind) {
    case Operand::Kind::Text:
      binding.value = value.text;
      break;
    case Operand::Kind::Number:
      binding.value = value.number;
      break;
    case Operand::Kind::Param:
      binding.kind = Binding::Kind::Param;
      binding.param = value.text;
      break;
    }
    parts << field + ' ' + OperatorText(comparison.op) + ' ' + Placeholder(dialect, index++);
    compiled.bindings.push_back(binding);
  }
  // With no comparisons the text is still a valid condition, one that holds for every row.
  compiled.sql = parts.isEmpty() ? Truth(dialect, true) : parts.join(QStringLiteral(" AND "));
  return compiled;
}

CompiledStatement Compile(const Statement& statement, const std::vector<QString>& blankParams,
                          SqlDialect dialect) {
  const auto p = [dialect](int index) { return Placeholder(dialect, index); };
  CompiledStatement compiled;
  compiled.table = QuoteName(statement.tableName);
  compiled.where = CompileCondition(statement.where, 1, blankParams, dialect);
  compiled.bindings = compiled.where.bindings;
  // With two bound comparisons `next` is 3, so a SelectAll uses 3 and 4 for the rowid range and 5
  // for the limit.
  const int next = int(compiled.bindings.size()) + 1;
  const QString where = statement.where.empty() ? QString() : " WHERE " + compiled.where.sql;
  switch (statement.kind) {
  case StatementKind::SelectAll: {
    const QString condition = statement.where.empty() ? QString() : compiled.where.sql + " AND ";
    compiled.sql = "SELECT rowid, * FROM " + compiled.table + " WHERE " + condition + "rowid > " + p(next) +
                   " AND rowid <= " + p(next + 1) + " ORDER BY rowid LIMIT " + p(next + 2);
    Binding after, upTo, page;
    after.kind = Binding::Kind::RowidAfter;
    upTo.kind = Binding::Kind::RowidUpTo;
    page.kind = Binding::Kind::PageSize;
    // These three must be added in the order of their placeholders above.
    compiled.bindings.push_back(after);
    compiled.bindings.push_back(upTo);
    compiled.bindings.push_back(page);
    break;
  }
  case StatementKind::SelectCount: {
    // Rows whose counted field is blank are not counted.
    const QString counted = QuoteName(statement.countField);
    const QString countedText = dialect == SqlDialect::Postgres ? counted + "::text" : counted;
    const QString condition = statement.where.empty() ? QString() : compiled.where.sql + " AND ";
    compiled.sql = "SELECT count(*) AS " + QuoteName(statement.countAlias) + " FROM " + compiled.table +
                   " WHERE " + condition + counted + " IS NOT NULL AND " + countedText + " <> ''";
    break;
  }
  case StatementKind::Delete:
    compiled.sql = "DELETE FROM " + compiled.table + where;
    break;
  }
  return compiled;
}
