#pragma once

#include "TFontMetrics.h"

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>

// Measures and draws report fonts with the installed faces, at a pixel size given in tenths of a
// millimetre, so the metrics depend on no screen. The report names resolve to fixed faces:
//
//   "Arial"               -> Liberation Sans (Arial's metrics)
//   "MS Sans Serif"       -> Liberation Sans (a plain sans face of about the same widths)
//   "Perpetua Titling MT" -> DejaVu Serif: a wide serif like the titling face, with a line height
//                            of 4.1 mm at 10 pt, so a line fits the 4.2 and 4.5 mm boxes it is
//                            used in (the URW faces C059 and P052 need 4.9 mm and would be dropped)
//   any other name        -> Liberation Sans
//
// Needs a QGuiApplication. Widths are plain sums of advances, without kerning.
class TQtFonts : public TFontMetrics {
public:
  TQtFonts();
  ~TQtFonts() override;

  // The fonts every report uses; created with the first use.
  static const TQtFonts& Instance();
  static QString FaceFamily(const QString& reportFontName);

  double TextWidth(const TFontSpec& font, QStringView text) const override;
  double LineHeight(const TFontSpec& font) const override;
  double Ascent(const TFontSpec& font) const;
  // The face at a pixel size of the font's size in tenths of a millimetre.
  const QRawFont& RawFont(const TFontSpec& font) const;
  // Glyphs of one line and their positions from the line's start on the baseline, in tenths.
  void Layout(const TFontSpec& font, QStringView text, QList<quint32>& glyphs,
              QList<QPointF>& positions) const;

private:
  struct Face;
  const Face& FaceOf(const TFontSpec& font) const;
  mutable std::vector<std::unique_ptr<Face>> faces_;
  mutable const Face* last_ = nullptr;
  mutable TFontSpec lastAsked_; // the font last_ was asked for
};
