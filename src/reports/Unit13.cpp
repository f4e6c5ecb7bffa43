/*
 * Lays out a form with three item counts and blank cells to be filled in by hand. Each count comes
 * from a query of its own, whose statement the constructor fixes; several texts read the same
 * query, so one number can appear in more than one place. The constructor opens nothing, so the
 * numbers are there only once PreviewCounts has opened the queries.
 */
#include "Unit13.h"

TKARTAOSTATKA* KARTAOSTATKA = nullptr;

namespace {

const TFontSpec kSmall{"Arial", 8};
const TFontSpec kPlain{"Arial", 10};
const TFontSpec kHeading{"Arial", 11, true};
const TFontSpec kCount{"Arial", 12};
const TQRFrame kTopLeftRight{.DrawTop = true, .DrawLeft = true, .DrawRight = true};
const TQRFrame kBottomLeftRight{.DrawBottom = true, .DrawLeft = true, .DrawRight = true};
const TQRFrame kAll{.DrawTop = true, .DrawBottom = true, .DrawLeft = true, .DrawRight = true};

// The defaults give a centred label without a frame; HandCell overrides both.
TQRLabel* Label(TQRElementOwner* owner, const char* name, TQRBox box, const char* caption, TFontSpec font,
                TQRFrame frame = {}, TAlignment alignment = taCenter) {
  auto* label = new TQRLabel(owner, name, box, caption, font, alignment);
  label->Frame = frame;
  return label;
}

// An empty framed cell for the clerk's entry by hand.
TQRLabel* HandCell(TQRElementOwner* owner, const char* name, TQRBox box) {
  return Label(owner, name, box, " ", kPlain, kAll, taLeftJustify);
}

// At a width of 0.3 the two sides fall almost together, and the rectangle serves as a vertical
// rule.
TQRShape* Rectangle(TQRElementOwner* owner, const char* name, TQRBox box) {
  return new TQRShape(owner, name, box, qrsRectangle);
}

} // namespace

