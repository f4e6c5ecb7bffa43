#pragma once

#include "TQRBand.h"
#include "TQRElement.h"

#include <memory>
#include <vector>

class TDataSet;

// A report definition: its page, its bands and its page elements (the elements the report owns
// directly, positioned from the paper's top-left corner and printed on every page). It knows
// nothing of painting; TQuickRep adds preview and printing.
class TCustomQuickRep : public TQRElementOwner {
public:
  TCustomQuickRep();
  ~TCustomQuickRep() override;
  TCustomQuickRep(const TCustomQuickRep&) = delete;
  TCustomQuickRep& operator=(const TCustomQuickRep&) = delete;

  // A4 portrait with 12.7 mm margins, in millimetres.
  double PaperWidth = 210.0;
  double PaperLength = 297.0;
  double TopMargin = 12.7;
  double BottomMargin = 12.7;
  double LeftMargin = 12.7;
  double RightMargin = 12.7;
  // The font of elements created without one of their own.
  TFontSpec Font;

  // Its rows drive the detail band (not owned). Closed or empty: one page with only the page
  // elements.
  TDataSet* DataSet = nullptr;

  const std::vector<std::unique_ptr<TQRBand>>& Bands() const { return bands_; }
  // The first band of that kind, or null.
  TQRBand* Band(TQRBandType bandType) const;

private:
  friend class TQRBand;
  std::vector<std::unique_ptr<TQRBand>> bands_;
};
