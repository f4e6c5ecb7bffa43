/*
 * Prints a grid of bag counts in which the variant decides what can be read, while the layout
 * stays the same. The constructor builds the bands, binds the cells to a table and a package
 * count, and opens the table. PreviewVariant recolours the data texts through pointers to members,
 * sets the closing's caption, reruns the count if the variant asks for it, and previews. Colours
 * and caption stay in the report between previews, which is why each call sets them again.
 */
#include "Unit12.h"

#include <algorithm>
#include <array>
#include <vector>

TSPISKOVI* SPISKOVI = nullptr;

namespace {

using DataText = TQRDBText* TSPISKOVI::*;

// An exchange-list variant: the cells shown (the other data texts are hidden), the caption that
// names the closing, and whether the package count is taken anew.
struct ExchangeVariant {
  // Pointers to members name a cell without naming an object, so one constant table serves
  // whichever report is being previewed.
  std::vector<DataText> Shown;
  const char* Closing;
  bool CountsPackages;
};

// In the order of TSPISKOVI::Variant. Only PV SPISAK counts the packages anew; the others leave
// the last count, hidden.
// clang-format off
const std::array<ExchangeVariant, 4> kVariants{{
    {{&TSPISKOVI::QRDBText2, &TSPISKOVI::QRDBText7},                                                  "35700 \"V\" ",  false},
    {{&TSPISKOVI::QRDBText5, &TSPISKOVI::QRDBText10},                                                 "35700 \"PV\" ", true},
    {{&TSPISKOVI::QRDBText12, &TSPISKOVI::QRDBText13, &TSPISKOVI::QRDBText3, &TSPISKOVI::QRDBText8}, "35700 \"Z\" ",  false},
    {{&TSPISKOVI::QRDBText4, &TSPISKOVI::QRDBText9},                                                  "35700 \"PE\" ", false},
}};
// clang-format on

const std::array<DataText, 12> kDataTexts{
    &TSPISKOVI::QRDBText2,  &TSPISKOVI::QRDBText3,  &TSPISKOVI::QRDBText4,  &TSPISKOVI::QRDBText5,
    &TSPISKOVI::QRDBText6,  &TSPISKOVI::QRDBText7,  &TSPISKOVI::QRDBText8,  &TSPISKOVI::QRDBText9,
    &TSPISKOVI::QRDBText10, &TSPISKOVI::QRDBText11, &TSPISKOVI::QRDBText12, &TSPISKOVI::QRDBText13};

const TFontSpec kBold12{"Arial", 12, true};
const TQRFrame kAll{.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};

// Every text of the list is centred in 12 point bold; the grid's cells are framed all round.
TQRLabel* Label(TQRElementOwner* owner, const char* name, TQRBox box, const char* caption) {
  return new TQRLabel(owner, name, box, caption, kBold12, taCenter);
}
TQRLabel* Cell(TQRElementOwner* owner, const char* name, TQRBox box, const char* caption) {
  TQRLabel* label = Label(owner, name, box, caption);
  label->Frame = kAll;
  return label;
}
// Without a frame, for the second row of counts, which stands below the framed cells.
TQRDBText* Count(TQRElementOwner* owner, const char* name, TQRBox box, TDataSet* dataSet, const char* field) {
  return new TQRDBText(owner, name, box, dataSet, field, kBold12, taCenter);
}
TQRDBText* FramedCount(TQRElementOwner* owner, const char* name, TQRBox box, TDataSet* dataSet,
                       const char* field) {
  TQRDBText* text = Count(owner, name, box, dataSet, field);
  text->Frame = kAll;
  return text;
}

} // namespace

