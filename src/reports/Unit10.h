#pragma once

#include "platform/db/TQuery.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQuickRep.h"

#include <memory>

// The item list: every item of one kind, one a line with its running number, item number and
// accepting office, and the number of items at the end. Each menu command of POPISI previews
// one variant, which gives the two statements its selection lines. Bands and elements are owned
// by the report.
class TPOPIS : public TQuickRep {
public:
  // The menu's commands: VREDNOSNA PISMA, PAKETI, R INO, and under PE: PE PISMA, PE PAKETI(VAN VRECE).
  enum class Variant { VrednosnaPisma, Paketi, RIno, PePisma, PePaketiVanVrece };

  TPOPIS();

  std::unique_ptr<TQuery> Query1; // main data source: the listed items
  std::unique_ptr<TQuery> Query2; // the total, field ZBIR1

  TQRBand* TitleBand1;
  TQRLabel* QRLabel1;
  TQRBand* ColumnHeaderBand1;
  TQRLabel* QRLabel2;
  TQRLabel* QRLabel3;
  TQRLabel* QRLabel5;
  TQRBand* DetailBand1;
  TQRDBText* QRDBText1;
  TQRDBText* QRDBText2;
  TQRSysData* QRSysData1;
  TQRBand* SummaryBand1;
  TQRDBText* QRDBText3;
  TQRLabel* QRLabel4;
  TQRSysData* QRSysData2;
  TQRShape* QRShape1;

  // Gives Query1 the variant's items and Query2 their count, opens both and previews the list.
  void PreviewVariant(Variant variant);
};

extern TPOPIS* POPIS;
