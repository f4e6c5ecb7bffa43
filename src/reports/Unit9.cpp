/*
 * Previews a closing card whose wording, counts and colours come from a table with one row per
 * variant. The constructor lays out the form once and ties the printed counts to three queries,
 * which it leaves closed and without a statement. PreviewVariant then refills those queries from
 * the chosen row, changes captions and text colours on the same elements and calls Preview. The
 * field aliases in the statements must agree with the field names given to the elements, since
 * only the spelling links them.
 */
#include "Unit9.h"

#include <array>
#include <vector>

TKARTA* KARTA = nullptr;

namespace {

// The member pointer lets the constant table name a label before any card exists; PreviewVariant
// applies it to its own object.
struct CardCaption {
  TQRLabel* TKARTA::*Label;
  const char* Caption;
};

// A closing-card variant. Each query counts the items of its selection; Query3 without one stays
// closed with an empty statement. Some captions are set before the queries are opened, some after.
struct CardVariant {
  // A null entry means no statement for that query. The first is set in all four rows, as Query1
  // drives the detail band.
  std::array<const char*, 3> Selections; // of Query1, Query2, Query3
  std::vector<CardCaption> BeforeOpening;
  std::vector<CardCaption> AfterOpening;
  // By position, not element number: PE PISMA's {shown, hidden, hidden, shown} leaves Query1's two
  // counts visible and hides Query2's two. QRDBText3 and QRDBText7 are not covered.
  std::array<TColor, 4> Counts; // QRDBText2, QRDBText1, QRDBText4, QRDBText6
};

constexpr TColor shown = clWindowText;
// White text on the white page: the count is still fetched and placed, but cannot be seen.
constexpr TColor hidden = clWhite;

// In the order of TKARTA::Variant.
// clang-format off
const std::array<CardVariant, 4> kVariants{{
    // V KARTA
    {{"WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"\"",
      "WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"",
      nullptr},
     {{&TKARTA::QRLabel25, "V"}},
     {{&TKARTA::QRLabel20, "VREDNOSNA PISMA"}},
     {shown, shown, shown, shown}},
    // PV KARTA
    {{"WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"0\"",
      "WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"0\"",
      "WHERE VRSTA = \"2-CC\"  AND PRIMALAC = \"\""},
     {{&TKARTA::QRLabel25, "PV"}},
     {{&TKARTA::QRLabel22, "PAKETA"}},
     {hidden, hidden, hidden, hidden}},
    // PE PISMA
    {{"WHERE VRSTA = \"4-PE\"  AND PRIMALAC = \"\"  AND PISMA.\"VAN VRECE\" = \"\"",
      "WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"",
      nullptr},
     {{&TKARTA::QRLabel25, "PE"}, {&TKARTA::QRLabel20, "PE"}, {&TKARTA::QRLabel22, "PAKETA"}},
     {},
     {shown, hidden, hidden, shown}},
    // PE PAKETI(VAN VRECE)
    {{"WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"0\"",
      "WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"0\"",
      "WHERE VRSTA = \"4-PE\"  AND PRIMALAC = \"\"  AND PISMA.\"VAN VRECE\" = \"DA\""},
     {{&TKARTA::QRLabel25, "PE(PV)"}, {&TKARTA::QRLabel22, "PE PAKETA"}, {&TKARTA::QRLabel20, "VREDNOSNIH"}},
     {},
     {hidden, hidden, hidden, hidden}},
}};
// clang-format on

const TQRFrame kTopLeftRight{.DrawTop = true, .DrawLeft = true, .DrawRight = true};
// Complements kTopLeftRight: two labels with these frames, one under the other, read as a single
// two-line cell without a rule between.
const TQRFrame kBottomLeftRight{.DrawBottom = true, .DrawLeft = true, .DrawRight = true};
const TQRFrame kAll{.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};

} // namespace

