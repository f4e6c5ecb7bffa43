/*
 * Carries a typed key from an edit to the form's buttons, then to the edit's handler, and finally
 * back to the edit's base class. An edit calls DeliverKeyPress first and passes its result to
 * ContinueKeyPress, which compares it with the event's own character to tell a consumed key from
 * one that never had a character.
 */
#include "KeyPress.h"

#include "TApplication.h"
#include "TBitBtn.h"
#include "TForm.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace {

QChar CharacterOf(const QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return QChar(VK_RETURN);
  if (event->key() == Qt::Key_Escape) return QChar(VK_ESCAPE);
  return event->text().isEmpty() ? QChar() : event->text().front();
}

bool Pressable(const TBitBtn* button) {
  return button && button->isVisible() && button->isEnabled();
}

} // namespace

QChar DeliverKeyPress(QWidget* control, QKeyEvent* event, const TKeyPressEvent& handler) {
  QChar key = CharacterOf(event);
  if (key.isNull()) return key;
  if (auto* form = dynamic_cast<TForm*>(control->window())) {
    TBitBtn* button = key == QChar(VK_RETURN)   ? form->DefaultButton()
                      : key == QChar(VK_ESCAPE) ? form->CancelButton()
                                                : nullptr;
    // A hidden or disabled button does not take the key, so Enter or Esc then reaches the handler.
    if (Pressable(button)) {
      button->click();
      return QChar();
    }
  }
  if (handler) Application->Invoke([&] { handler(key); });
  return key;
}

void ContinueKeyPress(QKeyEvent* event, QChar key, const std::function<void(QKeyEvent*)>& base) {
  const QChar original = CharacterOf(event);
  // An arrow key has no character on either side, so it passes this test and reaches the base
  // class; a swallowed "a" stops here.
  if (key.isNull() && !original.isNull()) return;
  if (key == original) {
    base(event);
    return;
  }
  // A handler that turned "a" into "A" gets a new event with that text, as the text of the
  // delivered event stays unchanged.
  QKeyEvent replaced(event->type(), event->key(), event->modifiers(), QString(key));
  base(&replaced);
}

bool IsEntering(const QFocusEvent* event) {
  return event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
}
