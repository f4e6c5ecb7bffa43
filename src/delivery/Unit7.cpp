#include "Unit7.h"

#include "platform/db/StoreFields.h"

TISPORUKA* ISPORUKA = nullptr;

TISPORUKA::TISPORUKA() {
  SetBounds(75, 144, 890, 563);
  SetCaption("ISPORUKA");
  SetFont("MS Sans Serif", 8);
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("PISMA.DB");
  Table1->SetFieldDefs(FieldDefsOf(PismaLayout()));
  Table1->SetFilter("PRIMALAC <> ''");
  Table1->SetFiltered(true);
  Table1->Open();
}
