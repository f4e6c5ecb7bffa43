/*
 * Converts design pixels to the screen's resolution, keeps tab order on the widgets themselves,
 * fits windows into the available area and picks colours that stand out from their ground. The
 * functions keep no state of their own; a control's tab order lives in a dynamic property.
 */
#include "Design.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
const char* const tabOrderProperty = "TabOrder";

double Luminance(const QColor& colour) {
  const auto linear = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
} // namespace

// At 120 dots per inch, 10 design pixels become 12.5 and are rounded to 13. Without a screen the
// size stays as designed.
int Scaled(int designPixels) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return static_cast<int>(std::lround(designPixels * dpi / 96.0));
}

void SetBounds(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

void SetTabOrder(QWidget* control, int order) {
  control->setProperty(tabOrderProperty, order);
}

// Gives -1 for a control that was never given a place.
int TabOrderOf(const QWidget* control) {
  const QVariant order = control->property(tabOrderProperty);
  return order.isValid() ? order.toInt() : -1;
}

QRect FitInto(const QRect& frame, const QRect& available) {
  // Shrinking comes first: clamp needs its lower bound not to exceed the upper, which holds only
  // once the frame is no larger than the area.
  QRect fitted(frame.topLeft(), frame.size().boundedTo(available.size()));
  // QRect's right edge is left + width - 1, hence the + 1: in an area from 0 to 1919, a frame 400
  // wide may start at 1520 at most.
  fitted.moveLeft(std::clamp(fitted.left(), available.left(), available.right() - fitted.width() + 1));
  fitted.moveTop(std::clamp(fitted.top(), available.top(), available.bottom() - fitted.height() + 1));
  return fitted;
}

QColor TextColourOn(const QColor& background) {
  return background.lightnessF() >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor InkOn(const QColor& ink, const QColor& ground, double ratio) {
  // At a luminance of about 0.18 black and white stand out from the ground alike; above it the
  // darker shade goes further.
  const bool darken = Luminance(ground) >= 0.18;
  QColor shade = ink.toHsl();
  // Lightness moves by 0.02 a step, so the limit of 100 steps covers the full range. If the ratio
  // cannot be reached, the result ends at black or white.
  for (int step = 0; step < 100 && ContrastRatio(shade, ground) < ratio; ++step) {
    const float lightness = std::clamp(shade.lightnessF() + (darken ? -0.02f : 0.02f), 0.0f, 1.0f);
    shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), lightness, shade.alphaF());
  }
  return shade.toRgb();
}
