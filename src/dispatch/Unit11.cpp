#include "Unit11.h"

TVRECE* VRECE = nullptr;

TVRECE::TVRECE() {
  SetBounds(38, 123, 695, 531);
  SetCaption("VRECE");
  SetFont("MS Sans Serif", 8);
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("VRECE.DB");
  Table1->Open();
}
