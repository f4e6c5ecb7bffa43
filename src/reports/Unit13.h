#pragma once

class TKARTAOSTATKA {
public:
  TKARTAOSTATKA();
};

extern TKARTAOSTATKA* KARTAOSTATKA;
