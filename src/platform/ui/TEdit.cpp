#include "TEdit.h"

#include "TApplication.h"
#include "TForm.h"

#include <QFocusEvent>

TEdit::TEdit(TForm* owner) : QLineEdit(owner->ClientArea()) {
  connect(this, &QLineEdit::textChanged, this, [this] { Application->Invoke(OnChange); });
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  const QChar key = DeliverKeyPress(this, event, OnKeyPress);
  ContinueKeyPress(event, key, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
}

// Entering is the focus moving into the edit; its window becoming active again is no entering.
void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return;
  Application->Invoke(OnEnter);
}
