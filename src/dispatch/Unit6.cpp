/*
 * Registers outgoing items one after another and keeps the list and total of their kind in step.
 * Typing goes into a row that Table1 holds open, while Query1 feeds the grid and Query2 the total,
 * all three over the same PISMA table. UNOS hands the row to RegisterItem, which stores or refuses
 * it; after a store or a BRISI, ReopenLists runs both queries again with the kind now in
 * KARTOVANJEUNOS. That window must therefore exist before either button is used.
 */
#include "Unit6.h"

#include "Unit3.h"
#include "entry/ItemEntry.h"
#include "platform/ui/Design.h"
#include "platform/ui/Fonts.h"

TKARTOVANJE* KARTOVANJE = nullptr;

TKARTOVANJE::TKARTOVANJE() {
  SetBounds(202, 194, 769, 416);
  SetCaption("KARTOVANJE");
  SetFont("MS Sans Serif", 8);
  OnActivate = [this] { FormActivate(); };
  OnClose = [this] { FormClose(); };

  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("SELECT * FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''");
  // A live result can be changed through the query, which BitBtn2Click needs for Query1->Delete.
  Query1->SetRequestLive(true);
  // A starting value, so that Query1 can open in this constructor; ReopenLists replaces it.
  Query1->ParamByName("VRSTA")->SetAsString("0");
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA");
  Query2->SQL()->Add("WHERE  PRIMALAC = '' AND VRSTA =:VRSTA");
  Query2->ParamByName("VRSTA")->SetAsString("0");
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("PISMA.DB");
  DataSource1 = std::make_unique<TDataSource>(Query1.get());
  DataSource2 = std::make_unique<TDataSource>(Query2.get());
  DataSource3 = std::make_unique<TDataSource>(Table1.get());

  const QFont dataFont = DesignFont("Perpetua Titling MT", 10);

  Label4 = new TLabel(this);
  Label4->SetAutoSize(false);
  ::SetBounds(Label4, 8, 32, 97, 17);
  Label4->SetFontSize(8, true);
  Label4->SetCaption("BROJ POSILJKE:");

  DBEdit4 = new TDBEdit(this);
  Label4->SetFocusControl(DBEdit4);
  ::SetBounds(DBEdit4, 112, 32, 161, 23);
  DBEdit4->setFont(dataFont);
  SetTabOrder(DBEdit4, 3);
  DBEdit4->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit4->SetDataSource(DataSource3.get());
  DBEdit4->SetDataField("BROJPOSILJKE");
  DBEdit4->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label5 = new TLabel(this);
  Label5->SetAutoSize(false);
  ::SetBounds(Label5, 8, 56, 97, 17);
  Label5->SetFontSize(8, true);
  Label5->SetCaption("PR.POSTA:");

  DBEdit5 = new TDBEdit(this);
  Label5->SetFocusControl(DBEdit5);
  ::SetBounds(DBEdit5, 112, 56, 161, 23);
  DBEdit5->setFont(dataFont);
  SetTabOrder(DBEdit5, 4);
  DBEdit5->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit5->SetDataSource(DataSource3.get());
  DBEdit5->SetDataField("PRPOSTA");
  DBEdit5->OnEnter = [this] { DBEdit5Enter(); };
  // Shares the number field's handler, so Enter walks in tab order from the number (3) to this
  // field (4) and on to UNOS (5).
  DBEdit5->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label3 = new TLabel(this);
  Label3->SetAutoSize(false);
  ::SetBounds(Label3, 40, 136, 105, 21);
  Label3->SetFontSize(10, true);
  Label3->SetCaption("UKUPNO:");

  DBEdit3 = new TDBEdit(this);
  Label3->SetFocusControl(DBEdit3);
  ::SetBounds(DBEdit3, 160, 136, 81, 23);
  DBEdit3->setFont(dataFont);
  SetTabOrder(DBEdit3, 7);
  DBEdit3->SetReadOnly(true);
  DBEdit3->SetDataSource(DataSource2.get());
  DBEdit3->SetDataField("SVI");

  DBCheckBox1 = new TDBCheckBox(this);
  ::SetBounds(DBCheckBox1, 312, 136, 193, 25);
  SetTabOrder(DBCheckBox1, 8);
  DBCheckBox1->SetCaption("PE PAKETI(VAN VRECE)");
  DBCheckBox1->SetDataSource(DataSource3.get());
  DBCheckBox1->SetDataField("VAN VRECE");
  DBCheckBox1->SetValueChecked("DA");
  DBCheckBox1->SetValueUnchecked("NE");
  DBCheckBox1->hide();

  DBGrid1 = new TDBGrid(this);
  ::SetBounds(DBGrid1, 8, 184, 265, 129);
  SetTabOrder(DBGrid1, 0);
  DBGrid1->SetFont(dataFont);
  DBGrid1->SetTitleFont(DesignFont("MS Sans Serif", 8));
  DBGrid1->AddColumn("BROJPOSILJKE", {}, 138);
  DBGrid1->AddColumn("PRPOSTA", {}, 100);
  DBGrid1->SetDataSource(DataSource1.get());
  DBGrid1->setAccessibleName("PISMA ZA KARTOVANJE");

  BitBtn1 = new TBitBtn(this);
  ::SetBounds(BitBtn1, 8, 320, 121, 41);
  SetTabOrder(BitBtn1, 5);
  BitBtn1->SetCaption("UNOS");
  BitBtn1->SetKind(TBitBtnKind::bkCustom);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };

  BitBtn2 = new TBitBtn(this);
  ::SetBounds(BitBtn2, 136, 320, 121, 41);
  SetTabOrder(BitBtn2, 6);
  BitBtn2->SetCaption("BRISI");
  BitBtn2->SetKind(TBitBtnKind::bkCancel);
  BitBtn2->OnClick = [this] { BitBtn2Click(); };

  // Of no size: heard, not seen; shown by the first item stored, so that opening the window says
  // nothing of it.
  StoredNotice = new TNotice(this);
  ::SetBounds(StoredNotice, 0, 0, 0, 0);
  StoredNotice->hide();

  Label1 = new TLabel(this);
  Label1->SetAutoSize(false);
  ::SetBounds(Label1, 320, 16, 97, 17);
  Label1->SetCaption("DATUM:");
  Label1->hide();

  // Hidden but in use: RegisterItem writes the date into it, and the binding carries the text to
  // DATUM of the row being entered. DBEdit2 does the same for VRSTA.
  DBEdit1 = new TDBEdit(this);
  Label1->SetFocusControl(DBEdit1);
  ::SetBounds(DBEdit1, 424, 16, 161, 23);
  DBEdit1->setFont(dataFont);
  SetTabOrder(DBEdit1, 1);
  DBEdit1->SetDataSource(DataSource3.get());
  DBEdit1->SetDataField("DATUM");
  DBEdit1->hide();

  Label2 = new TLabel(this);
  Label2->SetAutoSize(false);
  ::SetBounds(Label2, 320, 40, 97, 17);
  Label2->SetCaption("VRSTA:");
  Label2->hide();

  DBEdit2 = new TDBEdit(this);
  Label2->SetFocusControl(DBEdit2);
  ::SetBounds(DBEdit2, 424, 40, 161, 23);
  DBEdit2->setFont(dataFont);
  SetTabOrder(DBEdit2, 2);
  DBEdit2->SetDataSource(DataSource3.get());
  DBEdit2->SetDataField("VRSTA");
  DBEdit2->hide();

  Query1->Open();
  Table1->Open();
}

