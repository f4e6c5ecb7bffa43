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
#include "platform/db/drivers/Store.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/TApplication.h"
#include "platform/ui/TForm.h"
#include "reports/Unit10.h"
#include "reports/Unit12.h"
#include "reports/Unit13.h"
#include "reports/Unit8.h"
#include "reports/Unit9.h"
#include "store/Layout.h"
#include "store/SettingsFile.h"
#include "store/StoreSetting.h"
#include "store/TableCheck.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// A folder name as a shell takes it.
QString ShellWord(const QString& text) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./-]+$"));
  if (plain.match(text).hasMatch()) return text;
  return QStringLiteral("'%1'").arg(QString(text).replace('\'', QStringLiteral("'\\''")));
}

// How to put right the folder a failed start left: a working folder that is gone is named; a folder without
// tables is given them by the init tool; a damaged table is named, and the desk opened it read only.
// Empty when none is the cause (the error names it), and for a store on a server, whose own message
// says what is wrong.
QString HowToFix() {
  if (DeskStore().kind != StoreKind::Folder) return {};
  // A working directory removed under the desk has no path any more.
  if (QDir::currentPath().isEmpty())
    return QStringLiteral(
        "The working folder does not exist any more. Start the desk in the folder of its tables.");
  const QDir folder = QDir::current();
  QStringList present;
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()})
    for (const QString& entry : folder.entryList(QDir::Files))
      if (entry.compare(layout->fileName, Qt::CaseInsensitive) == 0) present << folder.filePath(entry);
  if (present.isEmpty())
    return QStringLiteral("There are no tables in %1. Empty ones are made by:\n  postdesk-init %2")
        .arg(folder.path(), ShellWord(folder.path()));
  for (const QString& file : present)
    if (const QString damage = TableFileDamage(file); !damage.isEmpty())
      return QStringLiteral("%1 is damaged (%2). The desk changed nothing in it.").arg(file, damage);
  return {};
}

// The stores the windows work on, found as the first window to open each finds it: a store that
// cannot serve (no table file, a damaged one, a server that refuses) stops the start before the
// main window is shown. Only read: each is accepted by the first window that checks its fields.
// Held until the windows hold them, which then open them no second time.
std::vector<std::shared_ptr<Store>> OpenDeskStores() {
  std::vector<std::shared_ptr<Store>> stores;
  for (const TableLayout* layout : {&PismaLayout(), &VreceLayout()}) {
    stores.push_back(Store::Acquire(layout->fileName));
    stores.back()->Columns(layout->name);
  }
  return stores;
}

// A key of the settings file that the desk does not know is a typo until shown otherwise: a misspelt
// `database` would put the day's items into the folder unseen. Said before anything opens, with the
// store the desk then works on.
void ReportUnknownSettings() {
  const std::vector<UnknownSetting> unknown = UnknownSettings();
  if (unknown.empty()) return;
  QStringList lines;
  for (const UnknownSetting& setting : unknown)
    lines << (setting.key.isEmpty() ? QStringLiteral("The section [%1] in %2 is unknown and was ignored.")
                                          .arg(setting.section, setting.file)
                                    : QStringLiteral("The key '%1' in %2 is unknown and was ignored.")
                                          .arg(setting.key, setting.file));
  QStringList known;
  for (const char* key : kSettingKeys)
    known << QString::fromLatin1(key);
  lines << QString() << QStringLiteral("The keys the desk knows: %1.").arg(known.join(QStringLiteral(", ")))
        << QStringLiteral("The desk works on %1.").arg(StoreInUse());
  ShowError(QStringLiteral("Settings"), lines.join('\n'));
}

// The main window is the first object; the other twelve follow it.
void CreateMainWindow(TApplication& application) {
  application.CreateForm(NAVIGATOR);
}

void CreateOtherWindows(TApplication& application) {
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

} // namespace

void CreateDesk(TApplication& application) {
  CreateMainWindow(application);
  CreateOtherWindows(application);
}

int StartDesk(TApplication& application) {
  try {
    EnterDataFolder(QCoreApplication::arguments());
    ReportUnknownSettings();
    const std::vector<std::shared_ptr<Store>> stores = OpenDeskStores();
    CreateMainWindow(application);
    // Where a user looks first, and without a change to what the window shows.
    NAVIGATOR->StatusBar1->setToolTip(QStringLiteral("The desk works on %1.").arg(StoreInUse()));
    // The window system takes a while to map a window: the other windows are created meanwhile.
    // The main window is painted once they all are, by the event loop.
    application.MainForm()->Show();
    CreateOtherWindows(application);
  } catch (const std::exception& error) {
    if (TForm* main = application.MainForm()) main->hide();
    const bool database = dynamic_cast<const EDatabaseError*>(&error);
    QString text = (database ? QStringLiteral("EDatabaseError: ") : QStringLiteral("Exception: ")) +
                   ExceptionMessage(error);
    if (const QString fix = database ? HowToFix() : QString(); !fix.isEmpty())
      text += QStringLiteral("\n\n") + fix;
    ShowError(QStringLiteral("Application Error"), text);
    application.DestroyForms();
    return 1;
  }
  return 0;
}
