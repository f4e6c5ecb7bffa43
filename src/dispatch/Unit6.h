#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TDBCheckBox.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TNotice.h"

#include <QChar>
#include <memory>

// The dispatch registration window: items of the chosen kind are entered one after another into
// Table1's row being entered, beside the list of the kind's outgoing items (Query1) and their
// count (Query2). The working date and the kind are read from the chooser at each registration.
class TKARTOVANJE : public TForm {
public:
  TKARTOVANJE();

  std::unique_ptr<TQuery> Query1;
  std::unique_ptr<TQuery> Query2;
  std::unique_ptr<TTable> Table1;
  std::unique_ptr<TDataSource> DataSource1;
  std::unique_ptr<TDataSource> DataSource2;
  std::unique_ptr<TDataSource> DataSource3;

  TLabel* Label4;
  TDBEdit* DBEdit4;
  TLabel* Label5;
  TDBEdit* DBEdit5;
  TLabel* Label3;
  TDBEdit* DBEdit3;
  TDBCheckBox* DBCheckBox1;
  TDBGrid* DBGrid1;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;
  TNotice* StoredNotice;
  TLabel* Label1;
  TDBEdit* DBEdit1;
  TLabel* Label2;
  TDBEdit* DBEdit2;

  void FormActivate();
  void FormClose();
  void DBEdit4KeyPress(QChar& key);
  void DBEdit5Enter();
  void BitBtn1Click();
  void BitBtn2Click();

private:
  void ReopenLists();
};

extern TKARTOVANJE* KARTOVANJE;
