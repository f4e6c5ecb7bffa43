#pragma once

#include "platform/ui/TForm.h"

class TKARTOVANJEUNOS : public TForm {
public:
  TKARTOVANJEUNOS();
};

extern TKARTOVANJEUNOS* KARTOVANJEUNOS;
