#pragma once

#include "KeyPress.h"
#include "TDBEdit.h"
#include "TDBFieldLink.h"

#include <QComboBox>
#include <QStringList>
#include <functional>

class TForm;

// A combo box whose text, typed or picked from its list, is one text field of the current row.
// Typing or picking makes the row editable (on an empty set a new row) and gives the text to
// the field; text set from code only gives it to the field while a row is being entered or edited.
class TDBComboBox : public QComboBox, public TDataAware {
public:
  explicit TDBComboBox(TForm* owner);

  TDataSource* DataSource() const override { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  QString DataField() const { return link_.DataField(); }
  void SetDataField(const QString& name) { link_.SetDataField(name); }
  void SetItems(const QStringList& items);
  void SetCharCase(TEditCharCase charCase);

  QString Text() const { return currentText(); }
  void SetText(const QString& value);

  std::function<void()> OnChange;
  std::function<void()> OnClick;
  std::function<void()> OnEnter;
  TKeyPressEvent OnKeyPress;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  void DataChanged();
  void Edited(const QString& text);
  void ShowText(const QString& text);

  TDBFieldLink link_;
};
