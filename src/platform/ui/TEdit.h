#pragma once

#include "KeyPress.h"

#include <QLineEdit>
#include <functional>

class QColor;
class TForm;
// Declared with the data-aware edit, which shares it.
enum class TEditCharCase;

class TEdit : public QLineEdit {
public:
  explicit TEdit(TForm* owner);

  QString Text() const { return text(); }
  void SetText(const QString& value) { setText(value); }
  // Upper case: letters are forced to capitals as they are typed or pasted.
  void SetCharCase(TEditCharCase charCase);
  // The background behind the text.
  void SetColor(const QColor& colour);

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
