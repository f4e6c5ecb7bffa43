/*
 * Runs the intake window, where incoming items are typed into a new row of Table1 and stored one
 * after another. Activation opens the table and either resumes a row the clerk has begun or starts
 * one preset with the chooser's date and kind. Both entry buttons go through Register, which
 * stores the row by RegisterItem and then reopens the list and the count for the current kind. The
 * boxes write to Table1 while the grid and total read from two queries, so a stored item appears
 * only after ReopenLists. The sub-kind box decides which entry button is enabled.
 */
#include "Unit4.h"

#include "Unit2.h"
#include "Unit5.h"
#include "entry/ItemEntry.h"
#include "platform/db/StoreFields.h"
#include "platform/ui/Design.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SysUtils.h"

#include <QApplication>

// Null until a window is assigned to it; the constructor does not set it.
TPISMADOSTAVA* PISMADOSTAVA = nullptr;

TPISMADOSTAVA::TPISMADOSTAVA() {
  SetBounds(31, 161, 882, 425);
  SetCaption("PISMA SA DOSTAVE");
  SetColor(QApplication::palette().color(QPalette::Midlight));
  SetFont("MS Sans Serif", 8);
  OnActivate = [this] { FormActivate(); };
  OnClose = [this] { FormClose(); };

  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("PISMA.DB");
  Table1->SetFieldDefs(FieldDefsOf(PismaLayout()));
  Query1 = std::make_unique<TQuery>("Query1");
  // Lists the incoming items of one kind, those with a recipient. The constructor leaves the query
  // closed because :VRSTA has no value until ReopenLists sets it.
  Query1->SQL()->Add("SELECT * FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA =:VRSTA AND PRIMALAC <> '' ");
  // BitBtn2Click deletes through this query, so its result has to be live.
  Query1->SetRequestLive(true);
  Query1->SetFieldDefs(FieldDefsOf(PismaLayout()));
  // The filter must stay the same as Query1's, or the total would no longer match the grid. COUNT
  // of a column passes over rows where that column is null.
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA");
  Query2->SQL()->Add("WHERE  PRIMALAC <> '' AND VRSTA =:VRSTA");
  Query2->SetRequestLive(true);
  // The numbers do not follow the datasets: the entry boxes use DataSource3 for Table1, the grid
  // DataSource1 and the total DataSource2. The sources hold plain pointers; being declared after
  // the datasets in the class, they are destroyed before them.
  DataSource1 = std::make_unique<TDataSource>(Query1.get());
  DataSource2 = std::make_unique<TDataSource>(Query2.get());
  DataSource3 = std::make_unique<TDataSource>(Table1.get());

  const QFont dataFont = DesignFont("Perpetua Titling MT", 10);

  Label3 = new TLabel(this);
  Label3->SetAutoSize(false);
  ::SetBounds(Label3, 8, 8, 97, 17);
  Label3->SetFontSize(8, true);
  Label3->SetCaption("VRSTA R UPS");

  DBComboBox1 = new TDBComboBox(this);
  Label3->SetFocusControl(DBComboBox1);
  ::SetBounds(DBComboBox1, 112, 8, 161, 23);
  DBComboBox1->setFont(dataFont);
  SetTabOrder(DBComboBox1, 0);
  DBComboBox1->SetItems({"ARS", "AR", "R"});
  DBComboBox1->SetDataSource(DataSource3.get());
  DBComboBox1->SetDataField("VRSTAR");
  // A change sets the entry mode, while a click moves on to the number box. The key handler is the
  // one the edit boxes share, so + works here too.
  DBComboBox1->OnChange = [this] { DBComboBox1Change(); };
  DBComboBox1->OnClick = [this] { DBComboBox1Click(); };
  DBComboBox1->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label4 = new TLabel(this);
  Label4->SetAutoSize(false);
  ::SetBounds(Label4, 8, 32, 97, 17);
  Label4->SetFontSize(8, true);
  Label4->SetCaption("BROJPOSILJKE:");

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
  Label5->SetCaption("PRPOSTA:");

  DBEdit5 = new TDBEdit(this);
  Label5->SetFocusControl(DBEdit5);
  ::SetBounds(DBEdit5, 112, 56, 161, 23);
  DBEdit5->setFont(dataFont);
  SetTabOrder(DBEdit5, 4);
  DBEdit5->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit5->SetDataSource(DataSource3.get());
  DBEdit5->SetDataField("PRPOSTA");
  DBEdit5->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label6 = new TLabel(this);
  Label6->SetAutoSize(false);
  ::SetBounds(Label6, 8, 80, 97, 17);
  Label6->SetFontSize(8, true);
  Label6->SetCaption("PRIMALAC");

  DBEdit6 = new TDBEdit(this);
  Label6->SetFocusControl(DBEdit6);
  ::SetBounds(DBEdit6, 112, 80, 161, 23);
  DBEdit6->setFont(dataFont);
  SetTabOrder(DBEdit6, 5);
  DBEdit6->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit6->SetDataSource(DataSource3.get());
  DBEdit6->SetDataField("PRIMALAC");
  DBEdit6->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label7 = new TLabel(this);
  Label7->SetAutoSize(false);
  ::SetBounds(Label7, 8, 104, 97, 17);
  Label7->SetFontSize(8, true);
  Label7->SetCaption("VREDNOST:");

  DBEdit7 = new TDBEdit(this);
  Label7->SetFocusControl(DBEdit7);
  ::SetBounds(DBEdit7, 112, 104, 161, 23);
  DBEdit7->setFont(dataFont);
  SetTabOrder(DBEdit7, 6);
  DBEdit7->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit7->SetDataSource(DataSource3.get());
  DBEdit7->SetDataField("VREDNOST");
  DBEdit7->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label8 = new TLabel(this);
  Label8->SetAutoSize(false);
  ::SetBounds(Label8, 8, 128, 97, 17);
  Label8->SetFontSize(8, true);
  Label8->SetCaption("OTKUPNINA:");

  DBEdit8 = new TDBEdit(this);
  Label8->SetFocusControl(DBEdit8);
  ::SetBounds(DBEdit8, 112, 128, 161, 23);
  DBEdit8->setFont(dataFont);
  SetTabOrder(DBEdit8, 7);
  DBEdit8->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit8->SetDataSource(DataSource3.get());
  DBEdit8->SetDataField("OTKUPNINA");
  DBEdit8->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label9 = new TLabel(this);
  Label9->SetAutoSize(false);
  ::SetBounds(Label9, 8, 152, 97, 17);
  Label9->SetFontSize(8, true);
  Label9->SetCaption("ZADUZENJE");

  DBEdit9 = new TDBEdit(this);
  Label9->SetFocusControl(DBEdit9);
  ::SetBounds(DBEdit9, 112, 152, 161, 23);
  DBEdit9->setFont(dataFont);
  SetTabOrder(DBEdit9, 8);
  DBEdit9->SetCharCase(TEditCharCase::ecUpperCase);
  DBEdit9->SetDataSource(DataSource3.get());
  DBEdit9->SetDataField("ZADUZENJE");
  DBEdit9->OnKeyPress = [this](QChar& key) { DBEdit4KeyPress(key); };

  Label1 = new TLabel(this);
  Label1->SetAutoSize(false);
  ::SetBounds(Label1, 320, 16, 97, 17);
  Label1->SetFontSize(8, true);
  Label1->SetCaption("DATUM:");
  // The date box and the kind box below are hidden but in use: FormActivate writes the presets
  // into the row through them, and Register passes them to RegisterItem.
  Label1->hide();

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
  Label2->SetFontSize(8, true);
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

  DBEdit10 = new TDBEdit(this);
  ::SetBounds(DBEdit10, 648, 16, 169, 21);
  SetTabOrder(DBEdit10, 16);
  DBEdit10->SetDataSource(DataSource3.get());
  DBEdit10->SetDataField("REDNIBROJ");
  // No label stands beside this box, so its accessible name is set directly.
  DBEdit10->setAccessibleName("REDNIBROJ");

  Edit1 = new TEdit(this);
  ::SetBounds(Edit1, 376, 112, 193, 23);
  SetTabOrder(Edit1, 13);
  Edit1->SetText("Edit1");
  // Never seen by the clerk: BitBtn3Click keeps the date text for the delivery book in it.
  Edit1->hide();

  Label10 = new TLabel(this);
  Label10->SetAutoSize(false);
  ::SetBounds(Label10, 360, 160, 97, 25);
  Label10->SetCaption("UKUPNO:");

  DBEdit3 = new TDBEdit(this);
  Label10->SetFocusControl(DBEdit3);
  ::SetBounds(DBEdit3, 472, 160, 97, 23);
  DBEdit3->setFont(dataFont);
  SetTabOrder(DBEdit3, 11);
  // The value is a count computed by Query2, so there is nothing to edit.
  DBEdit3->SetReadOnly(true);
  DBEdit3->SetDataSource(DataSource2.get());
  DBEdit3->SetDataField("SVI");

  DBGrid1 = new TDBGrid(this);
  ::SetBounds(DBGrid1, 8, 200, 753, 105);
  SetTabOrder(DBGrid1, 15);
  DBGrid1->SetTitleFont(DesignFont("MS Sans Serif", 8));
  DBGrid1->AddColumn("REDNIBROJ", {}, 67);
  DBGrid1->AddColumn("VRSTAR", {}, 49);
  DBGrid1->AddColumn("BROJPOSILJKE", {}, 137);
  DBGrid1->AddColumn("PRPOSTA");
  DBGrid1->AddColumn("PRIMALAC", {}, 172);
  DBGrid1->AddColumn("VREDNOST");
  DBGrid1->AddColumn("OTKUPNINA");
  DBGrid1->AddColumn("ZADUZENJE");
  DBGrid1->SetDataSource(DataSource1.get());
  DBGrid1->setAccessibleName("PISMA SA DOSTAVE");

  BitBtn1 = new TBitBtn(this);
  ::SetBounds(BitBtn1, 8, 320, 121, 41);
  SetTabOrder(BitBtn1, 9);
  BitBtn1->SetCaption("UNOS");
  BitBtn1->SetKind(TBitBtnKind::bkCustom);
  BitBtn1->SetDefault(true);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };

  BitBtn4 = new TBitBtn(this);
  ::SetBounds(BitBtn4, 136, 320, 129, 41);
  SetTabOrder(BitBtn4, 14);
  BitBtn4->SetCaption("UNOS R UPS");
  BitBtn4->SetKind(TBitBtnKind::bkCustom);
  // Both entry buttons are marked default; SetRupsMode enables one and disables the other, so a
  // single default button can act at a time.
  BitBtn4->SetDefault(true);
  BitBtn4->OnClick = [this] { BitBtn4Click(); };

  BitBtn2 = new TBitBtn(this);
  ::SetBounds(BitBtn2, 272, 320, 121, 41);
  SetTabOrder(BitBtn2, 10);
  BitBtn2->SetCaption("BRISI");
  BitBtn2->SetKind(TBitBtnKind::bkCancel);
  BitBtn2->OnClick = [this] { BitBtn2Click(); };

  BitBtn3 = new TBitBtn(this);
  ::SetBounds(BitBtn3, 400, 320, 121, 41);
  SetTabOrder(BitBtn3, 12);
  BitBtn3->SetCaption("STAMPA");
  BitBtn3->SetKind(TBitBtnKind::bkCustom);
  BitBtn3->OnClick = [this] { BitBtn3Click(); };

  // Of no size: heard, not seen; shown by the first item stored, so that opening the window says
  // nothing of it.
  StoredNotice = new TNotice(this);
  ::SetBounds(StoredNotice, 0, 0, 0, 0);
  StoredNotice->hide();

  // Open from the start, so the first activation finds it active; FormClose closes it and later
  // activations open it again.
  Table1->Open();
}

