/*
 * Constructs the concrete report elements and reads a field element's text from its data set. Each
 * constructor passes its class's own kind down to TQRElement, which is what makes a cast chosen by
 * kind valid. For a field element, Field() does the lookup and Value() then reads the current row
 * through its result.
 */
#include "TQRElements.h"

#include "platform/db/TDataSet.h"

TQRCustomLabel::TQRCustomLabel(TQRElementOwner* owner, Kind kind, QString name, TQRBox box, TFontSpec font,
                               TAlignment alignment)
    : TQRElement(owner, kind, std::move(name), box), Font(std::move(font)), Alignment(alignment) {}

TQRLabel::TQRLabel(TQRElementOwner* owner, QString name, TQRBox box, QString caption, TFontSpec font,
                   TAlignment alignment)
    : TQRCustomLabel(owner, Kind::Label, std::move(name), box, std::move(font), alignment),
      caption_(std::move(caption)) {}

TQRDBText::TQRDBText(TQRElementOwner* owner, QString name, TQRBox box, TDataSet* dataSet, QString dataField,
                     TFontSpec font, TAlignment alignment)
    : TQRCustomLabel(owner, Kind::DBText, std::move(name), box, std::move(font), alignment), DataSet(dataSet),
      DataField(std::move(dataField)) {}

// Without a data set the answer is null too, which Value() turns into an empty text.
TField* TQRDBText::Field() const {
  return DataSet ? DataSet->FindField(DataField) : nullptr;
}

QString TQRDBText::Value(const TField* field) const {
  // The field is tested first because a null field may mean there is no data set to ask.
  if (!field || !DataSet->Active() || DataSet->IsEmpty()) return {};
  return field->AsString();
}

TQRSysData::TQRSysData(TQRElementOwner* owner, QString name, TQRBox box, TQRSysDataType data, TFontSpec font,
                       TAlignment alignment)
    : TQRCustomLabel(owner, Kind::SysData, std::move(name), box, std::move(font), alignment), Data(data) {}

TQRShape::TQRShape(TQRElementOwner* owner, QString name, TQRBox box, TQRShapeType shape)
    : TQRElement(owner, Kind::Shape, std::move(name), box), Shape(shape) {}
