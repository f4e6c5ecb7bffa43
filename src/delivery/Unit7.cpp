/*
 * Shows the rows of PISMA.DB whose PRIMALAC is not empty and works on whichever of them is
 * current. Both searches go through Search, which moves the table's cursor to a match. The grid
 * and the hidden data edits share DataSource1 and so follow the cursor, which makes the two action
 * buttons ask about and change the row last found or picked in the grid. ISPORUCI deletes that
 * row; OTPREMI keeps it in the table but empties PRIMALAC, which takes it out of the filter.
 */
#include "Unit7.h"

#include "platform/db/EventCause.h"
#include "platform/db/StoreFields.h"
#include "platform/ui/Design.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Fonts.h"

TISPORUKA* ISPORUKA = nullptr;

TISPORUKA::TISPORUKA() {
  SetBounds(75, 144, 890, 563);
  SetCaption("ISPORUKA");
  SetFont("MS Sans Serif", 8);
  OnActivate = [this] { FormActivate(); };

  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("PISMA.DB");
  Table1->SetFieldDefs(FieldDefsOf(PismaLayout()));
  // The filter is in place before Open, so the grid does not start with rows that have no
  // recipient.
  Table1->SetFilter("PRIMALAC <> ''");
  Table1->SetFiltered(true);
  Table1->Open();
  // The source gets a bare pointer, not ownership. Table1 is declared before DataSource1, so on
  // destruction the source goes before the table it points to.
  DataSource1 = std::make_unique<TDataSource>(Table1.get());

  const QFont dataFont = DesignFont("Perpetua Titling MT", 10);
  const QColor silver(192, 192, 192);

  BitBtn3 = new TBitBtn(this);
  ::SetBounds(BitBtn3, 200, 0, 169, 41);
  // Tab numbers do not follow the order of creation: the grid has 0 and ISPORUCI 1, then come
  // Edit1 with 3 and its button with 4. Numbers 2, 8, 9 and 10 belong to hidden edits.
  SetTabOrder(BitBtn3, 4);
  BitBtn3->SetCaption("PRETRAGA PO BROJU");
  BitBtn3->SetKind(TBitBtnKind::bkCustom);
  BitBtn3->SetLayout(TButtonLayout::blGlyphRight);
  BitBtn3->OnClick = [this] { BitBtn3Click(); };

  Edit1 = new TEdit(this);
  ::SetBounds(Edit1, 376, 8, 169, 23);
  Edit1->setFont(dataFont);
  SetTabOrder(Edit1, 3);
  Edit1->SetCharCase(TEditCharCase::ecUpperCase);
  Edit1->setAccessibleName("BROJ POSILJKE");
  Edit1->SetColor(silver);

  BitBtn4 = new TBitBtn(this);
  ::SetBounds(BitBtn4, 200, 48, 169, 41);
  SetTabOrder(BitBtn4, 5);
  BitBtn4->SetCaption("PRETRAGA PO PRIMAOCU");
  BitBtn4->SetKind(TBitBtnKind::bkCustom);
  BitBtn4->SetLayout(TButtonLayout::blGlyphRight);
  BitBtn4->OnClick = [this] { BitBtn4Click(); };

  Edit2 = new TEdit(this);
  ::SetBounds(Edit2, 376, 56, 169, 23);
  Edit2->setFont(dataFont);
  SetTabOrder(Edit2, 6);
  Edit2->SetCharCase(TEditCharCase::ecUpperCase);
  Edit2->setAccessibleName("PRIMALAC");
  Edit2->SetColor(silver);

  BitBtn1 = new TBitBtn(this);
  ::SetBounds(BitBtn1, 8, 152, 137, 41);
  SetTabOrder(BitBtn1, 1);
  BitBtn1->SetCaption("ISPORUCI");
  BitBtn1->SetKind(TBitBtnKind::bkAll);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };

  BitBtn2 = new TBitBtn(this);
  ::SetBounds(BitBtn2, 152, 152, 145, 41);
  SetTabOrder(BitBtn2, 7);
  BitBtn2->SetCaption("OTPREMI POSILJAOCU");
  BitBtn2->SetKind(TBitBtnKind::bkCustom);
  BitBtn2->OnClick = [this] { BitBtn2Click(); };

  DBGrid1 = new TDBGrid(this);
  ::SetBounds(DBGrid1, 8, 200, 857, 313);
  SetTabOrder(DBGrid1, 0);
  DBGrid1->SetFont(dataFont);
  DBGrid1->SetTitleFont(DesignFont("MS Sans Serif", 8));
  DBGrid1->AddColumn("REDNIBROJ", {}, 71);
  DBGrid1->AddColumn("DATUM", {}, 57);
  DBGrid1->AddColumn("VRSTA", {}, 102);
  DBGrid1->AddColumn("VRSTAR", {}, 52);
  DBGrid1->AddColumn("BROJPOSILJKE", {}, 142);
  DBGrid1->AddColumn("PRPOSTA");
  DBGrid1->AddColumn("PRIMALAC");
  DBGrid1->AddColumn("VREDNOST");
  DBGrid1->AddColumn("OTKUPNINA");
  DBGrid1->AddColumn("ZADUZENJE");
  DBGrid1->AddColumn("VAN VRECE");
  DBGrid1->SetDataSource(DataSource1.get());
  DBGrid1->setAccessibleName("PISMA ZA ISPORUKU");

  DBEdit1 = new TDBEdit(this);
  ::SetBounds(DBEdit1, 8, 64, 161, 23);
  DBEdit1->setFont(dataFont);
  SetTabOrder(DBEdit1, 2);
  DBEdit1->SetDataSource(DataSource1.get());
  DBEdit1->SetDataField("BROJPOSILJKE");
  DBEdit1->hide();

  DBEdit2 = new TDBEdit(this);
  ::SetBounds(DBEdit2, 8, 96, 161, 23);
  DBEdit2->setFont(dataFont);
  SetTabOrder(DBEdit2, 8);
  DBEdit2->SetDataSource(DataSource1.get());
  DBEdit2->SetDataField("PRIMALAC");
  DBEdit2->hide();

  // Nothing in this class fills the edit; text put into it would become the recipient that
  // BitBtn2Click writes.
  Edit3 = new TEdit(this);
  ::SetBounds(Edit3, 584, 16, 153, 23);
  Edit3->setFont(dataFont);
  SetTabOrder(Edit3, 9);
  Edit3->hide();

  DBEdit3 = new TDBEdit(this);
  ::SetBounds(DBEdit3, 536, 112, 209, 21);
  DBEdit3->setFont(DesignFont("MS Sans Serif", 8));
  SetTabOrder(DBEdit3, 10);
  DBEdit3->SetDataSource(DataSource1.get());
  DBEdit3->SetDataField("DATUM");
  DBEdit3->hide();
}

