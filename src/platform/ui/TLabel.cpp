#include "TLabel.h"

#include "TForm.h"

TLabel::TLabel(TForm* owner) : QLabel(owner->ClientArea()) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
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
