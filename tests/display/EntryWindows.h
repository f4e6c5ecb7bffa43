#pragma once

// The two windows that register items, opened on the display as the clerk opens them.

#include "display/XTestInput.h"

#include "app/Unit1.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"

#include <QTest>

// The entry window of a kind ("KARTOVANJE" or "PISMADOSTAVA"), opened as the clerk does: the menu
// command shows the chooser, whose kind box is reached with Tab and the kind typed into it.
inline TForm* OpenEntry(XTestInput& input, const QString& window, int perKeyMs = 40) {
  const bool dispatch = window == "KARTOVANJE";
  (dispatch ? NAVIGATOR->UNOS2 : NAVIGATOR->UNOS1)->trigger();
  TForm* chooser = dispatch ? static_cast<TForm*>(KARTOVANJEUNOS) : DOSTAVAUNOS;
  TForm* entry = dispatch ? static_cast<TForm*>(KARTOVANJE) : PISMADOSTAVA;
  if (!QTest::qWaitForWindowActive(chooser)) return nullptr;
  input.Play(XTestInput::Script().Tap("Tab").Type("1-VV", perKeyMs));
  if (!QTest::qWaitForWindowActive(entry)) return nullptr;
  // The intake window starts on its sub-kind box; '+' moves on to the number.
  if (!dispatch) input.Play(XTestInput::Script().Type("+", perKeyMs));
  return entry;
}

inline QWidget* NumberEdit(const QString& window) {
  return window == "KARTOVANJE" ? static_cast<QWidget*>(KARTOVANJE->DBEdit4) : PISMADOSTAVA->DBEdit4;
}
