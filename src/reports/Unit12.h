#pragma once

#include "platform/db/TTable.h"

#include <memory>

class TSPISKOVI {
public:
  TSPISKOVI();
  std::unique_ptr<TTable> Table1;
};

extern TSPISKOVI* SPISKOVI;
