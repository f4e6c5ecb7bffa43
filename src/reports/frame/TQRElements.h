#pragma once

#include "TQRElement.h"

class TDataSet;
class TField;

// The four element kinds. Each of the three text elements prints one value in its box: a white
// box, the value broken into lines at blanks (unless auto size is on), then the frame lines.
class TQRCustomLabel : public TQRElement {
public:
  TFontSpec Font;
  TAlignment Alignment;
  TQRFrame Frame;
  // The value is not broken and the box takes the width of the text (left edge kept).
  bool AutoSize = false;
  bool WordWrap = true;

private:
  // As TQRElement's: the kind is the text element class's own.
  friend class TQRLabel;
  friend class TQRDBText;
  friend class TQRSysData;
  TQRCustomLabel(TQRElementOwner* owner, Kind kind, QString name, TQRBox box, TFontSpec font,
                 TAlignment alignment);
};

class TQRLabel : public TQRCustomLabel {
public:
  TQRLabel(TQRElementOwner* owner, QString name, TQRBox box, QString caption, TFontSpec font = {},
           TAlignment alignment = taLeftJustify);

  const QString& Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

private:
  QString caption_;
};

// The display text of one field in the current row of a data source (not owned); empty when the
// source is closed, has no row, or has no field of that name.
class TQRDBText : public TQRCustomLabel {
public:
  TQRDBText(TQRElementOwner* owner, QString name, TQRBox box, TDataSet* dataSet, QString dataField,
            TFontSpec font = {}, TAlignment alignment = taLeftJustify);

  TDataSet* DataSet;
  QString DataField;

  // The field of that name, or null. A preparation looks it up once, not for every row: the
  // pointer stays valid, and names the same field while the source is not opened again.
  TField* Field() const;
  // The text the element prints of the current row, `field` being Field()'s answer.
  QString Value(const TField* field) const;
};

// A value the engine supplies when the element is printed.
class TQRSysData : public TQRCustomLabel {
public:
  TQRSysData(TQRElementOwner* owner, QString name, TQRBox box, TQRSysDataType data, TFontSpec font = {},
             TAlignment alignment = taLeftJustify);

  TQRSysDataType Data;
};

// A rectangle or an ellipse filling its box: thin black outline, white inside.
class TQRShape : public TQRElement {
public:
  TQRShape(TQRElementOwner* owner, QString name, TQRBox box, TQRShapeType shape);

  TQRShapeType Shape;
};
