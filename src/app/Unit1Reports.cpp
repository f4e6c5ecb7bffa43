// The report commands of the main window: each previews one variant of one report.

#include "Unit1.h"
#include "reports/Unit10.h"
#include "reports/Unit12.h"
#include "reports/Unit13.h"
#include "reports/Unit8.h"
#include "reports/Unit9.h"

// KARTA is one window shared by four commands, told apart by the variant they pass. The pointer is
// used unchecked, so the window must have been created before the menu is used.
void TNAVIGATOR::VKARTA1Click() {
  KARTA->PreviewVariant(TKARTA::Variant::V);
}

void TNAVIGATOR::PVKARTA1Click() {
  KARTA->PreviewVariant(TKARTA::Variant::PV);
}

// The digits in the handler names do not follow the reports: PEPISMA2 previews KARTA, PEPISMA3
// previews POPIS and PEPISMA1 previews SPISKOVI.
void TNAVIGATOR::PEPISMA2Click() {
  KARTA->PreviewVariant(TKARTA::Variant::PePisma);
}

void TNAVIGATOR::PEPAKETIVANVRECE1Click() {
  KARTA->PreviewVariant(TKARTA::Variant::PePaketiVanVrece);
}

void TNAVIGATOR::VREDNOSNAPISMA2Click() {
  POPIS->PreviewVariant(TPOPIS::Variant::VrednosnaPisma);
}

void TNAVIGATOR::PAKETI2Click() {
  POPIS->PreviewVariant(TPOPIS::Variant::Paketi);
}

void TNAVIGATOR::RINO2Click() {
  POPIS->PreviewVariant(TPOPIS::Variant::RIno);
}

void TNAVIGATOR::PEPISMA3Click() {
  POPIS->PreviewVariant(TPOPIS::Variant::PePisma);
}

void TNAVIGATOR::PEPAKETIVANVRECE2Click() {
  POPIS->PreviewVariant(TPOPIS::Variant::PePaketiVanVrece);
}

void TNAVIGATOR::VSPISAK1Click() {
  SPISKOVI->PreviewVariant(TSPISKOVI::Variant::V);
}

void TNAVIGATOR::PVSPISAK1Click() {
  SPISKOVI->PreviewVariant(TSPISKOVI::Variant::PV);
}

void TNAVIGATOR::ZSPISAK1Click() {
  SPISKOVI->PreviewVariant(TSPISKOVI::Variant::Z);
}

void TNAVIGATOR::PEPISMA1Click() {
  SPISKOVI->PreviewVariant(TSPISKOVI::Variant::PePisma);
}

// VREDNOSNAPISMA1 and PAKETI1 belong to OSTATAK, while the same names ending in 2 belong to POPIS.
void TNAVIGATOR::VREDNOSNAPISMA1Click() {
  OSTATAK->PreviewVariant(TOSTATAK::Variant::VrednosnaPisma);
}

void TNAVIGATOR::PAKETI1Click() {
  OSTATAK->PreviewVariant(TOSTATAK::Variant::Paketi);
}

void TNAVIGATOR::RINO1Click() {
  OSTATAK->PreviewVariant(TOSTATAK::Variant::RIno);
}

// Despite its name this entry sits in the KARTE menu and uses KARTAOSTATKA, not OSTATAK; it passes
// no variant.
void TNAVIGATOR::OSTATKA1Click() {
  KARTAOSTATKA->PreviewCounts();
}
