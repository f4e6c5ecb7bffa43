#pragma once

#include "platform/db/TQuery.h"

#include <memory>

class TOSTATAK {
public:
  TOSTATAK();
  std::unique_ptr<TQuery> Query1;
  std::unique_ptr<TQuery> Query2;
};

extern TOSTATAK* OSTATAK;