// A row the clerk started and left unconfirmed stays being entered, to be finished with UNOS
// (which tests its number and gives it the date and kind) or dropped; storing it here would
// keep an item that no list, count or document of any kind shows.
void TKARTOVANJE::FormActivate() {
  if (!Table1->Modified()) Table1->Insert();
  DBEdit4->setFocus();
}

void TKARTOVANJE::FormClose() {
  // Hiding restores the state set at construction, so a reopened window stays silent until its
  // next stored item.
  StoredNotice->hide();
  DBCheckBox1->hide();
}

void TKARTOVANJE::DBEdit4KeyPress(QChar& key) {
  if (key == QChar(VK_RETURN)) {
    // Clearing the key marks Enter as used up, so the edit does not handle it as well.
    key = QChar();
    // With both arguments 0 the message moves the focus to the next control in tab order. It is
    // posted, not sent, so the focus moves after this key press has been dealt with.
    PostMessage(this, WM_NEXTDLGCTL, 0, 0);
  }
}

void TKARTOVANJE::DBEdit5Enter() {
  // Replaces whatever the field holds each time it gets the focus. The text has five characters,
  // exactly OfficeCodeLength, so RegisterItem lets it pass, and being non-empty it meets Query1's
  // PRPOSTA <> ''.
  DBEdit5->SetText("24680");
}

void TKARTOVANJE::BitBtn1Click() {
  if (RegisterItem(*Table1, DBEdit4->Text(), ItemNumberLength, DBEdit5->Text(), *DBEdit1,
                   KARTOVANJEUNOS->Edit1->Text(), *DBEdit2, KARTOVANJEUNOS->ComboBox1->Text())) {
    // Must come before AnnounceStored, which is given SVI from Query2: without the new run a
    // twelfth item would still be announced as 11.
    ReopenLists();
    DBEdit4->setFocus();
    AnnounceStored(*StoredNotice, *Label3, Query2->FieldByName("SVI")->AsString(), DBEdit4);
    return;
  }
  // After a refusal nothing was stored, so the lists stay as they are and only the focus returns,
  // to a row already emptied.
  DBEdit4->setFocus();
}

// The focus goes back to the number first, so the clerk's next number and its Enter never
// reach BRISI again.
void TKARTOVANJE::BitBtn2Click() {
  DBEdit4->setFocus();
  // Deletes the grid's current row; the half-typed row belongs to Table1 and is not touched.
  Query1->Delete();
  ReopenLists();
}

// Both lists follow the chooser's current kind text.
void TKARTOVANJE::ReopenLists() {
  // A new parameter value takes effect at the next Open, hence close, set, open. Each SQL text has
  // the one parameter VRSTA, so index 0 is the kind in both.
  Query1->Close();
  Query2->Close();
  Query1->Params(0)->SetAsString(KARTOVANJEUNOS->ComboBox1->Text());
  Query2->Params(0)->SetAsString(KARTOVANJEUNOS->ComboBox1->Text());
  Query1->Open();
  Query2->Open();
}