TSPISKOVI::TSPISKOVI() {
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("VRECE.DB");
  Query1 = std::make_unique<TQuery>("Query1");
  // PreviewVariant leaves this text as it is, so a new count needs only a close and an open.
  // PAKETI is the field that QRDBText5 and QRDBText10 look up.
  Query1->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS PAKETI FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA = '2-CC' AND PRIMALAC = ''");
  // The report runs over the bag rows. The count query has a single row, so three bag rows would
  // show the same package count three times.
  DataSet = Table1.get();
  TTable* bags = Table1.get();
  TQuery* packages = Query1.get();

  TitleBand1 = new TQRBand(this, "TitleBand1", rbTitle, 28.0);
  QRLabel1 = new TQRLabel(TitleBand1, "QRLabel1", {38.1, 2.1, 84.9, 10.8}, "SPISAK RAZMENE",
                          {"Arial", 14, true}, taCenter);
  QRShape1 = new TQRShape(TitleBand1, "QRShape1", {4.2, 2.1, 10.8, 10.8}, qrsCircle);
  QRShape2 = new TQRShape(TitleBand1, "QRShape2", {152.4, 2.1, 10.8, 10.8}, qrsCircle);
  QRLabel2 = Label(TitleBand1, "QRLabel2", {33.9, 19.1, 27.8, 10.8}, "ZA");
  QRLabel3 = Label(TitleBand1, "QRLabel3", {127.0, 19.1, 32.0, 10.8}, "OTPREMA   I");
  // Left blank until PreviewVariant puts in the caption.
  QRLabel26 = Label(TitleBand1, "QRLabel26", {65.6, 19.1, 48.9, 6.6}, "");

  ColumnHeaderBand1 = new TQRBand(this, "ColumnHeaderBand1", rbColumnHeader, 23.0);
  QRLabel4 = Cell(ColumnHeaderBand1, "QRLabel4", {31.8, 2.1, 99.7, 8.7}, "BROJ VRECA U ZAKLJUCKU");
  QRLabel5 = Cell(ColumnHeaderBand1, "QRLabel5", {131.2, 2.1, 42.6, 8.7}, "BROJ PAKETA");
  QRLabel6 = Cell(ColumnHeaderBand1, "QRLabel6", {2.1, 10.6, 13.0, 13.0}, "OD");
  QRLabel7 = Cell(ColumnHeaderBand1, "QRLabel7", {14.8, 10.6, 13.0, 13.0}, "ZA");
  // Neighbouring cells overlap slightly so that their frames fall together: V starts at 40.2 and
  // is 13.0 wide, ending at 53.2, while R starts at 52.9.
  QRLabel9 = Cell(ColumnHeaderBand1, "QRLabel9", {40.2, 10.6, 13.0, 13.0}, "V");
  QRLabel10 = Cell(ColumnHeaderBand1, "QRLabel10", {52.9, 10.6, 13.0, 13.0}, "R");
  QRLabel11 = Cell(ColumnHeaderBand1, "QRLabel11", {65.6, 10.6, 13.0, 13.0}, "Z");
  QRLabel12 = Cell(ColumnHeaderBand1, "QRLabel12", {78.3, 10.6, 13.0, 13.0}, "z");
  QRLabel13 = Cell(ColumnHeaderBand1, "QRLabel13", {91.0, 10.6, 13.0, 13.0}, "PV");
  QRLabel14 = Cell(ColumnHeaderBand1, "QRLabel14", {103.7, 10.6, 13.0, 13.0}, "P");
  QRLabel15 = Cell(ColumnHeaderBand1, "QRLabel15", {116.4, 10.6, 15.1, 13.0}, "P.E");
  QRLabel16 = Cell(ColumnHeaderBand1, "QRLabel16", {131.2, 10.6, 21.4, 13.0}, "VRED.");
  QRLabel17 = Cell(ColumnHeaderBand1, "QRLabel17", {152.4, 10.6, 21.4, 13.0}, "OBICNIH");
  QRLabel21 = Cell(ColumnHeaderBand1, "QRLabel21", {27.5, 10.6, 13.0, 15.1}, "S");

  DetailBand1 = new TQRBand(this, "DetailBand1", rbDetail, 29.6);
  QRLabel19 = Cell(DetailBand1, "QRLabel19", {2.1, 0.0, 13.0, 13.0}, "24680");
  QRLabel20 = Cell(DetailBand1, "QRLabel20", {14.8, 0.0, 13.0, 13.0}, "35700");
  // Each count is placed twice, framed at the top of the band and unframed from 12.7 down, so a
  // variant has to list both texts of a field to show them.
  QRDBText2 = FramedCount(DetailBand1, "QRDBText2", {40.2, 0.0, 13.0, 13.0}, bags, "VVRECE");
  QRDBText3 = FramedCount(DetailBand1, "QRDBText3", {78.3, 0.0, 13.0, 13.0}, bags, "MALOZVRECE");
  QRDBText4 = FramedCount(DetailBand1, "QRDBText4", {116.4, 0.0, 15.1, 13.0}, bags, "PE VRECE");
  QRDBText5 = FramedCount(DetailBand1, "QRDBText5", {131.2, 0.0, 21.4, 13.0}, packages, "PAKETI");
  QRDBText6 = FramedCount(DetailBand1, "QRDBText6", {152.4, 0.0, 21.4, 13.0}, bags, "PE PAKETI");
  QRDBText7 = Count(DetailBand1, "QRDBText7", {40.2, 12.7, 13.0, 13.0}, bags, "VVRECE");
  QRDBText8 = Count(DetailBand1, "QRDBText8", {78.3, 12.7, 13.0, 13.0}, bags, "MALOZVRECE");
  QRDBText9 = Count(DetailBand1, "QRDBText9", {116.4, 12.7, 15.1, 13.0}, bags, "PE VRECE");
  QRDBText10 = Count(DetailBand1, "QRDBText10", {131.2, 12.7, 21.4, 13.0}, packages, "PAKETI");
  QRDBText11 = Count(DetailBand1, "QRDBText11", {152.4, 12.7, 21.4, 13.0}, bags, "PE PAKETI");
  QRLabel8 = Cell(DetailBand1, "QRLabel8", {27.5, 0.0, 13.0, 13.0}, " ");
  QRLabel22 = Cell(DetailBand1, "QRLabel22", {52.9, 0.0, 13.0, 13.0}, " ");
  QRLabel24 = Cell(DetailBand1, "QRLabel24", {91.0, 0.0, 13.0, 13.0}, " ");
  QRLabel25 = Cell(DetailBand1, "QRLabel25", {103.7, 0.0, 13.0, 13.0}, " ");
  // Z SPISAK shows four texts because it fills two columns, ZVRECE under Z and MALOZVRECE under z.
  QRDBText12 = FramedCount(DetailBand1, "QRDBText12", {65.6, 0.0, 13.0, 13.0}, bags, "ZVRECE");
  QRDBText13 = Count(DetailBand1, "QRDBText13", {65.6, 12.7, 13.0, 13.0}, bags, "ZVRECE");

  // Opened once the elements are bound to it; PreviewVariant neither closes nor reopens it.
  Table1->Open();
}

void TSPISKOVI::PreviewVariant(Variant variant) {
  // The enum value is the row number: PePisma is 3 and takes the last row, with QRDBText4,
  // QRDBText9 and the PE caption.
  const ExchangeVariant& list = kVariants[static_cast<std::size_t>(variant)];
  for (DataText text : kDataTexts) {
    // For V, QRDBText2 and QRDBText7 take the window text colour and the other ten turn white,
    // which does not show on white paper. Hidden texts keep their place and their field.
    const bool shown = std::find(list.Shown.begin(), list.Shown.end(), text) != list.Shown.end();
    (this->*text)->Font.Color = shown ? clWindowText : clWhite;
  }
  QRLabel26->SetCaption(list.Closing);
  if (list.CountsPackages) {
    // Closing first makes Open run the statement again, so the count takes in items entered since
    // the last PV SPISAK.
    Query1->Close();
    Query1->Open();
  }
  Preview();
}
