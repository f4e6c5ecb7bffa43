#pragma once

#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQuickRep.h"

#include <memory>

// The exchange list of one closing: the grid of bag counts from the served office to the
// exchange office, one line of cells per bag-count row, with the package count beside them. Each
// menu command of SPISKOVI RAZMENE previews one variant, which shows the cells of its closing
// and hides the others by font colour, and names the closing in the title. Bands and elements
// are owned by the report.
class TSPISKOVI : public TQuickRep {
public:
  // The menu's commands: V SPISAK, PV SPISAK, Z SPISAK, and under PE SPISAK: PE PISMA.
  enum class Variant { V, PV, Z, PePisma };

  TSPISKOVI();

  std::unique_ptr<TTable> Table1; // main data source: the bag-count rows; open from creation
  std::unique_ptr<TQuery> Query1; // field PAKETI: the outgoing packages, counted by PV SPISAK

  TQRBand* TitleBand1;
  TQRLabel* QRLabel1;
  TQRShape* QRShape1;
  TQRShape* QRShape2;
  TQRLabel* QRLabel2;
  TQRLabel* QRLabel3;
  TQRLabel* QRLabel26;
  TQRBand* ColumnHeaderBand1;
  TQRLabel* QRLabel4;
  TQRLabel* QRLabel5;
  TQRLabel* QRLabel6;
  TQRLabel* QRLabel7;
  TQRLabel* QRLabel9;
  TQRLabel* QRLabel10;
  TQRLabel* QRLabel11;
  TQRLabel* QRLabel12;
  TQRLabel* QRLabel13;
  TQRLabel* QRLabel14;
  TQRLabel* QRLabel15;
  TQRLabel* QRLabel16;
  TQRLabel* QRLabel17;
  TQRLabel* QRLabel21;
  TQRBand* DetailBand1;
  TQRLabel* QRLabel19;
  TQRLabel* QRLabel20;
  TQRDBText* QRDBText2;
  TQRDBText* QRDBText3;
  TQRDBText* QRDBText4;
  TQRDBText* QRDBText5;
  TQRDBText* QRDBText6;
  TQRDBText* QRDBText7;
  TQRDBText* QRDBText8;
  TQRDBText* QRDBText9;
  TQRDBText* QRDBText10;
  TQRDBText* QRDBText11;
  TQRLabel* QRLabel8;
  TQRLabel* QRLabel22;
  TQRLabel* QRLabel24;
  TQRLabel* QRLabel25;
  TQRDBText* QRDBText12;
  TQRDBText* QRDBText13;

  // Sets the colour of all twelve data texts, so what shows depends on this variant alone, and
  // the closing's caption; counts the packages anew where the variant shows them; previews.
  void PreviewVariant(Variant variant);
};

extern TSPISKOVI* SPISKOVI;
