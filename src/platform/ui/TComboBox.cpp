/*
 * Offers a free-text combo box that reports only the clerk's own changes, by listening to Qt's
 * textEdited and textActivated, which text set from code does not emit.
 */
#include "TComboBox.h"

#include "TApplication.h"
#include "TForm.h"

#include <QLineEdit>

TComboBox::TComboBox(TForm* owner) : QComboBox(owner->ClientArea()) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this] { Application->Invoke(OnChange); });
  connect(this, &QComboBox::textActivated, this, [this] { Application->Invoke(OnChange); });
}

void TComboBox::SetItems(const QStringList& items) {
  const QSignalBlocker quiet(this);
  clear();
  addItems(items);
  // Filling an empty combo box selects its first item, so the selection is removed again.
  setCurrentIndex(-1);
  setEditText(QString());
}
