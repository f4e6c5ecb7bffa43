// The cursor's opening and closing, its fields, and telling data sources of changes.

#include "DataSet_p.h"
#include "EDatabaseError.h"

#include <algorithm>

void TDataSet::Cursor::Notify(TDataEvent event) const {
  // The loop runs over a copy, so a source list altered by a handler does not disturb the
  // iteration.
  const std::vector<TDataSource*> sources = owner_->sources_;
  for (TDataSource* source : sources)
    source->Notify(event);
}

void TDataSet::Cursor::StateChanged(TDataSetState before) const {
  if (State() != before) Notify(TDataEvent::StateChange);
}

void TDataSet::Cursor::CheckActive() const {
  if (!Active())
    throw EDatabaseError(
        QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(owner_->Name()));
}

void TDataSet::Cursor::CheckModifiable() const {
  if (!source_.canModify) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

// Makes the fields available before the dataset is opened. The zero columns are placeholders that
// BuildFields replaces with real positions at Open.
void TDataSet::Cursor::UseDeclaredFields() {
  defs_ = owner_->declaredFields_;
  columns_.assign(defs_.size(), 0);
  MakeFields();
}

// Reuses an earlier TField when index, name, type and size all agree, so a pointer obtained before
// a reopen still serves the same field. Otherwise a new one is added and the old one is kept.
void TDataSet::Cursor::MakeFields() {
  fields_.clear();
  for (int i = 0; i < int(defs_.size()); ++i) {
    const TFieldDef& def = defs_[i];
    auto it = std::find_if(allFields_.begin(), allFields_.end(), [&](const auto& field) {
      return field->Index() == i && field->FieldName() == def.Name && field->DataType() == def.DataType &&
             field->Size() == def.Size;
    });
    if (it == allFields_.end()) {
      allFields_.push_back(std::make_unique<TField>(owner_, this, def, i));
      // push_back may move the vector's storage, so the iterator is taken anew. The TField objects
      // themselves stay put behind their unique_ptr.
      it = allFields_.end() - 1;
    }
    fields_.push_back(it->get());
  }
}

// Matches the table's columns with the declared fields. The results are gathered in locals and
// assigned at the end, so a failed check leaves the present fields in place.
void TDataSet::Cursor::BuildFields(const std::vector<Connection::Column>& columns) {
  std::vector<TFieldDef> available;
  for (const Connection::Column& column : columns)
    available.push_back(ColumnDef(column));
  std::vector<TFieldDef> defs;
  std::vector<int> positions;
  // Without declared fields each column becomes a field, in table order.
  if (owner_->declaredFields_.empty()) {
    defs = available;
    for (int i = 0; i < int(defs.size()); ++i)
      positions.push_back(i);
  } else {
    for (const TFieldDef& declared : owner_->declaredFields_) {
      auto it = std::find_if(available.begin(), available.end(), [&](const TFieldDef& def) {
        return def.Name.compare(declared.Name, Qt::CaseInsensitive) == 0;
      });
      if (it == available.end()) FieldNotFound(owner_->Name(), declared.Name);
      // Names may differ in case, but type and width must agree exactly: a declared VARCHAR(30)
      // over a VARCHAR(40) column is refused.
      if (it->DataType != declared.DataType || it->Size != declared.Size)
        throw EDatabaseError(
            QStringLiteral("%1: Field '%2' is %3 in %4, expected %5")
                .arg(owner_->Name(), declared.Name, TypeText(*it), source_.fileName, TypeText(declared)));
      defs.push_back(declared);
      // Fields follow the order of declaration, so each keeps its column's index: a field declared
      // first but third in the table gets position 2.
      positions.push_back(int(it - available.begin()));
    }
  }
  defs_ = defs;
  columns_ = positions;
  MakeFields();
}

// Checks names, parameters and fields before the connection is stored in the cursor. open_ is set
// last, so a failure on the way leaves the dataset closed.
void TDataSet::Cursor::Open() {
  if (Active()) return;
  Source source = owner_->Describe();
  std::shared_ptr<Connection> connection = Connection::Acquire(source.fileName);
  const std::vector<Connection::Column>& columns = connection->Columns(source.tableName);
  CheckConditionFields(owner_->Name(), source.where, columns);
  // Uses the local source, so it must come before the move into source_ on the next line.
  std::vector<QVariant> bound = ResolveBindings(source.compiled.where.bindings, source.params, columns);
  source_ = std::move(source);
  if (source_.kind == StatementKind::SelectCount) {
    if (!FindColumn(columns, source_.countField)) FieldNotFound(owner_->Name(), source_.countField);
    // A COUNT has a single integer field named by its alias, whatever columns the table has.
    BuildFields({{source_.countAlias, QStringLiteral("INTEGER")}});
  } else {
    BuildFields(columns);
  }
  connection->Accept();
  connection_ = std::move(connection);
  bound_ = std::move(bound);
  try {
    StartSnapshot();
  } catch (...) {
    // StartSnapshot needs the connection in place, so it is released again when reading fails.
    connection_.reset();
    throw;
  }
  current_ = FirstPos();
  bof_ = true;
  // On a dataset with rows only Bof is true after opening; on an empty one both are.
  eof_ = current_.seg == Pos::None;
  edit_.Clear();
  // State() reports dsInactive until this is set, so it has to precede StateChanged.
  open_ = true;
  StateChanged(TDataSetState::dsInactive);
  Notify(TDataEvent::DataSetChange);
}

// Discards a pending edit without writing it; a caller that wants it kept must Post first.
void TDataSet::Cursor::Close() {
  if (!Active()) return;
  // Taken while the dataset is still open, so that StateChanged can compare it with dsInactive
  // below.
  const TDataSetState before = State();
  edit_.Clear();
  connection_.reset();
  ClearRows();
  current_ = edit_.Before() = Pos{};
  bof_ = eof_ = true;
  open_ = false;
  StateChanged(before);
  Notify(TDataEvent::DataSetChange);
}

// Ignores case and returns null for an unknown name, whereas Field throws for a bad index.
TField* TDataSet::Cursor::FindField(const QString& name) const {
  for (TField* field : fields_)
    if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0) return field;
  return nullptr;
}

TField* TDataSet::Cursor::Field(int index) const {
  if (index < 0 || index >= int(fields_.size()))
    throw EDatabaseError(QStringLiteral("%1: Field index out of range").arg(owner_->Name()));
  return fields_[index];
}
