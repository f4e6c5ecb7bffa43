#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"

#include <memory>

// The counter window: the incoming items (Table1, filtered on a recipient) in a grid, searched by
// number or recipient, handed out (deleted) or sent back to the sender (the recipient cleared,
// so the item leaves the view as an outgoing item). The hidden data edits supply the texts of
// the boxes; the hidden Edit3 holds the empty recipient that sending back writes.
class TISPORUKA : public TForm {
public:
  TISPORUKA();

  std::unique_ptr<TTable> Table1;
  std::unique_ptr<TDataSource> DataSource1;

  TBitBtn* BitBtn3;
  TEdit* Edit1;
  TBitBtn* BitBtn4;
  TEdit* Edit2;
  TBitBtn* BitBtn1;
  TBitBtn* BitBtn2;
  TDBGrid* DBGrid1;
  TDBEdit* DBEdit1;
  TDBEdit* DBEdit2;
  TEdit* Edit3;
  TDBEdit* DBEdit3;

  void FormActivate();
  void BitBtn3Click();
  void BitBtn4Click();
  void BitBtn1Click();
  void BitBtn2Click();

private:
  void Search(const QString& field, const QString& subject, TEdit* edit);
};

extern TISPORUKA* ISPORUKA;
