#pragma once

#include "platform/ui/TForm.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"

#include <memory>

class TKARTOVANJE : public TForm {
public:
  TKARTOVANJE();
  std::unique_ptr<TQuery> Query1;
  std::unique_ptr<TQuery> Query2;
  std::unique_ptr<TTable> Table1;
};

extern TKARTOVANJE* KARTOVANJE;