// A row the clerk started and left unconfirmed stays being entered, to be finished with UNOS or
// UNOS R UPS, which test its number and give it the date and kind; storing it here would keep
// a half-typed number as an item. A row holding only the date and kind an earlier activation
// put there is dropped, never stored.
void TPISMADOSTAVA::FormActivate() {
  if (!Table1->Active()) Table1->Open();
  if (ClerkTyped()) {
    // The mode is worked out again from the row itself: a sub-kind such as AR brings back R UPS
    // entry, an empty one the ordinary entry.
    SetRupsMode(!DBComboBox1->Text().isEmpty());
    DBEdit4->setFocus();
    return;
  }
  // The state test matters: during an insert Delete discards the unstored row, but in a browsing
  // table it would remove a stored item.
  if (Table1->State() == TDataSetState::dsInsert) Table1->Delete();
  Table1->Insert();
  // A fresh row has no sub-kind yet, which is the ordinary mode.
  SetRupsMode(false);
  // Must follow Insert, because the boxes write into the row being entered. ClerkTyped ignores
  // these two fields, so the presets alone do not make the row count as begun.
  DBEdit1->SetText(DOSTAVAUNOS->Edit1->Text());
  DBEdit2->SetText(DOSTAVAUNOS->ComboBox1->Text());
  DBComboBox1->setFocus();
}

