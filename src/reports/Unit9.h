#pragma once

class TKARTA {
public:
  TKARTA();
};

extern TKARTA* KARTA;
