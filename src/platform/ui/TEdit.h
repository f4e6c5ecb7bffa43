#pragma once

#include "KeyPress.h"

#include <QLineEdit>
#include <functional>

class TForm;

class TEdit : public QLineEdit {
public:
  explicit TEdit(TForm* owner);

  QString Text() const { return text(); }
  void SetText(const QString& value) { setText(value); }

  std::function<void()> OnChange;
  std::function<void()> OnEnter;
  // The focus leaves the edit for another control of its window.
  std::function<void()> OnExit;
  TKeyPressEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
