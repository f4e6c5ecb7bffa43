#include "Unit8.h"

TOSTATAK* OSTATAK = nullptr;

TOSTATAK::TOSTATAK() {
  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("SELECT * FROM PISMA");
  Query1->SQL()->Add("WHERE VRSTA =:VRSTA");
  Query1->ParamByName("VRSTA")->SetAsString("0");
  Query1->SetFieldDefs({{"BROJPOSILJKE", TFieldType::ftString, 50},
                        {"VRSTA", TFieldType::ftString, 50},
                        {"VRSTAR", TFieldType::ftString, 30},
                        {"DATUM", TFieldType::ftDate},
                        {"PRPOSTA", TFieldType::ftFloat},
                        {"PRIMALAC", TFieldType::ftString, 30},
                        {"VREDNOST", TFieldType::ftFloat},
                        {"OTKUPNINA", TFieldType::ftFloat},
                        {"ZADUZENJE", TFieldType::ftFloat}});
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("select count(brojposiljke) as suma from pisma");
  Query1->Open();
}
