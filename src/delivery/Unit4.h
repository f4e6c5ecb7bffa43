#pragma once

#include "platform/db/TTable.h"
#include "platform/ui/TForm.h"

#include <memory>

class TPISMADOSTAVA : public TForm {
public:
  TPISMADOSTAVA();
  std::unique_ptr<TTable> Table1;
};

extern TPISMADOSTAVA* PISMADOSTAVA;
