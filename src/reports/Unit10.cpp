#include "Unit10.h"

TPOPIS* POPIS = nullptr;

TPOPIS::TPOPIS() {}
