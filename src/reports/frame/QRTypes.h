#pragma once

#include <QString>

// The vocabulary shared by report definitions, preparation and painting.

enum TQRBandType { rbTitle, rbColumnHeader, rbDetail, rbSummary };
enum TAlignment { taLeftJustify, taCenter };
enum TColor { clWindowText, clWhite };
enum TQRSysDataType { qrsDate, qrsDateTime, qrsDetailNo };
enum TQRShapeType { qrsRectangle, qrsCircle };

// A font as a report names it; the name is resolved to an installed face when it is measured
// or painted ("Arial" is drawn with Liberation Sans).
struct TFontSpec {
  QString Name = "Arial";
  double Size = 10; // points
  bool Bold = false;
  TColor Color = clWindowText;

  // Same face and size; the colour does not change the metrics. Asked for every text a report
  // prints, where the name is mostly a copy of the other's, sharing its characters.
  bool SameFace(const TFontSpec& other) const {
    return Size == other.Size && Bold == other.Bold && Name.size() == other.Name.size() &&
           (Name.constData() == other.Name.constData() || Name == other.Name);
  }
};

// Frame lines of a text element, drawn 1 point thick inside its box.
struct TQRFrame {
  bool DrawTop = false;
  bool DrawBottom = false;
  bool DrawLeft = false;
  bool DrawRight = false;
};

// A box in millimetres, as the layout tables give it: from the top-left corner of the band, or
// of the paper for a page element.
struct TQRBox {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
};

// Millimetres to the prepared model's unit, tenths of a millimetre, rounded to a whole tenth.
inline int ToTenths(double mm) {
  return static_cast<int>(mm * 10 + (mm >= 0 ? 0.5 : -0.5));
}
