/*
 * Builds the layout of a printed list over PISMA once, then previews it for whichever date and
 * kind a caller names. The constructor writes the parametrised query and hangs labels and data
 * texts on the title, heading and detail bands. PreviewDay fills the two parameters, runs the
 * query and starts the preview. When the preview ends, a callback brings back the intake window
 * through the global PISMADOSTAVA, so that window has to exist by then.
 */
#include "Unit5.h"

#include "Unit4.h"
#include "platform/ui/SysUtils.h"

TISPORUCNAKNJIGA* ISPORUCNAKNJIGA = nullptr;

TISPORUCNAKNJIGA::TISPORUCNAKNJIGA() {
  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("SELECT * FROM PISMA");
  // Rows lacking a number or a recipient stay out of the book. DATUM is compared for equality, so
  // the parameter must carry exactly the stored date and time.
  Query1->SQL()->Add("WHERE DATUM =:DATUM1 AND VRSTA =:VRSTA and BROJPOSILJKE <> '' AND PRIMALAC <> ''");
  // DataSet only borrows the query; Query1 keeps the ownership and must outlive its use by the
  // report.
  DataSet = Query1.get();
  AfterPreview = [this] { ISPORUCNAKNJIGAAfterPreview(); };

  const TFontSpec arial10{"Arial", 10};
  const TFontSpec perpetua10{"Perpetua Titling MT", 10};

  TitleBand1 = new TQRBand(this, "TitleBand1", rbTitle, 10.6);
  QRLabel1 = new TQRLabel(TitleBand1, "QRLabel1", {23.3, 2.1, 125.1, 6.6},
                          "ISPORUCNA KNJIGA ZA POSTU 24680 VORANJE 7", {"Arial", 11, true}, taCenter);

  ColumnHeaderBand1 = new TQRBand(this, "ColumnHeaderBand1", rbColumnHeader, 10.6);
  QRLabel9 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel9", {19.1, 2.1, 34.1, 4.5}, "BROJ POSILJKE", arial10, taCenter);
  QRLabel8 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel8", {52.9, 2.1, 17.2, 4.5}, "PRPOSTA", arial10, taCenter);
  QRLabel7 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel7", {72.0, 2.1, 34.1, 4.5}, "PRIMALAC", arial10, taCenter);
  QRLabel6 = new TQRLabel(ColumnHeaderBand1, "QRLabel6", {108.0, 2.1, 10.8, 4.5}, "VR", arial10, taCenter);
  QRLabel5 = new TQRLabel(ColumnHeaderBand1, "QRLabel5", {120.7, 2.1, 11.4, 4.5}, "OTK", arial10, taCenter);
  QRLabel4 = new TQRLabel(ColumnHeaderBand1, "QRLabel4", {133.3, 2.1, 10.8, 4.5}, "ZAD", arial10, taCenter);
  QRLabel2 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel2", {152.4, 2.1, 21.4, 4.5}, "DATUM/POTPIS", arial10, taCenter);

  DetailBand1 = new TQRBand(this, "DetailBand1", rbDetail, 10.6);
  // REDNIBROJ and VRSTAR print without a heading. The other columns share or nearly share their
  // left offset with the heading above, for example 72.0 for PRIMALAC, so a heading and its text
  // have to be moved together.
  QRDBText8 = new TQRDBText(DetailBand1, "QRDBText8", {0.0, 2.1, 8.7, 4.5}, Query1.get(), "REDNIBROJ",
                            arial10, taCenter);
  QRDBText7 = new TQRDBText(DetailBand1, "QRDBText7", {10.6, 2.1, 8.7, 4.5}, Query1.get(), "VRSTAR", arial10,
                            taLeftJustify);
  QRDBText1 = new TQRDBText(DetailBand1, "QRDBText1", {23.3, 2.1, 32.0, 4.5}, Query1.get(), "BROJPOSILJKE",
                            perpetua10, taCenter);
  QRDBText2 = new TQRDBText(DetailBand1, "QRDBText2", {55.0, 2.1, 15.1, 4.5}, Query1.get(), "PRPOSTA",
                            perpetua10, taCenter);
  QRDBText3 = new TQRDBText(DetailBand1, "QRDBText3", {72.0, 2.1, 34.1, 4.5}, Query1.get(), "PRIMALAC",
                            perpetua10, taCenter);
  QRDBText4 = new TQRDBText(DetailBand1, "QRDBText4", {108.0, 2.1, 10.6, 4.5}, Query1.get(), "VREDNOST",
                            perpetua10, taCenter);
  QRDBText5 = new TQRDBText(DetailBand1, "QRDBText5", {120.7, 2.1, 10.8, 4.5}, Query1.get(), "OTKUPNINA",
                            perpetua10, taCenter);
  QRDBText6 = new TQRDBText(DetailBand1, "QRDBText6", {133.3, 2.1, 10.8, 4.5}, Query1.get(), "ZADUZENJE",
                            perpetua10, taCenter);
  // Thirty underscores that come from no field: the same blank rule prints on each line, under
  // DATUM/POTPIS.
  QRLabel3 = new TQRLabel(DetailBand1, "QRLabel3", {146.1, 2.1, 34.1, 4.5}, QString(30, u'_'), arial10,
                          taLeftJustify);

  QRSysData1 = new TQRSysData(this, "QRSysData1", {135.5, 2.1, 57.4, 10.8}, qrsDateTime, {"Arial", 11, true},
                              taCenter);
}

void TISPORUCNAKNJIGA::PreviewDay(const QString& dateText, const QString& kind) {
  // The query stays open after a preview, so it is closed here first; the later Open then runs it
  // afresh with the new parameters and picks up items entered since.
  Query1->Close();
  Query1->ParamByName("DATUM1")->SetAsDateTime(QDateTime(StrToDate(dateText), QTime(0, 0)));
  Query1->ParamByName("VRSTA")->SetAsString(kind);
  Query1->Open();
  Preview();
}

void TISPORUCNAKNJIGA::ISPORUCNAKNJIGAAfterPreview() {
  PISMADOSTAVA->Show();
}
