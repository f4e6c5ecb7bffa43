#pragma once

#include "platform/db/TQuery.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TImage.h"
#include "platform/ui/TMainMenu.h"
#include "platform/ui/TStatusBar.h"

#include <memory>

// The main window: the decorative picture, today's date in the status bar, and the menu that is
// the only way into the desk. Closing it ends the process.
class TNAVIGATOR : public TForm {
public:
  TNAVIGATOR();

  TImage* Image1;
  TStatusBar* StatusBar1;
  TMainMenu* MainMenu1;
  TMenuItem* DOSTAVA1;
  TMenuItem* UNOS1;
  TMenuItem* ISPORUKA1;
  TMenuItem* ISPORUCI1;
  TMenuItem* KARTOVANJE1;
  TMenuItem* UNOS2;
  TMenuItem* UNOSVRECA1;
  TMenuItem* IZVESTAJI1;
  TMenuItem* VKARTA1;
  TMenuItem* PVKARTA1;
  TMenuItem* ZKARTA1;
  TMenuItem* PEKARTA1;
  TMenuItem* PEPISMA2;
  TMenuItem* PEPAKETIVANVRECE1;
  TMenuItem* OSTATKA1;
  TMenuItem* POPISI1;
  TMenuItem* VREDNOSNAPISMA2;
  TMenuItem* PAKETI2;
  TMenuItem* RINO2;
  TMenuItem* PE1;
  TMenuItem* PEPISMA3;
  TMenuItem* PEPAKETIVANVRECE2;
  TMenuItem* SPISKOVIRAZMENE1;
  TMenuItem* VSPISAK1;
  TMenuItem* PVSPISAK1;
  TMenuItem* ZSPISAK1;
  TMenuItem* PESPISAK1;
  TMenuItem* PEPAKETI1;
  TMenuItem* PEPISMA1;
  TMenuItem* OSTATAK1;
  TMenuItem* VREDNOSNAPISMA1;
  TMenuItem* PAKETI1;
  TMenuItem* RINO1;
  TMenuItem* SERVIS1;
  TMenuItem* KRAJDANA1;
  // How many copies of the day before its end the archive keeps (beside the tables, or on the server).
  static constexpr int kKeptCopies = 90;
  // The end of day's three statements, fixed at design.
  std::unique_ptr<TQuery> Query1;
  std::unique_ptr<TQuery> Query2;
  std::unique_ptr<TQuery> Query3;

  void FormCreate();
  void UNOS1Click();
  void ISPORUCI1Click();
  void UNOS2Click();
  void UNOSVRECA1Click();
  void VKARTA1Click();
  void PVKARTA1Click();
  void PEPISMA2Click();
  void PEPAKETIVANVRECE1Click();
  void VREDNOSNAPISMA2Click();
  void PAKETI2Click();
  void RINO2Click();
  void PEPISMA3Click();
  void PEPAKETIVANVRECE2Click();
  void VSPISAK1Click();
  void PVSPISAK1Click();
  void ZSPISAK1Click();
  void PEPISMA1Click();
  void VREDNOSNAPISMA1Click();
  void PAKETI1Click();
  void RINO1Click();
  void OSTATKA1Click();
  void KRAJDANA1Click();
};

extern TNAVIGATOR* NAVIGATOR;
