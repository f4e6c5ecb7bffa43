#pragma once

#include "platform/db/TQuery.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQuickRep.h"

#include <memory>

// The remainder card: how many value letters, packages and registered foreign letters are in
// the office, outgoing and incoming alike, in the cells of a ruled table and again on a line
// under it. The menu command OSTATKA previews it with the counts taken anew. Bands and elements
// are owned by the report.
class TKARTAOSTATKA : public TQuickRep {
public:
  TKARTAOSTATKA();

  std::unique_ptr<TQuery> Query1; // main data source, field OSTATAKVV: always one row when open
  std::unique_ptr<TQuery> Query2; // field OSTATAKCC
  std::unique_ptr<TQuery> Query3; // field OSTATAKRR

  TQRBand* TitleBand1;
  TQRLabel* QRLabel1;
  TQRLabel* QRLabel2;
  TQRLabel* QRLabel3;
  TQRLabel* QRLabel4;
  TQRLabel* QRLabel5;
  TQRLabel* QRLabel6;
  TQRLabel* QRLabel7;
  TQRLabel* QRLabel8;
  TQRLabel* QRLabel9;
  TQRLabel* QRLabel10;
  TQRLabel* QRLabel11;
  TQRLabel* QRLabel13;
  TQRLabel* QRLabel14;
  TQRLabel* QRLabel15;
  TQRLabel* QRLabel16;
  TQRLabel* QRLabel17;
  TQRLabel* QRLabel12;
  TQRBand* ColumnHeaderBand1;
  TQRLabel* QRLabel18;
  TQRLabel* QRLabel19;
  TQRLabel* QRLabel20;
  TQRLabel* QRLabel21;
  TQRLabel* QRLabel22;
  TQRLabel* QRLabel23;
  TQRLabel* QRLabel24;
  TQRBand* DetailBand1;
  TQRShape* QRShape1;
  TQRShape* QRShape2;
  TQRDBText* QRDBText1;
  TQRDBText* QRDBText4;
  TQRShape* QRShape3;
  TQRShape* QRShape4;
  TQRShape* QRShape5;
  TQRShape* QRShape6;
  TQRLabel* QRLabel26;
  TQRLabel* QRLabel27;
  TQRShape* QRShape7;
  TQRShape* QRShape8;
  TQRShape* QRShape9;
  TQRLabel* QRLabel28;
  TQRShape* QRShape10;
  TQRShape* QRShape11;
  TQRShape* QRShape12;
  TQRShape* QRShape13;
  TQRDBText* QRDBText2;
  TQRSysData* QRSysData1;
  TQRDBText* QRDBText6;
  TQRDBText* QRDBText7;
  TQRDBText* QRDBText3;

  // Closes the three counts, opens them again and previews the card.
  void PreviewCounts();
};

extern TKARTAOSTATKA* KARTAOSTATKA;
