#include "TDBEdit.h"

#include "ReadOnlyEditAccessible.h"
#include "TApplication.h"
#include "TDBCharCase_p.h"
#include "TForm.h"
#include "platform/db/TField.h"

#include <QFocusEvent>
#include <QPointer>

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
  // Setting equal text again would move the cursor to the end while the clerk is typing.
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
    // A null key makes ContinueKeyPress drop the event, so the refused character never enters the
    // edit.
    key = QChar();
  }
  ContinueKeyPress(event, key, [this](QKeyEvent* e) { QLineEdit::keyPressEvent(e); });
}

// The handler runs, and the text is selected, once the focus has arrived: the toolkit tells a
// screen reader of the focus only after the focus-in, and a value written and selected before
// would be read without the field's name. A posted message still runs before the next key.
void TDBEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (!IsEntering(event)) return;
  const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  Application->Post([edit = QPointer<TDBEdit>(this), tabbed] {
    if (!edit || !edit->hasFocus()) return;
    Application->Invoke(edit->OnEnter);
    if (tabbed) edit->selectAll();
  });
}

// Leaving for another control, the selection goes once the focus has arrived there: told while
// the screen reader is still on the field, its going would be said before where the focus went.
void TDBEdit::focusOutEvent(QFocusEvent* event) {
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
    QLineEdit::focusOutEvent(event);
    return;
  }
  // The reason for which the edit keeps its selection; everything else it does on leaving is the same.
  QFocusEvent keeping(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  QLineEdit::focusOutEvent(&keeping);
  Application->Post([edit = QPointer<TDBEdit>(this)] {
    if (edit && !edit->hasFocus()) edit->deselect();
  });
}
