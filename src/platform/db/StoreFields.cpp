/*
 * Turns a table layout into field definitions in the layout's order; text fields keep their width,
 * while date, number and integer fields get a size of 0.
 */
#include "StoreFields.h"

std::vector<TFieldDef> FieldDefsOf(const TableLayout& layout) {
  std::vector<TFieldDef> defs;
  for (const StoreField& field : layout.fields) {
    switch (field.type) {
    case StoreType::Text:
      defs.push_back({field.name, TFieldType::ftString, field.width});
      break;
    case StoreType::Date:
      defs.push_back({field.name, TFieldType::ftDate, 0});
      break;
    case StoreType::Number:
      defs.push_back({field.name, TFieldType::ftFloat, 0});
      break;
    case StoreType::Integer:
      defs.push_back({field.name, TFieldType::ftInteger, 0});
      break;
    }
  }
  return defs;
}
