#include "TDBEdit.h"
#include "TNotice.h"

#include "ReadOnlyEditAccessible.h"
#include "TApplication.h"
#include "TDBCharCase_p.h"
#include "TForm.h"
#include "platform/db/TField.h"

#include <QFocusEvent>

TDBEdit::TDBEdit(TForm* owner)
    : QLineEdit(owner->ClientArea()), link_([this](TDataEvent) { DataChanged(); }) {
  connect(this, &QLineEdit::textChanged, this, [this] { Application->Invoke(OnChange); });
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { Edited(text); });
}

void TDBEdit::SetCharCase(TEditCharCase charCase) {
  setValidator(charCase == TEditCharCase::ecUpperCase ? new UpperCaseValidator(this) : nullptr);
}

void TDBEdit::SetReadOnly(bool on) {
  InstallReadOnlyEditAccessible();
  setReadOnly(on);
}

void TDBEdit::SetText(const QString& value) {
  setText(value);
  link_.Assign(value);
}

void TDBEdit::DataChanged() {
  if (link_.Writing()) return;
  const QString shown = link_.Text();
  if (shown != text()) setText(shown);
}

void TDBEdit::Edited(const QString& text) {
  if (!link_.Edit(text)) DataChanged();
}

bool TDBEdit::Accepts(QChar key) const {
  const TField* field = link_.Field();
  if (!field || key < QChar(u' ')) return true;
  if (key.isDigit() || key == u'+' || key == u'-') return true;
  switch (field->DataType()) {
  case TFieldType::ftString:
  case TFieldType::ftDate:
    return true;
  case TFieldType::ftInteger:
    return false;
  case TFieldType::ftFloat:
    // Both decimal separators, whatever the locale, as the field's conversion reads them.
    return key == u'.' || key == u',' || key == u'e' || key == u'E';
  }
  return true;
}

void TDBEdit::keyPressEvent(QKeyEvent* event) {
  QChar key = DeliverKeyPress(this, event, OnKeyPress);
  if (!key.isNull() && !Accepts(key)) {
    QApplication::beep();
    key = QChar();
  }
  ContinueKeyPress(event, key, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
}

void TDBEdit::focusInEvent(QFocusEvent* event) {
  const bool entering = IsEntering(event);
  // Before the edit selects its text on Tab and before the handler runs.
  if (entering) TellFocusFirst(this);
  QLineEdit::focusInEvent(event);
  if (!entering) return;
  Application->Invoke(OnEnter);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) selectAll();
}