void TPISMADOSTAVA::FormClose() {
  // Hidden again so that the next opening stays silent until an item is stored.
  StoredNotice->hide();
  Table1->Close();
}

void TPISMADOSTAVA::DBComboBox1Change() {
  // Any text at all means R UPS, typed or chosen; clearing the box returns to ordinary entry.
  SetRupsMode(!DBComboBox1->Text().isEmpty());
}

void TPISMADOSTAVA::DBComboBox1Click() {
  DBEdit4->setFocus();
}

// Lets the clerk step through the boxes with + instead of Tab. Clearing the key keeps the sign out
// of the field, so a + cannot be typed into a box that uses this handler. The move is posted, not
// made at once, so it happens after the key has been dealt with; zero for both arguments asks for
// the next control in tab order.
void TPISMADOSTAVA::DBEdit4KeyPress(QChar& key) {
  if (key == u'+') {
    key = QChar();
    PostMessage(this, WM_NEXTDLGCTL, 0, 0);
  }
}

void TPISMADOSTAVA::BitBtn1Click() {
  // Focus returns to the number box, since ordinary items have no sub-kind to choose.
  Register(ItemNumberLength, DBEdit4);
}

void TPISMADOSTAVA::BitBtn4Click() {
  // Length 0 accepts any number that is not empty. Focus goes back to the sub-kind box, where the
  // next R UPS item begins.
  Register(0, DBComboBox1);
}

