// The dataset's opening and closing, its fields, and telling data sources of changes.

#include "DataSet_p.h"
#include "platform/db/EDatabaseError.h"

#include <algorithm>

// Goes through a copy, as a listener may attach or detach data sources while being told, which
// would upset a loop over sources_ itself.
void TDataSet::Notify(TDataEvent event) const {
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    source->Notify(event);
}

// Call it after the change, with the state from before; equal states send nothing.
void TDataSet::StateChanged(TDataSetState before) const {
  if (State() != before) Notify(TDataEvent::StateChange);
}

void TDataSet::CheckActive() const {
  if (!Active())
    throw EDatabaseError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(Name()));
}

// Looks at the source of the latest opening, so callers run CheckActive first.
void TDataSet::CheckModifiable() const {
  if (!rows_->source.canModify) throw EDatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

bool TDataSet::Active() const {
  return cursor_->open;
}

TDataSetState TDataSet::State() const {
  return cursor_->open ? cursor_->edit.State() : TDataSetState::dsInactive;
}

bool TDataSet::CanModify() const {
  return Active() && rows_->source.canModify;
}

void TDataSet::SetFieldDefs(std::vector<TFieldDef> defs) {
  declaredFields_ = std::move(defs);
  // Fields can thus be looked up before the first opening. On an open dataset the new declarations
  // wait for the next Open.
  if (!Active()) UseDeclaredFields();
}

void TDataSet::UseDeclaredFields() {
  rows_->defs = declaredFields_;
  // The zeros only fill the places; BuildFields puts in the real column positions.
  rows_->columns.assign(declaredFields_.size(), 0);
  MakeFields();
}

// Rebuilds the list of fields in use but takes existing TField objects where position, name, type
// and width all agree. Objects no longer in use stay in allFields_, so a TField pointer held by a
// caller remains valid across closing and opening.
void TDataSet::MakeFields() {
  fields_.clear();
  const std::vector<TFieldDef>& defs = rows_->defs;
  for (int i = 0; i < int(defs.size()); ++i) {
    const TFieldDef& def = defs[i];
    auto it = std::find_if(allFields_.begin(), allFields_.end(), [&](const auto& field) {
      return field->Index() == i && field->FieldName() == def.Name && field->DataType() == def.DataType &&
             field->Size() == def.Size;
    });
    if (it == allFields_.end()) {
      allFields_.push_back(std::make_unique<TField>(this, static_cast<TFieldValues*>(this), def, i));
      // push_back may move the vector's storage, so the iterator is taken again.
      it = allFields_.end() - 1;
    }
    fields_.push_back(it->get());
  }
}

// Matches the declared fields with the table's visible columns, or takes all visible columns if
// none are declared. For columns H (hidden), A, B the places are {1, 2}; declaring B, A gives
// positions {2, 1}.
void TDataSet::BuildFields(const std::vector<StoreColumn>& columns, const QString& storeName) {
  std::vector<TFieldDef> available;
  std::vector<int> places;
  for (int i = 0; i < int(columns.size()); ++i)
    if (!columns[i].hidden) {
      available.push_back(ColumnDef(columns[i]));
      places.push_back(i);
    }
  std::vector<TFieldDef> defs;
  std::vector<int> positions;
  if (declaredFields_.empty()) {
    defs = available;
    positions = places;
  } else {
    for (const TFieldDef& declared : declaredFields_) {
      auto it = std::find_if(available.begin(), available.end(), [&](const TFieldDef& def) {
        return def.Name.compare(declared.Name, Qt::CaseInsensitive) == 0;
      });
      if (it == available.end()) FieldNotFound(Name(), declared.Name);
      // Names may differ in case, but type and width must agree exactly.
      if (it->DataType != declared.DataType || it->Size != declared.Size)
        throw EDatabaseError(QStringLiteral("%1: Field '%2' is %3 in %4, expected %5")
                                 .arg(Name(), declared.Name, TypeText(*it), storeName, TypeText(declared)));
      defs.push_back(declared);
      positions.push_back(places[it - available.begin()]);
    }
  }
  // Set only after every declared field has passed, so a mismatch leaves the former definitions in
  // place.
  rows_->defs = defs;
  rows_->columns = positions;
  MakeFields();
}

void TDataSet::StartSnapshot() {
  Rows& rows = *rows_;
  // Noted before reading starts, so that a deletion during the reading makes the snapshot stale
  // instead of going unnoticed.
  rows.deletionsSeen = rows.store->Deletions();
  rows.snapshot.Use(rows.rows.get(), int(rows.defs.size()));
  // A COUNT has no table rows to read: its result is one made-up row with rowid 0 and a single
  // value.
  if (rows.source.statement.kind == StatementKind::SelectCount)
    rows.snapshot.StartWith({0, {QVariant(rows.rows->CountResult())}});
  else
    rows.snapshot.Start();
}

// Checks the statement against the table, builds the fields, then starts reading. The store is
// held in a local variable until the checks are over, so a refusal leaves the dataset closed.
void TDataSet::Open() {
  if (Active()) return;
  Source source = Describe();
  const Statement& statement = source.statement;
  std::shared_ptr<Store> store = Store::Acquire(statement.fileName);
  const std::vector<StoreColumn>& columns = store->Columns(statement.tableName);
  CheckConditionFields(Name(), statement.where, columns);
  std::vector<QVariant> bound = ResolveBindings(statement.where, source.params, source.blankParams, columns);
  if (statement.kind == StatementKind::SelectCount) {
    if (!FindColumn(columns, statement.countField)) FieldNotFound(Name(), statement.countField);
    // The count appears as one INTEGER field under its alias, and declared fields are checked
    // against that instead of the table's columns.
    BuildFields({{statement.countAlias, QStringLiteral("INTEGER"), false}}, statement.fileName);
  } else {
    BuildFields(columns, statement.fileName);
  }
  store->Accept();
  RowQuery query;
  query.statement = statement;
  query.blankParams = source.blankParams;
  query.params = source.params;
  query.bound = std::move(bound);
  // BuildFields must have run by now, as it fills both defs and columns.
  query.defs = rows_->defs;
  query.columns = rows_->columns;
  rows_->rows = store->OpenRows(query);
  rows_->store = std::move(store);
  // statement refers into source and must not be used after this move. StartSnapshot reads
  // rows_->source, so the move has to come before it.
  rows_->source = std::move(source);
  try {
    StartSnapshot();
  } catch (...) {
    // The open flag is not yet set here, so after letting go of reader and store the dataset is
    // simply still closed.
    rows_->rows.reset();
    rows_->store.reset();
    rows_->snapshot.Clear();
    throw;
  }
  Cursor& cursor = *cursor_;
  cursor.current = rows_->snapshot.First();
  cursor.bof = true;
  cursor.eof = cursor.current.seg == RowPos::None;
  cursor.edit.Clear();
  // Set before the notifications, so that listeners find an active dataset with its first row
  // current.
  cursor.open = true;
  StateChanged(TDataSetState::dsInactive);
  Notify(TDataEvent::DataSetChange);
}

// Drops a pending row without writing it; callers who want it stored must Post first. The fields
// stay available, but read as blank.
void TDataSet::Close() {
  if (!Active()) return;
  const TDataSetState before = State();
  Cursor& cursor = *cursor_;
  cursor.edit.Clear();
  rows_->snapshot.Clear();
  // The snapshot holds a plain pointer to the row reader, so it must let go before the reader is
  // destroyed.
  rows_->snapshot.Use(nullptr, 0);
  rows_->rows.reset();
  // A store kept between openings (a server's connection and what it read of the table) lets
  // a command that closes and opens its statements again skip connecting and the catalogue.
  if (!rows_->store->KeptWhenClosed()) rows_->store.reset();
  cursor.current = cursor.edit.Before() = RowPos{};
  cursor.bof = cursor.eof = true;
  cursor.open = false;
  StateChanged(before);
  Notify(TDataEvent::DataSetChange);
}

TField* TDataSet::FindField(const QString& fieldName) {
  // A name is mostly asked as it is stored, once for each row a list prints: that is compared
  // first, as it is cheaper. No two fields of a table differ in case only.
  for (TField* field : fields_)
    if (field->FieldName() == fieldName) return field;
  for (TField* field : fields_)
    if (field->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return field;
  return nullptr;
}

// For callers that need the field to exist; FindField returns null instead of throwing. The field
// belongs to the dataset.
TField* TDataSet::FieldByName(const QString& fieldName) {
  TField* field = FindField(fieldName);
  if (!field) FieldNotFound(name_, fieldName);
  return field;
}

int TDataSet::FieldCount() const {
  return int(fields_.size());
}

TField* TDataSet::Fields(int index) {
  if (index < 0 || index >= int(fields_.size()))
    throw EDatabaseError(QStringLiteral("%1: Field index out of range").arg(Name()));
  return fields_[index];
}
