#include "TBitBtn.h"

#include "Design.h"
#include "TApplication.h"
#include "TForm.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>

namespace {

constexpr int glyphSize = 18;

enum class Mark { Check, DoubleCheck, Cross };

QPixmap Glyph(const QColor& colour, Mark mark) {
  QPixmap pixmap(glyphSize, glyphSize);
  // A new pixmap has undefined contents, so it is cleared before the mark is painted.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  switch (mark) {
  case Mark::Check:
    painter.drawPolyline(QPolygon({QPoint(3, 9), QPoint(7, 14), QPoint(15, 4)}));
    break;
  case Mark::DoubleCheck:
    painter.drawPolyline(QPolygon({QPoint(1, 7), QPoint(4, 11), QPoint(10, 3)}));
    painter.drawPolyline(QPolygon({QPoint(7, 11), QPoint(10, 15), QPoint(17, 6)}));
    break;
  case Mark::Cross:
    painter.drawLine(4, 4, 14, 14);
    painter.drawLine(14, 4, 4, 14);
    break;
  }
  return pixmap;
}

// Drawn once a process, as the forms' buttons share them.
QPixmap CachedGlyph(const QColor& colour, Mark mark) {
  // Colour and mark together form the key, so the green and the grey check mark are separate
  // entries. The cache may drop entries, in which case the glyph is drawn again.
  const QString key = QStringLiteral("postdesk glyph %1 %2").arg(colour.rgb()).arg(int(mark));
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = Glyph(colour, mark);
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

QIcon GlyphIcon(const QColor& colour, Mark mark) {
  QIcon icon(CachedGlyph(colour, mark));
  // The disabled state has its own grey pixmap; otherwise Qt would derive one from the coloured
  // mark.
  icon.addPixmap(CachedGlyph(Qt::gray, mark), QIcon::Disabled);
  return icon;
}

} // namespace

TBitBtn::TBitBtn(TForm* owner) : QPushButton(owner->ClientArea()), owner_(owner) {
  // With auto-default on, a focused button in a dialog would take over the default role from the
  // one the form chose.
  setAutoDefault(false);
  setIconSize(QSize(glyphSize, glyphSize));
  // OnClick is read at the time of the click, so it can be assigned or replaced after
  // construction.
  connect(this, &QPushButton::clicked, this, [this] { Application->Invoke(OnClick); });
}

void TBitBtn::SetKind(TBitBtnKind kind) {
  kind_ = kind;
  ShowGlyph();
}

// The mark keeps its green or red, in a shade that stands out from the button in any theme. The
// style paints the face a little lighter or darker than the theme's button colour (a gradient,
// hovered, pressed), so the mark aims at 7:1 to keep 4.5:1 on every face.
void TBitBtn::ShowGlyph() {
  if (!kind_) return;
  const auto ink = [this](const QColor& designed) {
    return InkOn(designed, palette().color(QPalette::Button), 7.0);
  };
  switch (*kind_) {
  case TBitBtnKind::bkCustom:
  case TBitBtnKind::bkOK:
  case TBitBtnKind::bkYes:
    setIcon(GlyphIcon(ink(QColor(0, 128, 0)), Mark::Check));
    break;
  case TBitBtnKind::bkAll:
    setIcon(GlyphIcon(ink(QColor(0, 128, 0)), Mark::DoubleCheck));
    break;
  case TBitBtnKind::bkCancel:
    setIcon(GlyphIcon(ink(QColor(200, 0, 0)), Mark::Cross));
    break;
  }
}

void TBitBtn::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ShowGlyph();
}

// A push button draws its icon before the text; mirrored, the icon follows it.
void TBitBtn::SetLayout(TButtonLayout layout) {
  setLayoutDirection(layout == TButtonLayout::blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void TBitBtn::SetDefault(bool on) {
  owner_->SetDefaultButton(this, on);
}

void TBitBtn::SetCancel(bool on) {
  owner_->SetCancelButton(on ? this : nullptr);
}

void TBitBtn::keyPressEvent(QKeyEvent* event) {
  // QPushButton answers Enter only for default or auto-default buttons, and auto-default is off
  // here.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}
