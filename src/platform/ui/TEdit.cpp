#include "TEdit.h"

#include "Design.h"
#include "TApplication.h"
#include "TDBCharCase_p.h"
#include "TDBEdit.h"
#include "TForm.h"

#include <QFocusEvent>

TEdit::TEdit(TForm* owner) : QLineEdit(owner->ClientArea()) {
  connect(this, &QLineEdit::textChanged, this, [this] { Application->Invoke(OnChange); });
}

void TEdit::SetCharCase(TEditCharCase charCase) {
  setValidator(charCase == TEditCharCase::ecUpperCase ? new UpperCaseValidator(this) : nullptr);
}

void TEdit::SetColor(const QColor& colour) {
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, colour);
  // A fixed background takes a fixed text colour, so that a dark theme's light text does not
  // stand on it.
  palette.setColor(QPalette::Text, TextColourOn(colour));
  setPalette(palette);
}

void TEdit::keyPressEvent(QKeyEvent* event) {
  const QChar key = DeliverKeyPress(this, event, OnKeyPress);
  ContinueKeyPress(event, key, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!IsEntering(event)) return;
  Application->Invoke(OnEnter);
}

void TEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window becoming active, or a popup opening, leaves the focus where it is.
  if (!IsEntering(event)) return;
  Application->Invoke(OnExit);
}