TKARTAOSTATKA::TKARTAOSTATKA() {
  Query1 = std::make_unique<TQuery>("Query1");
  // COUNT leaves out rows where BROJPOSILJKE is null. The selection is by kind alone, so items
  // count whatever their PRIMALAC.
  Query1->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS OSTATAKVV FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA = '1-VV' ");
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS OSTATAKCC FROM PISMA");
  Query2->SQL()->Add("WHERE VRSTA = '2-CC' ");
  Query3 = std::make_unique<TQuery>("Query3");
  Query3->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS OSTATAKRR FROM PISMA");
  Query3->SQL()->Add("WHERE VRSTA = '3-RR' ");
  // A count without GROUP BY returns one row, so the detail band prints once. Query2 and Query3
  // only feed texts.
  DataSet = Query1.get();

  TitleBand1 = new TQRBand(this, "TitleBand1", rbTitle, 32.0);
  // The first line ends at 2.1 + 4.5 = 6.6 and the second starts at 6.35, so the side rules run on
  // without a gap, and no rule divides BROJ from SVEZNJEVA.
  QRLabel1 = Label(TitleBand1, "QRLabel1", {2.1, 2.1, 22.5, 4.5}, "BROJ", kSmall, kTopLeftRight);
  QRLabel2 = Label(TitleBand1, "QRLabel2", {2.1, 6.35, 22.5, 4.5}, "SVEZNJEVA", kSmall, kBottomLeftRight);
  QRLabel3 = Label(TitleBand1, "QRLabel3", {2.1, 10.6, 22.5, 4.5}, "IZVAN", kSmall, kTopLeftRight);
  QRLabel4 = Label(TitleBand1, "QRLabel4", {2.1, 14.8, 22.5, 4.5}, "SVEZNJA", kSmall, kBottomLeftRight);
  QRLabel5 = Label(TitleBand1, "QRLabel5", {23.3, 2.1, 36.2, 4.5}, "PREPOR.POSILJAKA", kSmall, kAll);
  QRLabel6 = Label(TitleBand1, "QRLabel6", {23.3, 6.35, 36.2, 4.5}, "VREDNOSNIH PISMA", kSmall, kAll);
  QRLabel7 = Label(TitleBand1, "QRLabel7", {23.3, 10.6, 36.2, 4.5}, "PREPOR.POSILJAKA", kSmall, kAll);
  QRLabel8 = Label(TitleBand1, "QRLabel8", {23.3, 14.8, 36.2, 4.5}, "VREDNOSNIH PISMA", kSmall, kAll);
  QRLabel9 = Label(TitleBand1, "QRLabel9", {88.9, 2.1, 84.9, 5.3}, "KARTA OSTATKA", {"Arial", 12, true});
  // The four hand cells start at 59.3 and share the tops of the labels beside them: 2.1, 6.35,
  // 10.6 and 14.8.
  QRLabel10 = HandCell(TitleBand1, "QRLabel10", {59.3, 2.1, 17.2, 4.5});
  QRLabel11 = HandCell(TitleBand1, "QRLabel11", {59.3, 14.8, 17.2, 4.5});
  QRLabel13 = HandCell(TitleBand1, "QRLabel13", {59.3, 6.35, 17.2, 4.5});
  QRLabel14 = Label(TitleBand1, "QRLabel14", {103.7, 8.5, 42.6, 5.0}, "OTPREMA   1", kHeading);
  QRLabel15 = Label(TitleBand1, "QRLabel15", {103.7, 12.7, 42.6, 5.0}, "ZA 35700________", kHeading);
  QRLabel16 = Label(TitleBand1, "QRLabel16", {103.7, 16.9, 42.6, 5.0}, "BROJ VRECA_____", kHeading);
  QRLabel17 = Label(TitleBand1, "QRLabel17", {0.0, 25.4, 76.5, 5.0}, "BROJ KOMADA", kHeading, kAll);
  QRLabel12 = HandCell(TitleBand1, "QRLabel12", {59.3, 10.6, 17.2, 4.5});

  ColumnHeaderBand1 = new TQRBand(this, "ColumnHeaderBand1", rbColumnHeader, 10.6);
  QRLabel18 = Label(ColumnHeaderBand1, "QRLabel18", {0.0, 0.0, 25.7, 4.5}, "PREPOR.", kPlain, kTopLeftRight);
  QRLabel19 =
      Label(ColumnHeaderBand1, "QRLabel19", {0.0, 4.2, 25.7, 6.6}, "POSILJAKA", kPlain, kBottomLeftRight);
  QRLabel20 =
      Label(ColumnHeaderBand1, "QRLabel20", {25.4, 0.0, 25.7, 4.5}, "VREDNOSNIH", kPlain, kTopLeftRight);
  QRLabel21 =
      Label(ColumnHeaderBand1, "QRLabel21", {25.4, 4.2, 25.7, 6.6}, "PISAMA", kPlain, kBottomLeftRight);
  // At 10.8 high, this cell spans both lines of the two-part headings to its left, which end at
  // 4.2 + 6.6 = 10.8.
  QRLabel22 = Label(ColumnHeaderBand1, "QRLabel22", {50.8, 0.0, 25.7, 10.8}, "PAKETA", kPlain, kAll);
  QRLabel23 = Label(ColumnHeaderBand1, "QRLabel23", {76.2, 0.0, 48.9, 10.8}, "PRIJEMNI BROJ", kPlain, kAll);
  QRLabel24 = Label(ColumnHeaderBand1, "QRLabel24", {124.9, 0.0, 59.5, 10.8}, "POSTANSKI BROJ", kPlain, kAll);

  // Each rectangle's white inside covers the rules drawn before it where they overlap, which
  // leaves a table of three rows and five columns.
  DetailBand1 = new TQRBand(this, "DetailBand1", rbDetail, 50.8);
  QRShape1 = Rectangle(DetailBand1, "QRShape1", {0.0, 0.0, 184.4, 10.8});
  // Starts at 8.5, above the first rectangle's lower edge at 10.8, and so hides that edge; the
  // first row is left 8.5 high.
  QRShape2 = Rectangle(DetailBand1, "QRShape2", {0.0, 8.5, 184.4, 10.8});
  QRDBText1 = new TQRDBText(DetailBand1, "QRDBText1", {2.1, 10.6, 21.4, 5.0}, Query3.get(), "OSTATAKRR",
                            kCount, taCenter);
  // The same field as QRDBText1, placed below the table, whose last row ends at 19.05 + 13.0 =
  // 32.05.
  QRDBText4 = new TQRDBText(DetailBand1, "QRDBText4", {2.1, 33.9, 19.3, 5.0}, Query3.get(), "OSTATAKRR",
                            kCount, taCenter);
  QRShape3 = Rectangle(DetailBand1, "QRShape3", {76.2, 0.0, 0.3, 15.1});
  QRShape4 = Rectangle(DetailBand1, "QRShape4", {124.9, 0.0, 0.3, 15.1});
  QRShape5 = Rectangle(DetailBand1, "QRShape5", {76.2, 12.7, 0.3, 6.6});
  // Carries on the rule of QRShape3, which ends at 15.1, from 12.7 down to 19.3, the foot of the
  // second row.
  QRShape6 = Rectangle(DetailBand1, "QRShape6", {124.9, 12.7, 0.3, 6.6});
  QRLabel26 = Label(DetailBand1, "QRLabel26", {84.7, 2.1, 36.2, 4.5}, "PO POPISU", kPlain);
  QRLabel27 = Label(DetailBand1, "QRLabel27", {84.7, 10.6, 36.2, 4.5}, "PO POPISU", kPlain);
  QRShape7 = Rectangle(DetailBand1, "QRShape7", {25.4, 0.0, 0.3, 19.3});
  QRShape8 = Rectangle(DetailBand1, "QRShape8", {50.8, 0.0, 0.3, 19.3});
  QRShape9 = Rectangle(DetailBand1, "QRShape9", {0.0, 19.05, 184.4, 13.0});
  QRLabel28 = Label(DetailBand1, "QRLabel28", {84.7, 23.3, 36.2, 4.5}, "PO POPISU", kPlain);
  QRShape10 = Rectangle(DetailBand1, "QRShape10", {25.4, 19.05, 0.3, 13.0});
  QRShape11 = Rectangle(DetailBand1, "QRShape11", {50.8, 19.05, 0.3, 13.0});
  QRShape12 = Rectangle(DetailBand1, "QRShape12", {76.2, 19.05, 0.3, 13.0});
  QRShape13 = Rectangle(DetailBand1, "QRShape13", {124.9, 19.05, 0.3, 13.0});

  // From here the owner is the report itself and not a band, so the tops are not measured within
  // the detail band: 57.15 is already beyond its height of 50.8.
  QRDBText2 =
      new TQRDBText(this, "QRDBText2", {40.2, 57.15, 19.3, 5.0}, Query1.get(), "OSTATAKVV", kCount, taCenter);
  QRSysData1 = new TQRSysData(this, "QRSysData1", {127.0, 2.1, 25.7, 8.7}, qrsDate, {"Arial", 10, true},
                              taLeftJustify);
  // Shares the top 88.9 with QRDBText7 and ends at 40.2 + 19.3 = 59.5, short of 67.7 where the
  // other begins, so the two counts stand side by side.
  QRDBText6 =
      new TQRDBText(this, "QRDBText6", {40.2, 88.9, 19.3, 5.0}, Query1.get(), "OSTATAKVV", kCount, taCenter);
  QRDBText7 =
      new TQRDBText(this, "QRDBText7", {67.7, 88.9, 19.3, 5.0}, Query2.get(), "OSTATAKCC", kCount, taCenter);
  QRDBText3 =
      new TQRDBText(this, "QRDBText3", {67.7, 78.3, 19.3, 5.0}, Query2.get(), "OSTATAKCC", kCount, taCenter);
}

void TKARTAOSTATKA::PreviewCounts() {
  Query1->Close();
  Query2->Close();
  Query3->Close();
  // The statements are those set at construction; reopening counts the items as they are now. All
  // three have to be open before Preview, since the page has texts of each.
  Query1->Open();
  Query2->Open();
  Query3->Open();
  Preview();
}
