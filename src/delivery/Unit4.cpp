#include "Unit4.h"

#include "platform/db/StoreFields.h"

TPISMADOSTAVA* PISMADOSTAVA = nullptr;

TPISMADOSTAVA::TPISMADOSTAVA() {
  SetBounds(31, 161, 882, 425);
  SetCaption("PISMA SA DOSTAVE");
  SetFont("MS Sans Serif", 8);
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("PISMA.DB");
  Table1->SetFieldDefs(FieldDefsOf(PismaLayout()));
  Table1->Open();
}