TKARTA::TKARTA() {
  Query1 = std::make_unique<TQuery>("Query1");
  Query2 = std::make_unique<TQuery>("Query2");
  Query3 = std::make_unique<TQuery>("Query3");
  // A bare COUNT yields one row even when nothing matches, so the detail band is printed once,
  // with 0 as the count.
  DataSet = Query1.get();

  TitleBand1 = new TQRBand(this, "TitleBand1", rbTitle, 32.0);
  // Boxes overlap slightly so that their borders coincide: this one ends at 2.1 + 4.5 = 6.6 mm and
  // the next starts at 6.3.
  QRLabel1 = new TQRLabel(TitleBand1, "QRLabel1", {2.1, 2.1, 22.5, 4.5}, "BROJ", {"Arial", 8}, taCenter);
  QRLabel1->Frame = kTopLeftRight;
  QRLabel2 = new TQRLabel(TitleBand1, "QRLabel2", {2.1, 6.3, 22.5, 4.5}, "SVEZNJEVA", {"Arial", 8}, taCenter);
  QRLabel2->Frame = kBottomLeftRight;
  QRLabel3 = new TQRLabel(TitleBand1, "QRLabel3", {2.1, 10.6, 22.5, 4.5}, "IZVAN", {"Arial", 8}, taCenter);
  QRLabel3->Frame = kTopLeftRight;
  QRLabel4 = new TQRLabel(TitleBand1, "QRLabel4", {2.1, 14.8, 22.5, 4.5}, "SVEZNJA", {"Arial", 8}, taCenter);
  QRLabel4->Frame = kBottomLeftRight;
  QRLabel5 = new TQRLabel(TitleBand1, "QRLabel5", {23.3, 2.1, 36.2, 4.5}, "PREPOR.POSILJAKA", {"Arial", 8},
                          taCenter);
  QRLabel5->Frame = kAll;
  QRLabel6 = new TQRLabel(TitleBand1, "QRLabel6", {23.3, 6.3, 36.2, 4.5}, "VREDNOSNIH PISMA", {"Arial", 8},
                          taCenter);
  QRLabel6->Frame = kAll;
  QRLabel7 = new TQRLabel(TitleBand1, "QRLabel7", {23.3, 10.6, 36.2, 4.5}, "PREPOR.POSILJAKA", {"Arial", 8},
                          taCenter);
  QRLabel7->Frame = kAll;
  QRLabel8 = new TQRLabel(TitleBand1, "QRLabel8", {23.3, 14.8, 36.2, 4.5}, "VREDNOSNIH PISMA", {"Arial", 8},
                          taCenter);
  QRLabel8->Frame = kAll;
  QRLabel9 = new TQRLabel(TitleBand1, "QRLabel9", {88.9, 2.1, 84.9, 5.3}, "KARTA _____ZAKLJUCKA",
                          {"Arial", 12, true}, taCenter);
  // The single blank leaves the framed box empty. The four boxes at 59.3 mm belong to the rows by
  // their top, not their number: QRLabel10, QRLabel13, QRLabel12, QRLabel11 from top to bottom.
  QRLabel10 =
      new TQRLabel(TitleBand1, "QRLabel10", {59.3, 2.1, 17.2, 4.5}, " ", {"Arial", 10}, taLeftJustify);
  QRLabel10->Frame = kAll;
  QRLabel11 =
      new TQRLabel(TitleBand1, "QRLabel11", {59.3, 14.8, 17.2, 4.5}, " ", {"Arial", 10}, taLeftJustify);
  QRLabel11->Frame = kAll;
  QRLabel13 =
      new TQRLabel(TitleBand1, "QRLabel13", {59.3, 6.3, 17.2, 4.5}, " ", {"Arial", 10}, taLeftJustify);
  QRLabel13->Frame = kAll;
  QRLabel14 = new TQRLabel(TitleBand1, "QRLabel14", {103.7, 8.5, 42.6, 5.0}, "OTPREMA   1",
                           {"Arial", 11, true}, taCenter);
  QRLabel15 = new TQRLabel(TitleBand1, "QRLabel15", {103.7, 12.7, 42.6, 5.0}, "ZA 35700________",
                           {"Arial", 11, true}, taCenter);
  QRLabel16 = new TQRLabel(TitleBand1, "QRLabel16", {103.7, 16.9, 42.6, 5.0}, "BROJ VRECA_____",
                           {"Arial", 11, true}, taCenter);
  QRLabel17 = new TQRLabel(TitleBand1, "QRLabel17", {0.0, 25.4, 76.5, 5.0}, "BROJ KOMADA",
                           {"Arial", 11, true}, taCenter);
  QRLabel17->Frame = kAll;
  QRLabel12 =
      new TQRLabel(TitleBand1, "QRLabel12", {59.3, 10.6, 17.2, 4.5}, " ", {"Arial", 10}, taLeftJustify);
  QRLabel12->Frame = kAll;
  // Lies over the heading QRLabel9, at the same top and inside its width: 118.5 to 131.5 mm within
  // 88.9 to 173.8. Empty until PreviewVariant writes the variant code.
  QRLabel25 =
      new TQRLabel(TitleBand1, "QRLabel25", {118.5, 2.1, 13.0, 5.3}, "", {"Arial", 12, true}, taCenter);

  ColumnHeaderBand1 = new TQRBand(this, "ColumnHeaderBand1", rbColumnHeader, 10.6);
  // Columns start at 0, 25.4, 50.8, 76.2 and 124.9 mm, each slightly wider than the step to the
  // next, so neighbouring frames share a line. The vertical rules in the detail band repeat these
  // positions; move both together.
  QRLabel18 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel18", {0.0, 0.0, 25.7, 4.5}, "PREPOR.", {"Arial", 10}, taCenter);
  QRLabel18->Frame = kTopLeftRight;
  QRLabel19 = new TQRLabel(ColumnHeaderBand1, "QRLabel19", {0.0, 4.2, 25.7, 6.6}, "POSILJAKA", {"Arial", 10},
                           taCenter);
  QRLabel19->Frame = kBottomLeftRight;
  QRLabel20 = new TQRLabel(ColumnHeaderBand1, "QRLabel20", {25.4, 0.0, 25.7, 4.5}, "VREDNOSNIH",
                           {"Arial", 10}, taCenter);
  QRLabel20->Frame = kTopLeftRight;
  QRLabel21 =
      new TQRLabel(ColumnHeaderBand1, "QRLabel21", {25.4, 4.2, 25.7, 6.6}, "PISAMA", {"Arial", 10}, taCenter);
  QRLabel21->Frame = kBottomLeftRight;
  QRLabel22 = new TQRLabel(ColumnHeaderBand1, "QRLabel22", {50.8, 0.0, 25.7, 10.8}, "PAKETA", {"Arial", 10},
                           taCenter);
  QRLabel22->Frame = kAll;
  QRLabel23 = new TQRLabel(ColumnHeaderBand1, "QRLabel23", {76.2, 0.0, 48.9, 10.8}, "PRIJEMNI BROJ",
                           {"Arial", 10}, taCenter);
  QRLabel23->Frame = kAll;
  QRLabel24 = new TQRLabel(ColumnHeaderBand1, "QRLabel24", {124.9, 0.0, 59.5, 10.8}, "POSTANSKI BROJ",
                           {"Arial", 10}, taCenter);
  QRLabel24->Frame = kAll;

  DetailBand1 = new TQRBand(this, "DetailBand1", rbDetail, 33.9);
  QRShape1 = new TQRShape(DetailBand1, "QRShape1", {0.0, 0.0, 184.4, 10.8}, qrsRectangle);
  QRShape2 = new TQRShape(DetailBand1, "QRShape2", {0.0, 8.5, 184.4, 10.8}, qrsRectangle);
  QRDBText1 = new TQRDBText(DetailBand1, "QRDBText1", {2.1, 10.6, 23.5, 4.5}, Query2.get(), "ZBIR1",
                            {"Arial", 10}, taCenter);
  QRDBText4 = new TQRDBText(DetailBand1, "QRDBText4", {2.1, 21.2, 23.5, 4.5}, Query2.get(), "ZBIR1",
                            {"Arial", 10}, taCenter);
  // A width of 0.3 mm is 3 tenths, under the 4 the painter needs for a white inside, so this is
  // drawn as a solid rule. QRShape5 carries it on from 12.7 to 19.3 mm.
  QRShape3 = new TQRShape(DetailBand1, "QRShape3", {76.2, 0.0, 0.3, 15.1}, qrsRectangle);
  QRShape4 = new TQRShape(DetailBand1, "QRShape4", {124.9, 0.0, 0.3, 15.1}, qrsRectangle);
  QRShape5 = new TQRShape(DetailBand1, "QRShape5", {76.2, 12.7, 0.3, 6.6}, qrsRectangle);
  QRShape6 = new TQRShape(DetailBand1, "QRShape6", {124.9, 12.7, 0.3, 6.6}, qrsRectangle);
  QRLabel26 =
      new TQRLabel(DetailBand1, "QRLabel26", {84.7, 2.1, 36.2, 4.5}, "PO POPISU", {"Arial", 10}, taCenter);
  QRLabel27 =
      new TQRLabel(DetailBand1, "QRLabel27", {84.7, 10.6, 36.2, 4.5}, "PO POPISU", {"Arial", 10}, taCenter);
  QRShape7 = new TQRShape(DetailBand1, "QRShape7", {25.4, 0.0, 0.3, 19.3}, qrsRectangle);
  QRShape8 = new TQRShape(DetailBand1, "QRShape8", {50.8, 0.0, 0.3, 19.3}, qrsRectangle);

  // Page elements count from the paper's corner, not the band's. With a 12.7 mm margin, a 32.0
  // title and a 10.6 column header above it, the detail band starts at 55.3, so 57.1 falls 1.8 mm
  // into its first row. A change of margin or band height means moving these too.
  QRDBText2 = new TQRDBText(this, "QRDBText2", {40.2, 57.1, 19.3, 4.5}, Query1.get(), "ZBIR", {"Arial", 10},
                            taCenter);
  QRSysData1 =
      new TQRSysData(this, "QRSysData1", {63.5, 2.1, 25.7, 8.7}, qrsDate, {"Arial", 10, true}, taLeftJustify);
  QRDBText3 = new TQRDBText(this, "QRDBText3", {65.6, 57.1, 19.3, 4.5}, Query3.get(), "ZBIR2", {"Arial", 10},
                            taCenter);
  // The same count again below the grid: 76.2 - 55.3 = 20.9 mm into the band, nearly level with
  // QRDBText4 at 21.2.
  QRDBText6 = new TQRDBText(this, "QRDBText6", {40.2, 76.2, 19.3, 4.5}, Query1.get(), "ZBIR", {"Arial", 10},
                            taCenter);
  QRDBText7 = new TQRDBText(this, "QRDBText7", {65.6, 76.2, 19.3, 4.5}, Query3.get(), "ZBIR2", {"Arial", 10},
                            taCenter);
}

