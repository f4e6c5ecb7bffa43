#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

class TForm;

// A combo box whose text can be picked from its list or typed. OnChange runs on both.
class TComboBox : public QComboBox {
public:
  explicit TComboBox(TForm* owner);

  void SetItems(const QStringList& items);
  QString Text() const { return currentText(); }
  void SetText(const QString& value) { setEditText(value); }

  std::function<void()> OnChange;
};
