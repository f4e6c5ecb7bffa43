#include "Unit3.h"

TKARTOVANJEUNOS* KARTOVANJEUNOS = nullptr;

TKARTOVANJEUNOS::TKARTOVANJEUNOS() {
  SetBounds(29, 121, 738, 203);
  SetCaption("UNOS ZA KARTOVANJE");
  SetFont("MS Sans Serif", 8);
}
