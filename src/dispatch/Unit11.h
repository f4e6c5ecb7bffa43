#pragma once

#include "platform/ui/TForm.h"
#include "platform/db/TTable.h"

#include <memory>

class TVRECE : public TForm {
public:
  TVRECE();
  std::unique_ptr<TTable> Table1;
};

extern TVRECE* VRECE;
