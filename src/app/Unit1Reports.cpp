// The report commands of the main window: each re-configures one report and previews it.

#include "Unit1.h"
#include "reports/Unit10.h"
#include "reports/Unit12.h"
#include "reports/Unit13.h"
#include "reports/Unit8.h"
#include "reports/Unit9.h"

#include <algorithm>
#include <initializer_list>

namespace {

// The three count queries of the closing card are closed and emptied first by every command.
void CloseAndClear(TKARTA* card) {
  card->Query1->Close();
  card->Query2->Close();
  card->Query3->Close();
  card->Query1->SQL()->Clear();
  card->Query2->SQL()->Clear();
  card->Query3->SQL()->Clear();
}

// The list reports' commands close both queries, give the list all fields of the items it selects
// and the total the count of its own selection, and open both.
void OpenListAndTotal(TQuery& list, TQuery& total, const QString& listSelection, const QString& count,
                      const QString& totalSelection) {
  list.Close();
  total.Close();
  list.SQL()->Clear();
  total.SQL()->Clear();
  list.SQL()->Add("SELECT * FROM PISMA");
  list.SQL()->Add(listSelection);
  total.SQL()->Add(count);
  total.SQL()->Add(totalSelection);
  list.Open();
  total.Open();
}

// The five item-list commands differ only in their selection lines.
void ShowItemList(const QString& selection1, const QString& selection2) {
  OpenListAndTotal(*POPIS->Query1, *POPIS->Query2, selection1,
                   "SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA", selection2);
  POPIS->Preview();
}

// Every exchange-list command sets the colour of all twelve data texts, so what shows depends on
// the last command alone: the cells of its closing in black, the others white.
void ShowExchangeCells(std::initializer_list<TQRDBText*> shown, const QString& closing) {
  for (TQRDBText* text :
       {SPISKOVI->QRDBText2, SPISKOVI->QRDBText3, SPISKOVI->QRDBText4, SPISKOVI->QRDBText5,
        SPISKOVI->QRDBText6, SPISKOVI->QRDBText7, SPISKOVI->QRDBText8, SPISKOVI->QRDBText9,
        SPISKOVI->QRDBText10, SPISKOVI->QRDBText11, SPISKOVI->QRDBText12, SPISKOVI->QRDBText13})
    text->Font.Color = std::find(shown.begin(), shown.end(), text) != shown.end() ? clWindowText : clWhite;
  SPISKOVI->QRLabel26->SetCaption(closing);
}

// The three remainder-list commands write one condition line into both statements.
void ShowRemainderList(const QString& condition) {
  OpenListAndTotal(*OSTATAK->Query1, *OSTATAK->Query2, condition,
                   "SELECT count(brojposiljke) as suma FROM PISMA", condition);
  OSTATAK->Preview();
}

} // namespace

