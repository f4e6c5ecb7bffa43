#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TDBComboBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TNotice.h"

#include <QChar>
#include <memory>

// The intake window: incoming items of the chosen kind are entered one after another into
// Table1's row being entered, beside the list of the kind's incoming items (Query1) and their
// count (Query2). The working date and the kind are read from the chooser whenever needed.
//
// Entry modes: ordinary (UNOS enabled, value and cash-on-delivery shown, 13-character numbers)
// and R UPS (UNOS R UPS enabled, those two hidden, any non-empty number). The mode changes at
// activation, to ordinary, and when the clerk changes the sub-kind box.
class TPISMADOSTAVA : public TForm {
public:
  TPISMADOSTAVA();

  std::unique_ptr<TTable> Table1;
  std::unique_ptr<TQuery> Query1;
  std::unique_ptr<TQuery> Query2;
  std::unique_ptr<TDataSource> DataSource1;
  std::unique_ptr<TDataSource> DataSource2;
  std::unique_ptr<TDataSource> DataSource3;

  TLabel* Label3;
  TDBComboBox* DBComboBox1;
  TLabel* Label4;
  TDBEdit* DBEdit4;
  TLabel* Label5;
  TDBEdit* DBEdit5;
  TLabel* Label6;
  TDBEdit* DBEdit6;
  TLabel* Label7;
  TDBEdit* DBEdit7;
  TLabel* Label8;
  TDBEdit* DBEdit8;
  TLabel* Label9;
  TDBEdit* DBEdit9;
  TLabel* Label1;
  TDBEdit* DBEdit1;
  TLabel* Label2;
  TDBEdit* DBEdit2;
  TDBEdit* DBEdit10;
  TEdit* Edit1;
  TLabel* Label10;
  TDBEdit* DBEdit3;
  TDBGrid* DBGrid1;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn4;
  TBitBtn* BitBtn2;
  TBitBtn* BitBtn3;
  TNotice* StoredNotice;

  void FormActivate();
  void FormClose();
  void DBComboBox1Change();
  void DBComboBox1Click();
  void DBEdit4KeyPress(QChar& key);
  void BitBtn1Click();
  void BitBtn4Click();
  void BitBtn2Click();
  void BitBtn3Click();

private:
  void SetRupsMode(bool on);
  bool ClerkTyped();
  void Register(int numberLength, QWidget* nextFocus);
  void ReopenLists();
};

extern TPISMADOSTAVA* PISMADOSTAVA;
