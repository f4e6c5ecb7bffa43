/*
 * Holds a report's bands and finds one by kind; the first match wins.
 */
#include "TCustomQuickRep.h"

TCustomQuickRep::TCustomQuickRep() = default;
TCustomQuickRep::~TCustomQuickRep() = default;

TQRBand* TCustomQuickRep::Band(TQRBandType bandType) const {
  for (const auto& band : bands_)
    if (band->BandType == bandType) return band.get();
  return nullptr;
}
