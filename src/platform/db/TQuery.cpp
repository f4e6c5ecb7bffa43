/*
 * Supplies TDataSet with what a SELECT needs to be opened, and runs DELETE statements itself. A
 * change of the SQL lines comes back through the callback given to sql_, which closes the query
 * and rebuilds the parameters, so values have to be set after the text. Opening and ExecSQL each
 * parse the text again and hand on the parameters in two forms: name and value pairs, and the
 * names of those set to empty text.
 */
#include "TQuery.h"

#include "EDatabaseError.h"
#include "platform/db/dataset/DataSet_p.h"

TQuery::TQuery(QString name) : TDataSet(std::move(name)), sql_([this] { SqlChanged(); }) {}

// New lines close the query and take the parameters afresh from the text.
void TQuery::SqlChanged() {
  Close();
  // Destroys the old parameters, so pointers taken earlier from Params or ParamByName are dead
  // from here on.
  params_.clear();
  for (const QString& name : ParameterNames(sql_.Text()))
    params_.emplace_back(name);
}

int TQuery::ParamCount() const {
  return int(params_.size());
}

TParam* TQuery::Params(int index) {
  if (index < 0 || index >= int(params_.size()))
    throw EDatabaseError(QStringLiteral("%1: Parameter index out of range").arg(Name()));
  return &params_[index];
}

TParam* TQuery::ParamByName(const QString& name) {
  for (TParam& param : params_)
    if (param.Name().compare(name, Qt::CaseInsensitive) == 0) return &param;
  throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

namespace {

// An unset parameter travels as an invalid QVariant, which ResolveBindings refuses only if the
// condition really uses that parameter.
std::vector<std::pair<QString, QVariant>> ParamValues(const std::vector<TParam>& params) {
  std::vector<std::pair<QString, QVariant>> values;
  for (const TParam& param : params)
    values.emplace_back(param.Name(), param.DataType() == TParamType::ftUnknown ? QVariant() : param.Value());
  return values;
}

// Parameters set to the empty text: compared as the empty text is, by the blank rule.
std::vector<QString> BlankParams(const std::vector<TParam>& params) {
  std::vector<QString> names;
  for (const TParam& param : params)
    if (param.DataType() == TParamType::ftString && param.Value().toString().isEmpty())
      names.push_back(param.Name());
  return names;
}

} // namespace

TDataSet::Source TQuery::Describe() {
  const Statement statement = ParseStatement(sql_.Text());
  if (statement.kind == StatementKind::Delete)
    throw EDatabaseError(
        QStringLiteral("%1: a DELETE statement returns no rows; it is run by ExecSQL").arg(Name()));
  Source source;
  source.statement = statement;
  source.blankParams = BlankParams(params_);
  source.params = ParamValues(params_);
  // A COUNT stays read-only even with RequestLive on.
  source.canModify = statement.kind == StatementKind::SelectAll && requestLive_;
  return source;
}

void TQuery::ExecSQL() {
  if (Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
  const Statement statement = ParseStatement(sql_.Text());
  if (statement.kind != StatementKind::Delete)
    throw EDatabaseError(
        QStringLiteral("%1: ExecSQL runs a DELETE statement; a SELECT is opened with Open").arg(Name()));
  const std::shared_ptr<Store> store = Store::Acquire(statement.fileName);
  const std::vector<StoreColumn>& columns = store->Columns(statement.tableName);
  CheckConditionFields(Name(), statement.where, columns);
  const std::vector<QString> blankParams = BlankParams(params_);
  const std::vector<QVariant> values =
      ResolveBindings(statement.where, ParamValues(params_), blankParams, columns);
  // The checks above throw before this point, so an unknown field or an unset parameter deletes
  // nothing.
  store->Accept();
  store->Delete(statement, blankParams, values);
}
