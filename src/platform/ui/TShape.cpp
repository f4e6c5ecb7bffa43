/*
 * Paints the rectangle and lets mouse events through to what lies beneath it.
 */
#include "TShape.h"

#include "TForm.h"

#include <QPainter>

TShape::TShape(TForm* owner) : QWidget(owner->ClientArea()) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  // The outline takes one pixel more than the size it is given, hence the -1; a side of one pixel
  // would shrink to zero, so it is filled.
  if (width() <= 1 || height() <= 1)
    painter.fillRect(rect(), Qt::black);
  else
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
