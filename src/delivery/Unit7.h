#pragma once

#include "platform/db/TTable.h"
#include "platform/ui/TForm.h"

#include <memory>

class TISPORUKA : public TForm {
public:
  TISPORUKA();
  std::unique_ptr<TTable> Table1;
};

extern TISPORUKA* ISPORUKA;
