#include "Unit8.h"

TOSTATAK* OSTATAK = nullptr;

TOSTATAK::TOSTATAK() {
  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("SELECT * FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA =:VRSTA");
  Query1->ParamByName("VRSTA")->SetAsString("0");
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("select count(brojposiljke) as suma from pisma");
  Query1->Open();
}
