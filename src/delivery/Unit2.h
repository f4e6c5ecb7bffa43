#pragma once

#include "platform/ui/TForm.h"

class TDOSTAVAUNOS : public TForm {
public:
  TDOSTAVAUNOS();
};

extern TDOSTAVAUNOS* DOSTAVAUNOS;
