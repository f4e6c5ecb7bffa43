#include "Desk.h"

#include "DataFolder.h"
#include "Unit1.h"
#include "delivery/Unit2.h"
#include "delivery/Unit4.h"
#include "delivery/Unit5.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"
#include "dispatch/Unit3.h"
#include "dispatch/Unit6.h"
#include "platform/db/EDatabaseError.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "reports/Unit10.h"
#include "reports/Unit12.h"
#include "reports/Unit13.h"
#include "reports/Unit8.h"
#include "reports/Unit9.h"

void CreateDesk(TApplication& application) {
  application.CreateForm(NAVIGATOR);
  application.CreateForm(DOSTAVAUNOS);
  application.CreateForm(KARTOVANJEUNOS);
  application.CreateForm(PISMADOSTAVA);
  application.CreateForm(KARTOVANJE);
  application.CreateForm(ISPORUKA);
  application.CreateForm(ISPORUCNAKNJIGA);
  application.CreateForm(OSTATAK);
  application.CreateForm(KARTA);
  application.CreateForm(POPIS);
  application.CreateForm(VRECE);
  application.CreateForm(SPISKOVI);
  application.CreateForm(KARTAOSTATKA);
}

int StartDesk(TApplication& application) {
  try {
    EnterDataFolder(QCoreApplication::arguments());
    CreateDesk(application);
  } catch (const std::exception& error) {
    const QString name = dynamic_cast<const EDatabaseError*>(&error) ? QStringLiteral("EDatabaseError")
                                                                     : QStringLiteral("Exception");
    Dialogs().ShowError(QStringLiteral("Application Error"),
                        name + QStringLiteral(": ") + ExceptionMessage(error));
    application.DestroyForms();
    return 1;
  }
  application.MainForm()->Show();
  return 0;
}
