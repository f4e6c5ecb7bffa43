/*
 * Lays out a printed list over one query and a closing total over a second one. The constructor
 * creates the queries without statements and binds the elements to them by field name;
 * PreviewVariant then supplies both statements, opens the queries and shows the report. The
 * queries run independently, so the two selections in a table row have to pick the same items for
 * the total to match the list.
 */
#include "Unit10.h"

#include "ListAndTotal.h"

#include <array>

TPOPIS* POPIS = nullptr;

namespace {

// The selection lines of the list and of its total, in the order of TPOPIS::Variant. They differ
// only in their spelling.
struct ListVariant {
  // Becomes the second line of the statement, after SELECT * FROM PISMA.
  const char* List;
  const char* Total;
};
// clang-format off
const std::array<ListVariant, 5> kVariants{{
    {"WHERE VRSTA = \"1-VV\" and primalac = \"\"",                 "WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"\""},
    {"WHERE VRSTA = \"2-CC\"  AND PRIMALAC = \"\"",                "WHERE VRSTA = \"2-CC\"  AND PRIMALAC = \"\""},
    {"WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"",                "WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\""},
    {"WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"\"",   "WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"\""},
    {"WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"DA\"", "WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"DA\""},
}};
// clang-format on

} // namespace

TPOPIS::TPOPIS() {
  Query1 = std::make_unique<TQuery>("Query1");
  Query2 = std::make_unique<TQuery>("Query2");
  // Query1 drives the detail band, while Query2 is read in the summary alone. Both stay owned by
  // their unique_ptr.
  DataSet = Query1.get();

  TitleBand1 = new TQRBand(this, "TitleBand1", rbTitle, 10.6);
  QRLabel1 = new TQRLabel(TitleBand1, "QRLabel1", {16.9, 2.1, 135.7, 8.7},
                          "POPIS PISAMA POSTA 24680 VORANJE 7", {"Arial", 12, true}, taCenter);

  ColumnHeaderBand1 = new TQRBand(this, "ColumnHeaderBand1", rbColumnHeader, 10.6);
  QRLabel2 = new TQRLabel(ColumnHeaderBand1, "QRLabel2", {23.3, 2.1, 38.4, 4.5}, "BROJ PISMA", {"Arial", 10},
                          taCenter);
  QRLabel3 = new TQRLabel(ColumnHeaderBand1, "QRLabel3", {63.5, 2.1, 36.2, 4.5}, "PRIJEMNI BROJ",
                          {"Arial", 10}, taCenter);
  QRLabel5 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel5", {2.1, 2.1, 14.3, 4.5}, "RED.BR.", {"Arial", 10}, taCenter);

  DetailBand1 = new TQRBand(this, "DetailBand1", rbDetail, 6.6);
  QRDBText1 = new TQRDBText(DetailBand1, "QRDBText1", {23.3, 0.0, 38.4, 4.5}, Query1.get(), "BROJPOSILJKE",
                            {"Perpetua Titling MT", 10}, taCenter);
  QRDBText2 = new TQRDBText(DetailBand1, "QRDBText2", {63.5, 0.0, 31.8, 4.5}, Query1.get(), "PRPOSTA",
                            {"Perpetua Titling MT", 10}, taCenter);
  QRSysData1 = new TQRSysData(DetailBand1, "QRSysData1", {4.2, 0.0, 0.0, 4.2}, qrsDetailNo,
                              {"Perpetua Titling MT", 10}, taLeftJustify);
  // The box is given zero width, so the size has to come from the text.
  QRSysData1->AutoSize = true;

  SummaryBand1 = new TQRBand(this, "SummaryBand1", rbSummary, 8.5);
  // ZBIR1 is the alias in the count statement of PreviewVariant; the two names have to agree.
  QRDBText3 = new TQRDBText(SummaryBand1, "QRDBText3", {23.3, 0.0, 38.4, 6.6}, Query2.get(), "ZBIR1",
                            {"Arial", 10}, taCenter);
  QRLabel4 =
      new TQRLabel(SummaryBand1, "QRLabel4", {0.0, 0.0, 21.4, 6.6}, "UKUPNO:", {"Arial", 10}, taCenter);

  QRSysData2 =
      new TQRSysData(this, "QRSysData2", {33.9, 4.2, 0.0, 5.3}, qrsDate, {"Arial", 12, true}, taLeftJustify);
  QRSysData2->AutoSize = true;
  QRShape1 = new TQRShape(this, "QRShape1", {8.5, 4.2, 10.8, 8.7}, qrsCircle);
}

void TPOPIS::PreviewVariant(Variant variant) {
  // The enum value is the row number: PePaketiVanVrece is 4 and takes the fifth row, whose VAN
  // VRECE is DA. A new variant needs its row at the same position.
  const ListVariant& list = kVariants[static_cast<std::size_t>(variant)];
  OpenListAndTotal(*Query1, list.List, *Query2, "SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA", list.Total);
  Preview();
}
