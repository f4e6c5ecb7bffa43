#include "TComboBox.h"

#include "TApplication.h"
#include "TForm.h"

#include <QLineEdit>

TComboBox::TComboBox(TForm* owner) : QComboBox(owner->ClientArea()) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  connect(this, &QComboBox::currentTextChanged, this, [this] { Application->Invoke(OnChange); });
}

void TComboBox::SetItems(const QStringList& items) {
  const QSignalBlocker quiet(this);
  clear();
  addItems(items);
  setCurrentIndex(-1);
  setEditText(QString());
}
