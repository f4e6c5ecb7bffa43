/*
 * Converts design pixels to screen pixels, stores tab order on the widgets themselves, and works
 * out window placement and readable text colour.
 */
#include "Design.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
const char* const tabOrderProperty = "TabOrder";
}

int Scaled(int designPixels) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // At 120 dots per inch, 100 design pixels become 125; with no screen the size stays unchanged.
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(designPixels * dpi / 96.0));
}

void SetBounds(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

void SetTabOrder(QWidget* control, int order) {
  control->setProperty(tabOrderProperty, order);
}

int TabOrderOf(const QWidget* control) {
  const QVariant order = control->property(tabOrderProperty);
  // -1 marks a control that was given no order, distinct from 0, the first place.
  return order.isValid() ? order.toInt() : -1;
}

QRect FitInto(const QRect& frame, const QRect& available) {
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  // The size is bounded first, or the clamp's upper limit could fall below its lower one.
  // QRect::right() is inclusive, hence the + 1: an area from 0 to 1919 and a width of 400 allow a
  // left of at most 1520.
  fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
  return fitted;
}

QColor TextColourOn(const QColor& background) {
  return background.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}
