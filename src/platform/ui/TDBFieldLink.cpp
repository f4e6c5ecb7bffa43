/*
 * Ties one control to one named field of a data source, in both directions. Events of the source
 * come in through a subscription and go on to the control's callback; the control's text goes out
 * through Edit or Assign. Dataset and field are looked up afresh at each call, so no pointer to
 * either is kept.
 */
#include "TDBFieldLink.h"

#include "TApplication.h"
#include "platform/db/TDataSet.h"

#include <QScopedValueRollback>

TDBFieldLink::TDBFieldLink(std::function<void(TDataEvent)> changed) : changed_(std::move(changed)) {}

TDBFieldLink::~TDBFieldLink() {
  if (source_) source_->Unsubscribe(subscription_);
}

void TDBFieldLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_) source_->Unsubscribe(subscription_);
  source_ = source;
  subscription_ = source_ ? source_->Subscribe([this](TDataEvent event) {
    // Destroyed is not passed on to the control. Clearing the pointer keeps the destructor and a
    // later SetDataSource from calling Unsubscribe on an object that is gone.
    if (event == TDataEvent::Destroyed) {
      source_ = nullptr;
      subscription_ = 0;
      return;
    }
    changed_(event);
  })
                          : 0;
  changed_(TDataEvent::DataSetChange);
}

void TDBFieldLink::SetDataField(const QString& name) {
  fieldName_ = name;
  changed_(TDataEvent::DataSetChange);
}

TDataSet* TDBFieldLink::DataSet() const {
  return source_ ? source_->DataSet() : nullptr;
}

TField* TDBFieldLink::Field() const {
  TDataSet* dataSet = DataSet();
  if (!dataSet || !dataSet->Active() || fieldName_.isEmpty()) return nullptr;
  return dataSet->FindField(fieldName_);
}

QString TDBFieldLink::Text() const {
  const TField* field = Field();
  return field ? field->AsString() : QString();
}

bool TDBFieldLink::Editing() const {
  const TDataSet* dataSet = DataSet();
  return dataSet &&
         (dataSet->State() == TDataSetState::dsEdit || dataSet->State() == TDataSetState::dsInsert);
}

bool TDBFieldLink::Edit(const QString& text) {
  TField* field = Field();
  if (!field) return false;
  const QScopedValueRollback guard(writing_, true);
  // Stays false when Edit or SetAsString throws inside Invoke, since the last statement is then
  // skipped.
  bool written = false;
  Application->Invoke([&] {
    if (!Editing()) field->DataSet()->Edit();
    field->SetAsString(text);
    written = true;
  });
  return written;
}

void TDBFieldLink::Assign(const QString& text) {
  TField* field = Field();
  if (!field || !Editing()) return;
  const QScopedValueRollback guard(writing_, true);
  field->SetAsString(text);
}
