/*
 * Builds the layout of a list report in code and previews it for one of three kinds. The
 * constructor ties the bands and texts to two queries, one for the rows and one for their count;
 * PreviewVariant then replaces both statements with ones sharing a condition, so the count matches
 * the list.
 */
#include "Unit8.h"

#include "ListAndTotal.h"
#include "platform/db/StoreFields.h"

#include <array>

TOSTATAK* OSTATAK = nullptr;

namespace {

// The condition line of each kind, in the order of TOSTATAK::Variant.
const std::array<const char*, 3> kConditions{
    "WHERE VRSTA = \"1-VV\" and brojposiljke <> \"\"",
    "WHERE VRSTA = \"2-CC\" and brojposiljke <> \"\"",
    "WHERE VRSTA = \"3-RR\" and brojposiljke <> \"\"",
};

} // namespace

TOSTATAK::TOSTATAK() {
  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("SELECT * FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA =:VRSTA");
  // The constructor opens Query1, so its parameter needs a value; "0" is none of the kinds in
  // kConditions.
  Query1->ParamByName("VRSTA")->SetAsString("0");
  Query1->SetFieldDefs(FieldDefsOf(PismaLayout()));
  Query2 = std::make_unique<TQuery>("Query2");
  // Left closed here; the count statement in PreviewVariant must keep the alias suma, which
  // QRDBText3 reads.
  Query2->SQL()->Add("select count(brojposiljke) as suma from pisma");
  DataSet = Query1.get();

  TitleBand1 = new TQRBand(this, "TitleBand1", rbTitle, 10.6);
  QRLabel1 = new TQRLabel(TitleBand1, "QRLabel1", {25.4, 2.1, 78.3, 5.3},
                          "OSTATAK PISAMA U POSTI 24680 VORANJE 7", {"Arial", 12, true}, taLeftJustify);

  ColumnHeaderBand1 = new TQRBand(this, "ColumnHeaderBand1", rbColumnHeader, 10.6);
  QRLabel2 = new TQRLabel(ColumnHeaderBand1, "QRLabel2", {25.4, 2.1, 29.9, 4.5}, "BROJ PISMA", {"Arial", 10},
                          taCenter);
  QRLabel3 = new TQRLabel(ColumnHeaderBand1, "QRLabel3", {59.3, 2.1, 29.9, 4.5}, "PR.POSTA", {"Arial", 10},
                          taCenter);

  DetailBand1 = new TQRBand(this, "DetailBand1", rbDetail, 10.6);
  QRDBText1 = new TQRDBText(DetailBand1, "QRDBText1", {25.4, 2.1, 29.9, 6.6}, Query1.get(), "BROJPOSILJKE",
                            {"Perpetua Titling MT", 10}, taCenter);
  QRDBText2 = new TQRDBText(DetailBand1, "QRDBText2", {61.4, 2.1, 29.9, 6.6}, Query1.get(), "PRPOSTA",
                            {"Perpetua Titling MT", 10}, taCenter);
  QRSysData2 =
      new TQRSysData(DetailBand1, "QRSysData2", {6.35, 2.1, 17.2, 6.6}, qrsDetailNo, {"Arial", 10}, taCenter);

  SummaryBand1 = new TQRBand(this, "SummaryBand1", rbSummary, 10.6);
  QRDBText3 = new TQRDBText(SummaryBand1, "QRDBText3", {25.4, 2.1, 32.0, 6.6}, Query2.get(), "suma",
                            {"Arial", 10}, taCenter);
  QRLabel4 =
      new TQRLabel(SummaryBand1, "QRLabel4", {6.35, 2.1, 15.3, 4.5}, "SVEGA:", {"Arial", 10}, taLeftJustify);

  // Owned by the report, not by a band, so its box is measured from the paper's corner and it
  // prints on every page.
  QRSysData1 =
      new TQRSysData(this, "QRSysData1", {152.4, 2.1, 34.1, 8.7}, qrsDateTime, {"Arial", 10}, taLeftJustify);

  Query1->Open();
}

void TOSTATAK::PreviewVariant(Variant variant) {
  // The enum value is the index: Paketi is 1 and picks the "2-CC" line, so both orders must change
  // together.
  const char* condition = kConditions[static_cast<std::size_t>(variant)];
  OpenListAndTotal(*Query1, condition, *Query2, "SELECT count(brojposiljke) as suma FROM PISMA", condition);
  Preview();
}
