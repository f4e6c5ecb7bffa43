/*
 * Keeps one entry per font face, so that a text item can name its face by a one-byte index.
 */
#include "TPreparedDocument.h"

#include <cassert>

std::uint8_t TPreparedDocument::FontIndex(const TFontSpec& font) {
  for (std::size_t i = 0; i < Fonts.size(); ++i)
    if (Fonts[i].SameFace(font)) return static_cast<std::uint8_t>(i);
  // With 255 faces stored, the new one gets index 255, the largest the return type holds.
  assert(Fonts.size() < 256);
  TFontSpec face = font;
  face.Color = clWindowText;
  Fonts.push_back(face);
  return static_cast<std::uint8_t>(Fonts.size() - 1);
}
