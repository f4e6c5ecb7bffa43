#pragma once

#include "platform/db/TDataSource.h"
#include "platform/db/TTable.h"
#include "platform/ui/TBitBtn.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TDBGrid.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TShape.h"

#include <memory>

// The bag counts window: a plain editor of the table VRECE, its current row in five edits and
// every row in the grid. UNESI stores the row and starts the next one.
class TVRECE : public TForm {
public:
  TVRECE();

  std::unique_ptr<TTable> Table1;
  std::unique_ptr<TDataSource> DataSource1;

  TLabel* Label4;
  TLabel* Label1;
  TDBEdit* DBEdit1;
  TLabel* Label2;
  TDBEdit* DBEdit2;
  TLabel* Label3;
  TDBEdit* DBEdit3;
  TLabel* Label5;
  TDBEdit* DBEdit5;
  TLabel* Label6;
  TDBEdit* DBEdit6;
  TDBGrid* DBGrid1;
  TBitBtn* BitBtn1;
  TShape* Shape1;
  TShape* Shape2;
  TShape* Shape3;
  TShape* Shape4;
  TShape* Shape7;
  TShape* Shape8;

  void BitBtn1Click();
};

extern TVRECE* VRECE;
