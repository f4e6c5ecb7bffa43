#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

class TForm;

// A combo box whose text can be picked from its list or typed. OnChange runs when the clerk
// types a character or picks an item, even the item already shown; text set from code runs no
// handler. Typing is never completed from the list: a first character stays one character.
class TComboBox : public QComboBox {
public:
  explicit TComboBox(TForm* owner);

  void SetItems(const QStringList& items);
  QString Text() const { return currentText(); }
  void SetText(const QString& value) { setEditText(value); }

  std::function<void()> OnChange;
};
