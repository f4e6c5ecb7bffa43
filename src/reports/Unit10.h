#pragma once

class TPOPIS {
public:
  TPOPIS();
};

extern TPOPIS* POPIS;
