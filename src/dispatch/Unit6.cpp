#include "Unit6.h"

TKARTOVANJE* KARTOVANJE = nullptr;

TKARTOVANJE::TKARTOVANJE() {
  SetBounds(202, 194, 769, 416);
  SetCaption("KARTOVANJE");
  SetFont("MS Sans Serif", 8);
  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("SELECT * FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA =:VRSTA and PRIMALAC = '' AND PRPOSTA <> ''");
  Query1->SetRequestLive(true);
  Query1->ParamByName("VRSTA")->SetAsString("0");
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS SVI FROM PISMA");
  Query2->SQL()->Add("WHERE  PRIMALAC = '' AND VRSTA =:VRSTA");
  Query2->ParamByName("VRSTA")->SetAsString("0");
  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("PISMA.DB");
  Query1->Open();
  Table1->Open();
}
