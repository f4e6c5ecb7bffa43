/*
 * Forwards a field's reads and writes by index to the dataset's TFieldValues, so the field itself
 * holds no row data.
 */
#include "TField.h"

TField::TField(TDataSet* dataSet, TFieldValues* values, TFieldDef def, int index)
    : dataSet_(dataSet), values_(values), def_(std::move(def)), index_(index) {}

// Empty text counts as null, the same as an invalid or null QVariant.
bool TField::IsNull() const {
  const QVariant value = Value();
  return !value.isValid() || value.isNull() ||
         (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QVariant TField::Value() const {
  return values_->FieldValue(index_);
}

QString TField::AsString() const {
  return values_->FieldText(index_);
}

void TField::SetAsString(const QString& text) {
  values_->SetFieldText(index_, text);
}
