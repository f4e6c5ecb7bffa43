#pragma once

#include "QRTypes.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

// One drawing operation of a prepared page. Coordinates are tenths of a millimetre from the
// paper's top-left corner. Kept small: a long list holds tens of thousands of them.
struct TDrawItem {
  enum Kind : std::uint8_t {
    Fill,      // white rectangle
    Text,      // one line of text; Left/Top is the line's top-left, Width its advance width
    Bar,       // black rectangle: a frame line
    Rectangle, // thin black outline, white inside
    Ellipse,   // thin black outline, white inside, filling the rectangle
  };
  float Left = 0, Top = 0, Width = 0, Height = 0;
  std::uint32_t TextStart = 0; // Text: range in the page's text pool
  std::uint16_t TextLength = 0;
  Kind ItemKind = Fill;
  std::uint8_t FontIndex = 0; // Text: index into TPreparedDocument::Fonts
  bool White = false;         // Text: drawn in white
};

struct TPreparedPage {
  std::vector<TDrawItem> Items; // in drawing order
  QString Texts;                // the characters of all Text items of the page

  QStringView TextOf(const TDrawItem& item) const {
    return QStringView(Texts).mid(item.TextStart, item.TextLength);
  }
};

// The pages of one preparation, ready to paint on any device.
struct TPreparedDocument {
  double PaperWidth = 2100;     // tenths of a millimetre
  double PaperLength = 2970;    // tenths of a millimetre
  std::vector<TFontSpec> Fonts; // colour unused: each Text item says whether it is white
  std::vector<TPreparedPage> Pages;

  int PageCount() const { return static_cast<int>(Pages.size()); }
  // Index of the face in Fonts, added when new.
  std::uint8_t FontIndex(const TFontSpec& font);
};
