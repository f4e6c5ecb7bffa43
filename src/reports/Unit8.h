#pragma once

#include "platform/db/TQuery.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQuickRep.h"

#include <memory>

// The remainder list of one kind: every item of the kind still in the office with a number,
// outgoing and incoming alike, one a line with its running number, item number and accepting
// office, and their total at the end. Each menu command of OSTATAK previews the list of one
// kind, which writes the kind's condition line into both statements. Bands and elements are
// owned by the report.
class TOSTATAK : public TQuickRep {
public:
  // The menu's commands: VREDNOSNA PISMA, PAKETI, R INO.
  enum class Variant { VrednosnaPisma, Paketi, RIno };

  TOSTATAK();

  std::unique_ptr<TQuery> Query1; // main data source: the listed items; open from creation
  std::unique_ptr<TQuery> Query2; // the total, field suma

  TQRBand* TitleBand1;
  TQRLabel* QRLabel1;
  TQRBand* ColumnHeaderBand1;
  TQRLabel* QRLabel2;
  TQRLabel* QRLabel3;
  TQRBand* DetailBand1;
  TQRDBText* QRDBText1;
  TQRDBText* QRDBText2;
  TQRSysData* QRSysData2;
  TQRBand* SummaryBand1;
  TQRDBText* QRDBText3;
  TQRLabel* QRLabel4;
  TQRSysData* QRSysData1;

  // Gives Query1 the kind's items and Query2 their count, opens both and previews the list.
  void PreviewVariant(Variant variant);
};

extern TOSTATAK* OSTATAK;