void TPISMADOSTAVA::BitBtn2Click() {
  DBEdit4->setFocus();
  // Removes the current row of the list, the one selected in the grid, and not the row being
  // entered, which belongs to Table1. Reopening afterwards brings the total into line.
  Query1->Delete();
  ReopenLists();
}

void TPISMADOSTAVA::BitBtn3Click() {
  // Date and kind are both taken from the chooser before this window closes, and the preview opens
  // only after that. PreviewDay fails on a text that is no date.
  Edit1->SetText(DOSTAVAUNOS->Edit1->Text());
  const QString kind = DOSTAVAUNOS->ComboBox1->Text();
  Close();
  ISPORUCNAKNJIGA->PreviewDay(Edit1->Text(), kind);
}

// The one place that switches the entry mode. The two buttons get opposite states, so the number
// rule applied by Register matches the boxes on show.
void TPISMADOSTAVA::SetRupsMode(bool on) {
  BitBtn1->setEnabled(!on);
  BitBtn4->setEnabled(on);
  DBEdit7->setVisible(!on);
  DBEdit8->setVisible(!on);
}

// Whether the row being entered holds anything the clerk gave it, beside the preset date and kind.
bool TPISMADOSTAVA::ClerkTyped() {
  // Outside an insert there is no row being entered, so FormActivate goes on to start one.
  if (Table1->State() != TDataSetState::dsInsert) return false;
  // One filled field is enough, for example R in VRSTAR with the rest empty. DATUM and VRSTA are
  // left out because activation presets them. A new entry field must be added here, or a row
  // holding only that field would be dropped at the next activation.
  for (const char* field :
       {"VRSTAR", "BROJPOSILJKE", "PRPOSTA", "PRIMALAC", "VREDNOST", "OTKUPNINA", "ZADUZENJE", "REDNIBROJ"})
    if (!Table1->FieldByName(field)->AsString().isEmpty()) return true;
  return false;
}

// UNOS and UNOS R UPS: an exact number length, or 0 for any number that is not empty.
void TPISMADOSTAVA::Register(int numberLength, QWidget* nextFocus) {
  // The chooser is read again at this moment, so a date or kind changed since the row was begun is
  // the one handed over. When the item is refused, lists and focus stay as they are and nothing is
  // announced.
  if (!RegisterItem(*Table1, DBEdit4->Text(), numberLength, DBEdit5->Text(), *DBEdit1,
                    DOSTAVAUNOS->Edit1->Text(), *DBEdit2, DOSTAVAUNOS->ComboBox1->Text()))
    return;
  // Has to come before the announcement, which reads the total from Query2: with 4 items listed,
  // storing a fifth must announce 5.
  ReopenLists();
  nextFocus->setFocus();
  AnnounceStored(*StoredNotice, *Label10, Query2->FieldByName("SVI")->AsString(), nextFocus);
}

// Both lists follow the chooser's current kind text.
void TPISMADOSTAVA::ReopenLists() {
  // Both queries are closed before the parameter changes, so that opening them runs the SQL anew
  // with the new kind and picks up rows just stored or deleted. They are given the same text so
  // that list and total agree.
  Query1->Close();
  Query2->Close();
  Query1->Params(0)->SetAsString(DOSTAVAUNOS->ComboBox1->Text());
  Query2->Params(0)->SetAsString(DOSTAVAUNOS->ComboBox1->Text());
  Query1->Open();
  Query2->Open();
}