void TNAVIGATOR::VKARTA1Click() {
  CloseAndClear(KARTA);
  KARTA->Query1->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA");
  KARTA->Query1->SQL()->Add("WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"\"");
  KARTA->Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA");
  KARTA->Query2->SQL()->Add("WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"");
  KARTA->QRLabel25->SetCaption("V");
  KARTA->Query1->Open();
  KARTA->Query2->Open();
  KARTA->QRLabel20->SetCaption("VREDNOSNA PISMA");
  KARTA->QRDBText2->Font.Color = clWindowText;
  KARTA->QRDBText1->Font.Color = clWindowText;
  KARTA->QRDBText4->Font.Color = clWindowText;
  KARTA->QRDBText6->Font.Color = clWindowText;
  KARTA->Preview();
}

void TNAVIGATOR::PVKARTA1Click() {
  CloseAndClear(KARTA);
  KARTA->Query3->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR2 FROM PISMA");
  KARTA->Query3->SQL()->Add("WHERE VRSTA = \"2-CC\"  AND PRIMALAC = \"\"");
  KARTA->QRLabel25->SetCaption("PV");
  KARTA->Query1->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA");
  KARTA->Query1->SQL()->Add("WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"0\"");
  KARTA->Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA");
  KARTA->Query2->SQL()->Add("WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"0\"");
  KARTA->Query1->Open();
  KARTA->Query2->Open();
  KARTA->Query3->Open();
  KARTA->QRLabel22->SetCaption("PAKETA");
  KARTA->QRDBText2->Font.Color = clWhite;
  KARTA->QRDBText1->Font.Color = clWhite;
  KARTA->QRDBText4->Font.Color = clWhite;
  KARTA->QRDBText6->Font.Color = clWhite;
  KARTA->Preview();
}

void TNAVIGATOR::PEPISMA2Click() {
  CloseAndClear(KARTA);
  KARTA->Query1->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA");
  KARTA->Query1->SQL()->Add("WHERE VRSTA = \"4-PE\"  AND PRIMALAC = \"\"  AND PISMA.\"VAN VRECE\" = \"\"");
  KARTA->Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA");
  KARTA->Query2->SQL()->Add("WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"");
  KARTA->QRLabel25->SetCaption("PE");
  KARTA->QRLabel20->SetCaption("PE");
  KARTA->QRLabel22->SetCaption("PAKETA");
  KARTA->Query1->Open();
  KARTA->Query2->Open();
  KARTA->QRDBText2->Font.Color = clWindowText;
  KARTA->QRDBText1->Font.Color = clWhite;
  KARTA->QRDBText4->Font.Color = clWhite;
  KARTA->QRDBText6->Font.Color = clWindowText;
  KARTA->Preview();
}

void TNAVIGATOR::PEPAKETIVANVRECE1Click() {
  CloseAndClear(KARTA);
  KARTA->Query3->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR2 FROM PISMA");
  KARTA->Query3->SQL()->Add("WHERE VRSTA = \"4-PE\"  AND PRIMALAC = \"\"  AND PISMA.\"VAN VRECE\" = \"DA\"");
  KARTA->Query1->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR FROM PISMA");
  KARTA->Query1->SQL()->Add("WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"0\"");
  KARTA->Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA");
  KARTA->Query2->SQL()->Add("WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"0\"");
  KARTA->QRLabel25->SetCaption("PE(PV)");
  KARTA->QRLabel22->SetCaption("PE PAKETA");
  KARTA->QRLabel20->SetCaption("VREDNOSNIH");
  KARTA->Query1->Open();
  KARTA->Query2->Open();
  KARTA->Query3->Open();
  KARTA->QRDBText2->Font.Color = clWhite;
  KARTA->QRDBText1->Font.Color = clWhite;
  KARTA->QRDBText4->Font.Color = clWhite;
  KARTA->QRDBText6->Font.Color = clWhite;
  KARTA->Preview();
}

void TNAVIGATOR::VREDNOSNAPISMA2Click() {
  ShowItemList("WHERE VRSTA = \"1-VV\" and primalac = \"\"", "WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"\"");
}

void TNAVIGATOR::PAKETI2Click() {
  ShowItemList("WHERE VRSTA = \"2-CC\"  AND PRIMALAC = \"\"", "WHERE VRSTA = \"2-CC\"  AND PRIMALAC = \"\"");
}

void TNAVIGATOR::RINO2Click() {
  ShowItemList("WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"", "WHERE VRSTA = \"3-RR\"  AND PRIMALAC = \"\"");
}

void TNAVIGATOR::PEPISMA3Click() {
  ShowItemList("WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"\"",
               "WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"\"");
}

void TNAVIGATOR::PEPAKETIVANVRECE2Click() {
  ShowItemList("WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"DA\"",
               "WHERE VRSTA = \"4-PE\"  AND PISMA.\"VAN VRECE\" = \"DA\"");
}

void TNAVIGATOR::VSPISAK1Click() {
  ShowExchangeCells({SPISKOVI->QRDBText2, SPISKOVI->QRDBText7}, "35700 \"V\" ");
  SPISKOVI->Preview();
}

// Only this variant counts the packages anew; the others leave the last count, hidden.
void TNAVIGATOR::PVSPISAK1Click() {
  ShowExchangeCells({SPISKOVI->QRDBText5, SPISKOVI->QRDBText10}, "35700 \"PV\" ");
  SPISKOVI->Query1->Close();
  SPISKOVI->Query1->Open();
  SPISKOVI->Preview();
}

void TNAVIGATOR::ZSPISAK1Click() {
  ShowExchangeCells({SPISKOVI->QRDBText12, SPISKOVI->QRDBText13, SPISKOVI->QRDBText3, SPISKOVI->QRDBText8},
                    "35700 \"Z\" ");
  SPISKOVI->Preview();
}

void TNAVIGATOR::PEPISMA1Click() {
  ShowExchangeCells({SPISKOVI->QRDBText4, SPISKOVI->QRDBText9}, "35700 \"PE\" ");
  SPISKOVI->Preview();
}

void TNAVIGATOR::VREDNOSNAPISMA1Click() {
  ShowRemainderList("WHERE VRSTA = \"1-VV\" and brojposiljke <> \"\"");
}

void TNAVIGATOR::PAKETI1Click() {
  ShowRemainderList("WHERE VRSTA = \"2-CC\" and brojposiljke <> \"\"");
}

void TNAVIGATOR::RINO1Click() {
  ShowRemainderList("WHERE VRSTA = \"3-RR\" and brojposiljke <> \"\"");
}

void TNAVIGATOR::OSTATKA1Click() {
  KARTAOSTATKA->Query1->Close();
  KARTAOSTATKA->Query2->Close();
  KARTAOSTATKA->Query3->Close();
  KARTAOSTATKA->Query1->Open();
  KARTAOSTATKA->Query2->Open();
  KARTAOSTATKA->Query3->Open();
  KARTAOSTATKA->Preview();
}
