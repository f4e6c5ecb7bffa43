#include "TShape.h"

#include "TForm.h"

#include <QPainter>

TShape::TShape(TForm* owner) : QWidget(owner->ClientArea()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The outline takes the colour of the window's text and the inside that of its fields, so a
// frame stands out in a dark theme as in a light one.
void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor outline = palette().color(QPalette::WindowText);
  painter.setPen(outline);
  painter.setBrush(palette().color(QPalette::Base));
  if (width() <= 1 || height() <= 1)
    painter.fillRect(rect(), outline);
  else
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
