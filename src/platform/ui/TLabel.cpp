#include "TLabel.h"

#include "TForm.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

TLabel::TLabel(TForm* owner) : QLabel(owner->ClientArea()) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  NameComboBoxEdit();
  if (autoSize_) adjustSize();
}

void TLabel::SetAutoSize(bool on) {
  autoSize_ = on;
  if (on) adjustSize();
}

void TLabel::SetFontSize(int points, bool bold) {
  QFont sized = font();
  sized.setPointSize(points);
  sized.setBold(bold);
  setFont(sized);
  if (autoSize_) adjustSize();
}

void TLabel::SetCentered() {
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

void TLabel::SetFocusControl(QWidget* control) {
  setBuddy(control);
  NameComboBoxEdit();
}

// The edit inside a combo box is a control of its own to a screen reader, which finds no label
// for it: it takes the name the box has.
void TLabel::NameComboBoxEdit() {
  auto* box = qobject_cast<QComboBox*>(buddy());
  if (!box || !box->lineEdit()) return;
  QAccessibleInterface* named = QAccessible::queryAccessibleInterface(box);
  box->lineEdit()->setAccessibleName(named ? named->text(QAccessible::Name) : text());
}
