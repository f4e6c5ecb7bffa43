/*
 * Holds the working date and kind for dispatch and steers the dispatch window from them. Choosing
 * a kind reruns that window's list and count, shows it under the kind's name and sets up its check
 * box. The window in turn reads the date and kind texts from here, so KARTOVANJE must exist before
 * a kind is chosen.
 */
#include "Unit3.h"

#include "Unit6.h"
#include "platform/ui/Design.h"
#include "platform/ui/SysUtils.h"
#include "store/KindCodes.h"

TKARTOVANJEUNOS* KARTOVANJEUNOS = nullptr;

TKARTOVANJEUNOS::TKARTOVANJEUNOS() {
  SetBounds(29, 121, 738, 203);
  SetCaption("UNOS ZA KARTOVANJE");
  SetFont("MS Sans Serif", 8);
  OnActivate = [this] { FormActivate(); };

  // Unlike the other labels this one keeps auto-sizing, so the 0 by 0 bounds only fix its
  // position. Its caption is a placeholder until Edit1Change copies the date text into it.
  Label2 = new TLabel(this);
  ::SetBounds(Label2, 144, 32, 0, 0);
  Label2->SetFontSize(10, true);
  Label2->SetCaption("Label2");

  Label1 = new TLabel(this);
  Label1->SetAutoSize(false);
  ::SetBounds(Label1, 24, 88, 105, 25);
  Label1->SetFontSize(10, true);
  Label1->SetCaption("DATUM:");

  Edit1 = new TEdit(this);
  Label1->SetFocusControl(Edit1);
  ::SetBounds(Edit1, 144, 88, 113, 21);
  SetTabOrder(Edit1, 0);
  Edit1->OnChange = [this] { Edit1Change(); };

  Label3 = new TLabel(this);
  Label3->SetAutoSize(false);
  ::SetBounds(Label3, 328, 88, 105, 25);
  Label3->SetFontSize(10, true);
  Label3->SetCaption("VRSTA:");

  ComboBox1 = new TComboBox(this);
  Label3->SetFocusControl(ComboBox1);
  ::SetBounds(ComboBox1, 456, 88, 129, 21);
  SetTabOrder(ComboBox1, 1);
  // The item text itself is the kind code: it goes unchanged into the VRSTA parameters and is
  // compared with "4-PE" below.
  ComboBox1->SetItems({"1-VV", "2-CC", "3-RR", "4-PE", "5-R UPS"});
  ComboBox1->OnChange = [this] { ComboBox1Change(); };
}

void TKARTOVANJEUNOS::FormActivate() {
  // Every activation puts today's date back, so another date typed here lasts only until the
  // window is next activated.
  Edit1->SetText(DateToStr(Date()));
}

void TKARTOVANJEUNOS::Edit1Change() {
  Label2->SetCaption(Edit1->Text());
}

void TKARTOVANJEUNOS::ComboBox1Change() {
  const QString kind = ComboBox1->Text();
  // Text that is no kind code leaves the lists, caption and visibility of the dispatch window
  // alone.
  if (IsKindCode(kind)) {
    KARTOVANJE->Query1->Close();
    KARTOVANJE->Query1->Params(0)->SetAsString(kind);
    KARTOVANJE->Query1->Open();
    KARTOVANJE->Show();
    KARTOVANJE->SetCaption(KindName(kind));
    KARTOVANJE->Query2->Close();
    KARTOVANJE->Query2->Params(0)->SetAsString(kind);
    KARTOVANJE->Query2->Open();
    // This only ever shows the box; the dispatch window hides it again when it closes.
    if (kind == "4-PE") KARTOVANJE->DBCheckBox1->setVisible(true);
  }
  // Only a new row gets the unchecked look: a row kept being entered shows the mark it holds,
  // which is the mark UNOS stores.
  if (KARTOVANJE->Table1->Modified())
    KARTOVANJE->DBCheckBox1->ShowFieldValue();
  else
    KARTOVANJE->DBCheckBox1->SetChecked(false);
}
