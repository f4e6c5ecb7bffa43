#include "TQtFonts.h"

#include "platform/ui/Fonts.h"

#include <QFont>

struct TQtFonts::Face {
  TFontSpec Font;
  QRawFont Raw;
  double Ascent = 0;
  double LineHeight = 0;
  // Latin-1 characters, the desk's whole alphabet, are looked up once.
  std::array<quint32, 256> Glyph{};
  std::array<double, 256> Advance{};

  // A character's glyph and advance.
  double Resolve(QChar c, quint32& glyph) const {
    if (c.unicode() < 256) {
      glyph = Glyph[c.unicode()];
      return Advance[c.unicode()];
    }
    return ResolveBeyondLatin1(c, glyph);
  }
  // Out of line, so that a sum of Latin-1 advances keeps its total in a register.
  Q_NEVER_INLINE double ResolveBeyondLatin1(QChar c, quint32& glyph) const {
    const QList<quint32> glyphs = Raw.glyphIndexesForString(QString(c));
    glyph = glyphs.value(0);
    return Raw.advancesForGlyphIndexes(glyphs).value(0).x();
  }
};

TQtFonts::TQtFonts() = default;
TQtFonts::~TQtFonts() = default;

const TQtFonts& TQtFonts::Instance() {
  // Never destroyed: its faces must not outlive the application's font engines.
  static const TQtFonts* fonts = new TQtFonts;
  return *fonts;
}

QString TQtFonts::FaceFamily(const QString& reportFontName) {
  return InstalledFontFamily(reportFontName);
}

const TQtFonts::Face& TQtFonts::FaceOf(const TFontSpec& font) const {
  // The font last asked for is kept as it was given, so that a report asking with the same
  // name's characters again is answered without comparing them.
  if (last_ && lastAsked_.SameFace(font)) return *last_;
  lastAsked_ = font;
  for (const auto& face : faces_) {
    if (face->Font.SameFace(font)) {
      last_ = face.get();
      return *last_;
    }
  }
  auto face = std::make_unique<Face>();
  face->Font = font;
  QFont qfont(FaceFamily(font.Name));
  qfont.setBold(font.Bold);
  qfont.setStyleStrategy(QFont::NoFontMerging);
  qfont.setHintingPreference(QFont::PreferNoHinting);
  face->Raw = QRawFont::fromFont(qfont);
  face->Raw.setPixelSize(font.Size * 254.0 / 72.0);
  face->Ascent = face->Raw.ascent();
  face->LineHeight = face->Raw.ascent() + face->Raw.descent();
  QString latin1(256, QChar());
  for (int c = 0; c < 256; ++c)
    latin1[c] = QChar(c);
  const QList<quint32> glyphs = face->Raw.glyphIndexesForString(latin1);
  const QList<QPointF> advances = face->Raw.advancesForGlyphIndexes(glyphs);
  for (int c = 0; c < 256 && c < glyphs.size(); ++c) {
    face->Glyph[c] = glyphs[c];
    face->Advance[c] = advances.value(c).x();
  }
  faces_.push_back(std::move(face));
  last_ = faces_.back().get();
  return *last_;
}

double TQtFonts::TextWidth(const TFontSpec& font, QStringView text) const {
  const Face& face = FaceOf(font);
  double width = 0;
  quint32 glyph;
  for (QChar c : text)
    width += face.Resolve(c, glyph);
  return width;
}

double TQtFonts::LineHeight(const TFontSpec& font) const {
  return FaceOf(font).LineHeight;
}

double TQtFonts::Ascent(const TFontSpec& font) const {
  return FaceOf(font).Ascent;
}

const QRawFont& TQtFonts::RawFont(const TFontSpec& font) const {
  return FaceOf(font).Raw;
}

void TQtFonts::Layout(const TFontSpec& font, QStringView text, QList<quint32>& glyphs,
                      QList<QPointF>& positions) const {
  const Face& face = FaceOf(font);
  glyphs.resize(text.size());
  positions.resize(text.size());
  double x = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    positions[i] = QPointF(x, 0);
    x += face.Resolve(text[i], glyphs[i]);
  }
}
