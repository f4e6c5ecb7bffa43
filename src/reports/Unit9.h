#pragma once

#include "platform/db/TQuery.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQuickRep.h"

#include <memory>

// The closing card of one closing: the variant code in its heading, the bundle boxes, and the
// grid with the item counts of three count queries. Each menu command of KARTE previews one
// variant, which sets the queries, the code and some captions and colours; what a variant leaves
// alone keeps what the last one set. Bands and elements are owned by the report.
class TKARTA : public TQuickRep {
public:
  // The closings, in the menu's order: V KARTA, PV KARTA, PE PISMA, PE PAKETI(VAN VRECE).
  enum class Variant { V, PV, PePisma, PePaketiVanVrece };

  TKARTA();

  // Closes and clears the three queries, gives them the variant's statements, sets its captions,
  // opens the queries that have a statement, sets its late captions and the colours of the
  // counts, and previews the card. A step that fails ends it there.
  void PreviewVariant(Variant variant);

  std::unique_ptr<TQuery> Query1; // main data source, field ZBIR: always one row when open
  std::unique_ptr<TQuery> Query2; // field ZBIR1
  std::unique_ptr<TQuery> Query3; // field ZBIR2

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
  TQRLabel* QRLabel25;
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
  TQRDBText* QRDBText2;
  TQRSysData* QRSysData1;
  TQRDBText* QRDBText3;
  TQRDBText* QRDBText6;
  TQRDBText* QRDBText7;
};

extern TKARTA* KARTA;
