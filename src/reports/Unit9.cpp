#include "Unit9.h"

TKARTA* KARTA = nullptr;

TKARTA::TKARTA() {}
