#include "TDataSet.h"

#include "DataSet_p.h"

#include <algorithm>

TDataSet::TDataSet(QString name) : name_(std::move(name)), cursor_(std::make_unique<Cursor>(this)) {}

TDataSet::~TDataSet() {
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    source->SetDataSet(nullptr);
}

void TDataSet::SetFieldDefs(std::vector<TFieldDef> defs) {
  declaredFields_ = std::move(defs);
  if (!Active()) cursor_->UseDeclaredFields();
}

void TDataSet::Open() {
  cursor_->Open();
}
void TDataSet::Close() {
  cursor_->Close();
}
bool TDataSet::Active() const {
  return cursor_->Active();
}
TDataSetState TDataSet::State() const {
  return cursor_->State();
}
void TDataSet::Insert() {
  cursor_->Insert();
}
void TDataSet::Edit() {
  cursor_->Edit();
}
void TDataSet::Post() {
  cursor_->Post();
}
void TDataSet::Delete() {
  cursor_->Delete();
}
void TDataSet::Refresh() {
  cursor_->Refresh();
}
bool TDataSet::Stale() const {
  return cursor_->Stale();
}
void TDataSet::Resync() {
  cursor_->Resync();
}
bool TDataSet::Locate(const QString& fieldName, const QString& value) {
  return cursor_->Locate(fieldName, value);
}

TField* TDataSet::FieldByName(const QString& fieldName) {
  TField* field = cursor_->FindField(fieldName);
  if (!field) FieldNotFound(name_, fieldName);
  return field;
}

TField* TDataSet::FindField(const QString& fieldName) {
  return cursor_->FindField(fieldName);
}
int TDataSet::FieldCount() const {
  return cursor_->FieldCount();
}
TField* TDataSet::Fields(int index) {
  return cursor_->Field(index);
}
bool TDataSet::IsEmpty() const {
  return cursor_->IsEmpty();
}
bool TDataSet::Bof() const {
  return cursor_->Bof();
}
bool TDataSet::Eof() const {
  return cursor_->Eof();
}
void TDataSet::First() {
  cursor_->First();
}
void TDataSet::Next() {
  cursor_->Next();
}
void TDataSet::Prior() {
  cursor_->Prior();
}
void TDataSet::Last() {
  cursor_->Last();
}
int TDataSet::RecordCount() const {
  return cursor_->RecordCount();
}
int TDataSet::ReadRecordCount() const {
  return cursor_->ReadRecordCount();
}
bool TDataSet::AllRecordsRead() const {
  return cursor_->AllRecordsRead();
}
int TDataSet::RecNo() const {
  return cursor_->RecNo();
}
void TDataSet::SetRecNo(int recNo) {
  cursor_->SetRecNo(recNo);
}
QString TDataSet::DisplayText(int recNo, int fieldIndex) const {
  return cursor_->DisplayText(recNo, fieldIndex);
}
bool TDataSet::Modified() const {
  return cursor_->Modified();
}
bool TDataSet::CanModify() const {
  return cursor_->CanModify();
}

void TDataSet::AttachDataSource(TDataSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}

void TDataSet::DetachDataSource(TDataSource* source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}
