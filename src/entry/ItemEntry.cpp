#include "ItemEntry.h"

#include "platform/ui/Dialogs.h"

bool RegisterItem(TTable& table, const QString& number, int numberLength, const QString& office,
                  TDBEdit& dateEdit, const QString& date, TDBEdit& kindEdit, const QString& kind) {
  const bool numberRefused = numberLength ? number.length() != numberLength : number.isEmpty();
  if (numberRefused || office.trimmed().length() > OfficeCodeLength) {
    ShowMessage("NIJE UPISAN ILI JE BROJ NEKOREKTAN");
    table.Delete();
    table.Insert();
    return false;
  }
  dateEdit.SetText(date);
  kindEdit.SetText(kind);
  table.Insert();
  return true;
}
