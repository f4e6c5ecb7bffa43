/*
 * Supplies the icons of the preview's tool bar from vector drawings kept in a table keyed by theme
 * icon name. PreviewIcon finds the drawing and wraps it in an icon engine, which it passes to
 * QIcon::fromTheme as the fallback. When the icon is painted, the engine scales the painter to the
 * 24-unit box, sets pen, brush and background from the palette colours, and runs the drawing, so
 * the drawings hold shapes and take their colours from the painter.
 */
#include "TPreviewIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPalette>
#include <cassert>
#include <functional>
#include <map>

namespace {

// Drawings are made in a 24 × 24 box, scaled to the size asked for.
using TDrawing = std::function<void(QPainter&)>;

class TDrawnIcon : public QIconEngine {
public:
  // The colours are copied out of the palette here, so an existing icon keeps them when the
  // palette changes; a new icon has to be made to follow it.
  TDrawnIcon(TDrawing drawing, const QPalette& palette)
      : drawing_(std::move(drawing)), ink_(palette.color(QPalette::Active, QPalette::ButtonText)),
        disabledInk_(palette.color(QPalette::Disabled, QPalette::ButtonText)),
        sheet_(palette.color(QPalette::Active, QPalette::Button)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // The pen is scaled with the shapes: in a 48-pixel rectangle the factor is 2 and the 1.5-unit
    // line comes out 3 pixels wide.
    painter->scale(rect.width() / 24.0, rect.height() / 24.0);
    const QColor ink = mode == QIcon::Disabled ? disabledInk_ : ink_;
    painter->setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    // Sheets are filled with the brush the drawing finds on the painter.
    painter->setBackground(sheet_);
    drawing_(*painter);
    painter->restore();
  }

  // The default leaves the pixmap's background undefined.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(), size), mode, state);
    return pixmap;
  }

  QIconEngine* clone() const override { return new TDrawnIcon(*this); }

private:
  TDrawing drawing_;
  QColor ink_, disabledInk_, sheet_;
};

// The fill is opaque where the sheet colour is, so a sheet covers whatever was drawn under it and
// the order of calls matters.
void Sheet(QPainter& p, const QRectF& rect) {
  p.save();
  p.setBrush(p.background());
  p.drawRect(rect);
  p.restore();
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c) {
  p.save();
  p.setBrush(p.pen().color());
  p.drawPolygon(QPolygonF{a, b, c});
  p.restore();
}

// Pointing right, the triangle runs from x = 8 to its tip at 17 with the bar at 18.5; pointing
// left, from 16 to 7 with the bar at 5.5.
void Arrow(QPainter& p, bool right, bool bar) {
  const double tip = right ? 17 : 7, back = right ? 8 : 16;
  Triangle(p, {back, 6}, {back, 18}, {tip, 12});
  if (bar) p.drawLine(QPointF(tip + (right ? 1.5 : -1.5), 6), QPointF(tip + (right ? 1.5 : -1.5), 18));
}

// The lower sheet comes last: it starts at y = 14, inside the body, and hides the body's bottom
// edge at y = 17 between x = 7 and 17.
void Printer(QPainter& p) {
  Sheet(p, {7, 3, 10, 6});
  p.drawRoundedRect(QRectF(3, 9, 18, 8), 1.5, 1.5);
  Sheet(p, {7, 14, 10, 7});
}

// The size is in box units, since the painter is already scaled. The font stays set on the painter
// until paint() restores it.
void Caption(QPainter& p, const QRectF& rect, const QString& text, int pixelSize) {
  QFont font = p.font();
  font.setPixelSize(pixelSize);
  font.setBold(true);
  p.setFont(font);
  p.drawText(rect, Qt::AlignCenter, text);
}

// Built on the first call and kept, so iterators from separate calls belong to the same map and
// can be compared.
const std::map<QString, TDrawing>& Drawings() {
  static const std::map<QString, TDrawing> drawings{
      {"zoom-fit-width",
       [](QPainter& p) {
         Sheet(p, {6, 2, 12, 20});
         p.drawLine(QPointF(3, 12), QPointF(21, 12));
         Triangle(p, {2, 12}, {5, 9.5}, {5, 14.5});
         Triangle(p, {22, 12}, {19, 9.5}, {19, 14.5});
       }},
      {"zoom-fit-best",
       [](QPainter& p) {
         Sheet(p, {8, 5, 8, 14});
         p.drawPolyline(QPolygonF{{3, 7}, {3, 3}, {7, 3}});
         p.drawPolyline(QPolygonF{{17, 3}, {21, 3}, {21, 7}});
         p.drawPolyline(QPolygonF{{21, 17}, {21, 21}, {17, 21}});
         p.drawPolyline(QPolygonF{{7, 21}, {3, 21}, {3, 17}});
       }},
      {"zoom-original",
       [](QPainter& p) {
         Caption(p, {0, 0, 24, 24}, "1:1", 11);
       }},
      {"go-first", [](QPainter& p) { Arrow(p, false, true); }},
      {"go-previous", [](QPainter& p) { Arrow(p, false, false); }},
      {"go-next", [](QPainter& p) { Arrow(p, true, false); }},
      {"go-last", [](QPainter& p) { Arrow(p, true, true); }},
      {"document-page-setup",
       [](QPainter& p) {
         Printer(p);
         p.drawLine(QPointF(9, 17), QPointF(15, 17));
         p.drawLine(QPointF(9, 19.5), QPointF(13, 19.5));
       }},
      {"document-print", [](QPainter& p) { Printer(p); }},
      {"document-save",
       [](QPainter& p) {
         p.drawPolygon(QPolygonF{{3, 3}, {18, 3}, {21, 6}, {21, 21}, {3, 21}});
         p.drawRect(QRectF(7, 3, 9, 6));
         Sheet(p, {6, 13, 12, 8});
       }},
      {"document-open",
       [](QPainter& p) {
         p.drawPolygon(QPolygonF{{2, 5}, {9, 5}, {11, 8}, {20, 8}, {20, 19}, {2, 19}});
         p.drawPolygon(QPolygonF{{2, 19}, {6, 11}, {23, 11}, {20, 19}});
       }},
      {"application-pdf",
       [](QPainter& p) {
         p.drawPolygon(QPolygonF{{5, 2}, {15, 2}, {19, 6}, {19, 22}, {5, 22}});
         Caption(p, {3, 9, 18, 9}, "PDF", 7);
       }},
      {"window-close",
       [](QPainter& p) {
         p.setPen(QPen(p.pen().color(), 2.5, Qt::SolidLine, Qt::RoundCap));
         p.drawLine(QPointF(6, 6), QPointF(18, 18));
         p.drawLine(QPointF(18, 6), QPointF(6, 18));
       }},
  };
  return drawings;
}

} // namespace

// The name is looked up before the theme is asked, so the assertion catches a name without a
// drawing even where the theme has that icon. The QIcon owns the engine.
QIcon PreviewIcon(const QString& themeName, const QPalette& palette) {
  const auto drawing = Drawings().find(themeName);
  assert(drawing != Drawings().end());
  return QIcon::fromTheme(themeName, QIcon(new TDrawnIcon(drawing->second, palette)));
}
