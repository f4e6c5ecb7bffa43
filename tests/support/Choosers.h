#pragma once

// The clerk opens a kind chooser from the menu and picks a kind from its list, which shows its
// entry window. For the tests of whole windows.
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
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
