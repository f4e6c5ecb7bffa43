#pragma once

// The clerk opens a window from the menu: a kind chooser, picking a kind from its list, which shows
// its entry window; or the counter window. For the tests of whole windows.
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "support/DeskDrive.h"

inline void ChooseForDispatch(const QString& kind) {
  NAVIGATOR->UNOS2->trigger();
  QVERIFY(QTest::qWaitForWindowActive(KARTOVANJEUNOS));
  Settle();
  Pick(KARTOVANJEUNOS->ComboBox1, kind);
  QVERIFY(QTest::qWaitForWindowActive(KARTOVANJE));
  Settle();
}

inline void ChooseForDelivery(const QString& kind) {
  NAVIGATOR->UNOS1->trigger();
  QVERIFY(QTest::qWaitForWindowActive(DOSTAVAUNOS));
  Settle();
  Pick(DOSTAVAUNOS->ComboBox1, kind);
  QVERIFY(QTest::qWaitForWindowActive(PISMADOSTAVA));
  Settle();
}

// The clerk chooses "ISPORUKA" then "ISPORUCI".
inline void OpenCounter() {
  NAVIGATOR->ISPORUCI1->trigger();
  QVERIFY(QTest::qWaitForWindowActive(ISPORUKA));
  Settle();
}
