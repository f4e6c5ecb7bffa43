/*
 * Decides whether the row being entered is stored or started again, and composes the spoken
 * confirmation.
 */
#include "ItemEntry.h"

#include <QAccessible>

#include "platform/ui/Dialogs.h"

bool RegisterItem(TTable& table, const QString& number, int numberLength, const QString& office,
                  TDBEdit& dateEdit, const QString& date, TDBEdit& kindEdit, const QString& kind) {
  // With 13 a text of 12 characters is refused; with 0 only an empty one is.
  const bool numberRefused = numberLength ? number.length() != numberLength : number.isEmpty();
  if (numberRefused || office.trimmed().length() > OfficeCodeLength) {
    ShowMessage("NIJE UPISAN ILI JE BROJ NEKOREKTAN");
    table.Delete();
    table.Insert();
    return false;
  }
  // Both texts must be in the row before Insert, which posts it.
  dateEdit.SetText(date);
  kindEdit.SetText(kind);
  table.Insert();
  return true;
}

void AnnounceStored(TNotice& notice, const TLabel& countLabel, const QString& count, QWidget* focus) {
  QString name;
  // A control without an accessible interface leaves the name empty.
  if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(focus))
    name = named->text(QAccessible::Name);
  if (name.endsWith(u':')) name.chop(1);
  notice.Announce(QString("%1 %2. %3").arg(countLabel.Caption(), count, name));
}
