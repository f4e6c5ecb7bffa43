#include "TField.h"

#include "DataSet_p.h"

TField::TField(TDataSet* dataSet, TFieldDef def, int index)
    : dataSet_(dataSet), def_(std::move(def)), index_(index) {}

bool TField::IsNull() const {
  const QVariant value = Value();
  return !value.isValid() || value.isNull() ||
         (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

QVariant TField::Value() const {
  return dataSet_->cursor_->FieldValue(index_);
}

QString TField::AsString() const {
  return dataSet_->cursor_->FieldText(index_);
}

void TField::SetAsString(const QString& text) {
  dataSet_->cursor_->SetFieldText(index_, text);
}
