#pragma once

#include "KeyPress.h"
#include "TDBFieldLink.h"

#include <QLineEdit>
#include <functional>

class TForm;

enum class TEditCharCase { ecNormal, ecUpperCase };

// An edit showing one field of the current row of its data source as text.
//
// Typing (or pasting) makes the row editable, on an empty set by starting a new row, and gives
// the new text to the field; text set from code only gives it to the field, and only while a row
// is being entered or edited. Either way the field takes the text when the row is written. An
// edit on a number field refuses, with a beep, a typed character that cannot occur in a number.
class TDBEdit : public QLineEdit, public TDataAware {
public:
  explicit TDBEdit(TForm* owner);

  TDataSource* DataSource() const override { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  QString DataField() const { return link_.DataField(); }
  void SetDataField(const QString& name) { link_.SetDataField(name); }
  // Upper case: letters are forced to capitals as they are typed.
  void SetCharCase(TEditCharCase charCase);
  // Display only; a screen reader hears it as read-only text.
  void SetReadOnly(bool on);

  QString Text() const { return text(); }
  void SetText(const QString& value);

  std::function<void()> OnChange;
  // The edit receives the focus from within its window (Tab, a click, the next-control message).
  std::function<void()> OnEnter;
  TKeyPressEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void DataChanged();
  void Edited(const QString& text);
  bool Accepts(QChar key) const;

  TDBFieldLink link_;
};
