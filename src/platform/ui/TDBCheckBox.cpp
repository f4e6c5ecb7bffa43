/*
 * Shows a text field as a three-state box and writes clicks back through the field link.
 * Notifications arrive in DataChanged, which remembers the row and value it showed; nextCheckState
 * handles the other direction.
 */
#include "TDBCheckBox.h"

#include "TApplication.h"
#include "TForm.h"
#include "platform/db/TDataSet.h"

TDBCheckBox::TDBCheckBox(TForm* owner)
    : QCheckBox(owner->ClientArea()), link_([this](TDataEvent event) { DataChanged(event); }) {
  setTristate(true);
  setCheckState(Qt::PartiallyChecked);
}

void TDBCheckBox::DataChanged(TDataEvent event) {
  if (link_.Writing()) return;
  const TDataSet* dataSet = link_.DataSet();
  const int recNo = dataSet ? dataSet->RecNo() : 0;
  const QString value = link_.Text();
  // Only a RecordChange with the same row and value is skipped; other events redraw the box even
  // when nothing differs.
  if (event == TDataEvent::RecordChange && recNo == shownRecNo_ && value == shownValue_) return;
  shownRecNo_ = recNo;
  shownValue_ = value;
  ShowValue(value);
}

void TDBCheckBox::ShowValue(const QString& value) {
  if (value.compare(valueChecked_, Qt::CaseInsensitive) == 0)
    setCheckState(Qt::Checked);
  else if (value.compare(valueUnchecked_, Qt::CaseInsensitive) == 0)
    setCheckState(Qt::Unchecked);
  else
    setCheckState(Qt::PartiallyChecked);
}

// Replaces Qt's three-state cycle, which would let a click lead to grey.
void TDBCheckBox::nextCheckState() {
  const bool checking = checkState() != Qt::Checked;
  const QString value = checking ? valueChecked_ : valueUnchecked_;
  if (link_.Edit(value)) setCheckState(checking ? Qt::Checked : Qt::Unchecked);
  const TDataSet* dataSet = link_.DataSet();
  // DataChanged ignores the link's own write, so the row and value are recorded here; with stale
  // ones, the next change of another field would redraw the box.
  shownRecNo_ = dataSet ? dataSet->RecNo() : 0;
  shownValue_ = link_.Text();
}
