#include "Unit2.h"

TDOSTAVAUNOS* DOSTAVAUNOS = nullptr;

TDOSTAVAUNOS::TDOSTAVAUNOS() {
  SetBounds(28, 114, 792, 203);
  SetCaption("UNOS SA DOSTAVE");
  SetFont("MS Sans Serif", 8);
}
