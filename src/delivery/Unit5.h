#pragma once

#include "platform/db/TQuery.h"
#include "reports/frame/TQRElements.h"
#include "reports/frame/TQuickRep.h"

#include <memory>

// The delivery book: the incoming items of one date and kind, one a line with a rule for the
// recipient's date and signature. The intake window's STAMPA previews the book of one day and
// kind; closing the preview shows the intake window again. Bands and elements are owned
// by the report.
class TISPORUCNAKNJIGA : public TQuickRep {
public:
  TISPORUCNAKNJIGA();

  std::unique_ptr<TQuery> Query1; // main data source; parameters DATUM1 (date and time), VRSTA

  TQRBand* TitleBand1;
  TQRLabel* QRLabel1;
  TQRBand* ColumnHeaderBand1;
  TQRLabel* QRLabel9;
  TQRLabel* QRLabel8;
  TQRLabel* QRLabel7;
  TQRLabel* QRLabel6;
  TQRLabel* QRLabel5;
  TQRLabel* QRLabel4;
  TQRLabel* QRLabel2;
  TQRBand* DetailBand1;
  TQRDBText* QRDBText8;
  TQRDBText* QRDBText7;
  TQRDBText* QRDBText1;
  TQRDBText* QRDBText2;
  TQRDBText* QRDBText3;
  TQRDBText* QRDBText4;
  TQRDBText* QRDBText5;
  TQRDBText* QRDBText6;
  TQRLabel* QRLabel3;
  TQRSysData* QRSysData1;

  // Closes Query1, sets DATUM1 to the date in the text (short date format, at 00:00) and VRSTA to
  // the kind, opens it and previews the book. A text that is no date fails with the query closed.
  void PreviewDay(const QString& dateText, const QString& kind);

  void ISPORUCNAKNJIGAAfterPreview();
};

extern TISPORUCNAKNJIGA* ISPORUCNAKNJIGA;
