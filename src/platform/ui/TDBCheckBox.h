#pragma once

#include "TDBFieldLink.h"

#include <QCheckBox>

class TForm;

// A check box showing one text field of the current row: checked for the checked value,
// unchecked for the unchecked value (both compared without regard to case), grey for anything
// else, blank included. A click checks it from unchecked or grey and unchecks it from checked,
// and writes the value it now shows into the field, making the row editable first.
class TDBCheckBox : public QCheckBox, public TDataAware {
public:
  explicit TDBCheckBox(TForm* owner);

  TDataSource* DataSource() const override { return link_.DataSource(); }
  void SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
  QString DataField() const { return link_.DataField(); }
  void SetDataField(const QString& name) { link_.SetDataField(name); }
  void SetCaption(const QString& caption) { setText(caption); }
  void SetValueChecked(const QString& value) { valueChecked_ = value; }
  void SetValueUnchecked(const QString& value) { valueUnchecked_ = value; }

  // On screen only: the field is not written.
  bool Checked() const { return checkState() == Qt::Checked; }
  void SetChecked(bool on) { setCheckState(on ? Qt::Checked : Qt::Unchecked); }
  // Shows the field's value again, over a state that code set on screen.
  void ShowFieldValue() { ShowValue(link_.Text()); }

protected:
  void nextCheckState() override;

private:
  void DataChanged(TDataEvent event);
  void ShowValue(const QString& value);

  TDBFieldLink link_;
  QString valueChecked_ = QStringLiteral("True");
  QString valueUnchecked_ = QStringLiteral("False");
  // The row and the value last shown from the field: a change of another field of the same row
  // leaves a state that code set on screen as it is.
  int shownRecNo_ = -1;
  QString shownValue_;
};
