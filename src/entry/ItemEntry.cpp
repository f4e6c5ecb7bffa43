/*
 * Ends the row being entered one way or the other and leaves a fresh one open.
 */
#include "ItemEntry.h"

#include "platform/ui/Dialogs.h"

bool RegisterItem(TTable& table, const QString& number, int numberLength, TDBEdit& dateEdit,
                  const QString& date, TDBEdit& kindEdit, const QString& kind) {
  // With 13, twelve characters are refused; with 0, one is enough.
  if (numberLength ? number.length() != numberLength : number.isEmpty()) {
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