void TKARTA::PreviewVariant(Variant variant) {
  const CardVariant& card = kVariants[static_cast<std::size_t>(variant)];
  const std::array<TQuery*, 3> queries{Query1.get(), Query2.get(), Query3.get()};
  // The aliases are the field names the data elements ask for: ZBIR in QRDBText2, ZBIR1 in
  // QRDBText1, ZBIR2 in QRDBText3.
  const std::array<const char*, 3> counts{"SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA",
                                          "SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA",
                                          "SELECT COUNT(BROJPOSILJKE) AS ZBIR2 FROM PISMA"};
  // All three are closed before any statement changes, so no result of the previous variant stays
  // open, not even in a query this one leaves unused.
  for (TQuery* query : queries)
    query->Close();
  // Add appends, so without this the previous variant's lines would stay in front of the new ones.
  for (TQuery* query : queries)
    query->SQL()->Clear();
  for (std::size_t i = 0; i < queries.size(); ++i) {
    // True for Query3 in V KARTA and PE PISMA; the opening loop below makes the same test, so an
    // empty statement is not opened.
    if (!card.Selections[i]) continue;
    queries[i]->SQL()->Add(counts[i]);
    queries[i]->SQL()->Add(card.Selections[i]);
  }
  for (const CardCaption& caption : card.BeforeOpening)
    (this->*caption.Label)->SetCaption(caption.Caption);
  for (std::size_t i = 0; i < queries.size(); ++i)
    if (card.Selections[i]) queries[i]->Open();
  for (const CardCaption& caption : card.AfterOpening)
    (this->*caption.Label)->SetCaption(caption.Caption);
  QRDBText2->Font.Color = card.Counts[0];
  QRDBText1->Font.Color = card.Counts[1];
  QRDBText4->Font.Color = card.Counts[2];
  QRDBText6->Font.Color = card.Counts[3];
  Preview();
}
