/*
 * Creates a band and adds it to its report's list of bands.
 */
#include "TQRBand.h"

#include "TCustomQuickRep.h"

TQRBand::TQRBand(TCustomQuickRep* report, QString name, TQRBandType bandType, double height)
    : BandType(bandType), Height(height), name_(std::move(name)) {
  report->bands_.emplace_back(this);
}