// Items stored, changed or deleted by the other windows since the last visit are shown.
void TISPORUKA::FormActivate() {
  Table1->Refresh();
}

void TISPORUKA::BitBtn3Click() {
  Search("BROJPOSILJKE", "BROJ POSILJKE'", Edit1);
}

void TISPORUKA::BitBtn4Click() {
  Search("PRIMALAC", "PRIMALAC'", Edit2);
}

// The result is shown with the error icon whether or not the item was found. The focus goes back
// to the search box first, its text selected, where the box's closing leaves it: the clerk's next
// scan or name replaces the last one instead of running on from it.
void TISPORUKA::Search(const QString& field, const QString& subject, TEdit* edit) {
  edit->setFocus();
  edit->selectAll();
  const QString text = edit->Text();
  const QString searched = subject + '"' + text + '"';
  if (!Table1->Locate(field, text))
    MessageDlg(searched + " NIJE NADJEN", TMsgDlgType::mtError, {TMsgDlgBtn::mbOK});
  // A hit makes its row current, so DBEdit3 already holds the found item's date when the message
  // is built, and the next ISPORUCI or OTPREMI applies to that item.
  if (Table1->Locate(field, text))
    MessageDlg(searched + " JE PRONADJEN POD DATUMOM   " + DBEdit3->Text(), TMsgDlgType::mtError,
               {TMsgDlgBtn::mbOK});
}

// Works on the current row, named in the question by its number from DBEdit1; an answer other than
// Yes leaves the row as it is.
void TISPORUKA::BitBtn1Click() {
  if (MessageDlg("DA LI ZAISTA ZELIS DA ISPORUCIS PISMO    " + DBEdit1->Text(), TMsgDlgType::mtConfirmation,
                 {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == TModalResult::mrYes) {
    // The named object lives to the end of the block and so spans Delete; an unnamed temporary
    // would be gone before the row is deleted.
    const EventCause delivered("delivered");
    Table1->Delete();
  }
}

void TISPORUKA::BitBtn2Click() {
  if (MessageDlg("DA LI ZAISTA ZELIS DA OTPREMIS PISMO     " + DBEdit2->Text(), TMsgDlgType::mtConfirmation,
                 {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}) == TModalResult::mrYes) {
    Table1->Edit();
    // With the empty text the row no longer meets PRIMALAC <> '' and leaves this grid after Post.
    // It then meets the PRIMALAC = '' test of the dispatch window's queries, and Query1 there
    // lists it under its VRSTA if PRPOSTA is filled.
    Table1->FieldByName("PRIMALAC")->SetAsString(Edit3->Text());
    Table1->Post();
  }
}
