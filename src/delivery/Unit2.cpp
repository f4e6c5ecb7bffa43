/*
 * Lets the clerk choose a date and a kind of item, and opens the intake window on that kind. The
 * intake window reads both texts back from these controls whenever it needs them, so they are
 * shared state and not just input.
 */
#include "Unit2.h"

#include "Unit4.h"
#include "platform/ui/Design.h"
#include "platform/ui/SysUtils.h"
#include "store/KindCodes.h"

TDOSTAVAUNOS* DOSTAVAUNOS = nullptr;

TDOSTAVAUNOS::TDOSTAVAUNOS() {
  SetBounds(28, 114, 792, 203);
  SetCaption("UNOS SA DOSTAVE");
  SetFont("MS Sans Serif", 8);
  OnActivate = [this] { FormActivate(); };

  Label1 = new TLabel(this);
  Label1->SetAutoSize(false);
  ::SetBounds(Label1, 24, 88, 105, 25);
  Label1->SetFontSize(10, true);
  Label1->SetCaption("DATUM:");

  Label3 = new TLabel(this);
  Label3->SetAutoSize(false);
  ::SetBounds(Label3, 328, 88, 105, 25);
  Label3->SetFontSize(10, true);
  Label3->SetCaption("VRSTA:");

  Label2 = new TLabel(this);
  ::SetBounds(Label2, 144, 32, 0, 0);
  Label2->SetFontSize(10, true);
  Label2->SetCaption("Label2");

  Edit1 = new TEdit(this);
  Label1->SetFocusControl(Edit1);
  ::SetBounds(Edit1, 144, 88, 113, 21);
  SetTabOrder(Edit1, 0);
  Edit1->OnChange = [this] { Edit1Change(); };
  Edit1->OnExit = [this] { Edit1Exit(); };

  ComboBox1 = new TComboBox(this);
  Label3->SetFocusControl(ComboBox1);
  ::SetBounds(ComboBox1, 448, 88, 121, 21);
  SetTabOrder(ComboBox1, 1);
  ComboBox1->SetItems({"1-VV", "2-CC", "3-RR", "4-PE", "5-R UPS"});
  ComboBox1->OnChange = [this] { ComboBox1Change(); };
}

void TDOSTAVAUNOS::FormActivate() {
  // Each activation puts today's date back, so another date typed here lasts until the clerk
  // returns to this window.
  Edit1->SetText(DateToStr(Date()));
}

void TDOSTAVAUNOS::Edit1Change() {
  Label2->SetCaption(Edit1->Text());
}

void TDOSTAVAUNOS::Edit1Exit() {
  Label2->SetCaption(Edit1->Text());
}

void TDOSTAVAUNOS::ComboBox1Change() {
  const QString kind = ComboBox1->Text();
  // Text that is not a kind code, such as one half typed, leaves the intake window and its lists
  // as they were.
  if (!IsKindCode(kind)) return;
  PISMADOSTAVA->Query1->Close();
  PISMADOSTAVA->Query1->Params(0)->SetAsString(kind);
  PISMADOSTAVA->Query1->Open();
  // Showing the window activates it, and its FormActivate reads this box's text into the new row,
  // so the kind must already be chosen here.
  PISMADOSTAVA->Show();
  PISMADOSTAVA->SetCaption(KindName(kind));
  PISMADOSTAVA->Query2->Close();
  PISMADOSTAVA->Query2->Params(0)->SetAsString(kind);
  PISMADOSTAVA->Query2->Open();
}
