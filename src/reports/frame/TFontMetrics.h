#pragma once

#include "QRTypes.h"

#include <QStringView>

// The font metrics that line breaking and placing text need, in tenths of a millimetre and
// independent of any screen. The real one (TQtFonts) measures the installed stand-in faces.
class TFontMetrics {
public:
  virtual ~TFontMetrics() = default;
  // Advance width of the text on one line, without kerning.
  virtual double TextWidth(const TFontSpec& font, QStringView text) const = 0;
  // Distance from one line's top to the next: ascent plus descent.
  virtual double LineHeight(const TFontSpec& font) const = 0;
};
