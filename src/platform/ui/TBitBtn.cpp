#include "TBitBtn.h"

#include "TApplication.h"
#include "TForm.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr int glyphSize = 18;

QPixmap Glyph(const QColor& colour, bool cross) {
  QPixmap pixmap(glyphSize, glyphSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (cross) {
    painter.drawLine(4, 4, 14, 14);
    painter.drawLine(14, 4, 4, 14);
  } else {
    painter.drawPolyline(QPolygon({QPoint(3, 9), QPoint(7, 14), QPoint(15, 4)}));
  }
  return pixmap;
}

QIcon GlyphIcon(const QColor& colour, bool cross) {
  QIcon icon(Glyph(colour, cross));
  icon.addPixmap(Glyph(Qt::gray, cross), QIcon::Disabled);
  return icon;
}

} // namespace

TBitBtn::TBitBtn(TForm* owner) : QPushButton(owner->ClientArea()), owner_(owner) {
  setAutoDefault(false);
  setIconSize(QSize(glyphSize, glyphSize));
  connect(this, &QPushButton::clicked, this, [this] { Application->Invoke(OnClick); });
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  switch (kind) {
  case TBitBtnKind::bkCustom:
  case TBitBtnKind::bkOK:
  case TBitBtnKind::bkYes:
    setIcon(GlyphIcon(QColor(0, 128, 0), false));
    break;
  case TBitBtnKind::bkCancel:
    setIcon(GlyphIcon(QColor(200, 0, 0), true));
    break;
  }
}

void TBitBtn::SetDefault(bool on) {
  owner_->SetDefaultButton(this, on);
}

void TBitBtn::SetCancel(bool on) {
  owner_->SetCancelButton(on ? this : nullptr);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}
