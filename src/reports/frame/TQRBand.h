#pragma once

#include "TQRElement.h"

class TCustomQuickRep;

// A horizontal strip as wide as the printable width, with a white background and its elements
// positioned from its top-left corner. Owned by its report.
class TQRBand : public TQRElementOwner {
public:
  TQRBand(TCustomQuickRep* report, QString name, TQRBandType bandType, double height);

  const QString& Name() const { return name_; }
  TQRBandType BandType;
  double Height; // millimetres

private:
  QString name_;
};
