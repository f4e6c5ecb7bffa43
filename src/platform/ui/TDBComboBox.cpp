/*
 * Binds an editable combo box to one text field. Typing and picking go through Edited to the field
 * link, and changes of the data come back through DataChanged to ShowText. Keys take the shared
 * path of DeliverKeyPress and ContinueKeyPress.
 */
#include "TDBComboBox.h"

#include "TApplication.h"
#include "TDBCharCase_p.h"
#include "TForm.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

TDBComboBox::TDBComboBox(TForm* owner)
    : QComboBox(owner->ClientArea()), link_([this](TDataEvent) { DataChanged(); }) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
    Edited(text);
    Application->Invoke(OnChange);
  });
  connect(this, &QComboBox::textActivated, this, [this](const QString& text) {
    // OnClick runs before the field is written, so it still finds the old field value; OnChange
    // runs after.
    Application->Invoke(OnClick);
    Edited(text);
    Application->Invoke(OnChange);
  });
}

void TDBComboBox::SetItems(const QStringList& items) {
  // Clearing the list also clears the text, so it is saved and shown again; the field is not
  // written.
  const QString shown = currentText();
  const QSignalBlocker quiet(this);
  clear();
  addItems(items);
  ShowText(shown);
}

void TDBComboBox::SetCharCase(TEditCharCase charCase) {
  lineEdit()->setValidator(charCase == TEditCharCase::ecUpperCase ? new UpperCaseValidator(this) : nullptr);
}

void TDBComboBox::SetText(const QString& value) {
  ShowText(value);
  link_.Assign(value);
}

void TDBComboBox::ShowText(const QString& text) {
  // The index is set first because setting it replaces the text. Text missing from the list gives
  // index -1, and setEditText then still shows it.
  setCurrentIndex(findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive));
  setEditText(text);
}

void TDBComboBox::DataChanged() {
  if (link_.Writing()) return;
  const QString shown = link_.Text();
  if (shown != currentText()) ShowText(shown);
}

void TDBComboBox::Edited(const QString& text) {
  // When the link refuses the edit, the field's value replaces what was typed.
  if (!link_.Edit(text)) DataChanged();
}

void TDBComboBox::keyPressEvent(QKeyEvent* event) {
  const QChar key = DeliverKeyPress(this, event, OnKeyPress);
  ContinueKeyPress(event, key, [this](QKeyEvent* e) { QComboBox::keyPressEvent(e); });
}

void TDBComboBox::focusInEvent(QFocusEvent* event) {
  QComboBox::focusInEvent(event);
  if (!IsEntering(event)) return;
  Application->Invoke(OnEnter);
}
