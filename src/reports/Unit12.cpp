#include "Unit12.h"

TSPISKOVI* SPISKOVI = nullptr;

TSPISKOVI::TSPISKOVI() {
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("VRECE.DB");
  Table1->Open();
}
