/*
 * Builds the main window with its menu and runs the end of day, which clears rows from the desk's
 * tables. The constructor lays out the window, ties menu entries to member handlers and fixes the
 * SQL of three deletions. Those queries lie idle until the clerk confirms KRAJDANA1Click, which
 * copies the tables, or leaves that to the store, and then runs them inside CloseDay. Pruning the
 * archive and reporting warnings come last. The order must hold: a failed copy has to stop the run
 * while the tables are still whole.
 */
#include "Unit1.h"

#include "DataFolder.h"

#include "delivery/Unit2.h"
#include "delivery/Unit7.h"
#include "dispatch/Unit11.h"
#include "dispatch/Unit3.h"
#include "platform/db/EventCause.h"
#include "platform/db/drivers/Store.h"
#include "platform/db/sql/StatementProgress.h"
#include "platform/ui/Design.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/SysUtils.h"
#include "platform/ui/TProgressWindow.h"
#include "platform/ui/WaitCursor.h"
#include "store/ArchiveTables.h"

#include <QDir>
#include <stdexcept>

// Null until a window is assigned to it; the constructor does not set it.
TNAVIGATOR* NAVIGATOR = nullptr;

TNAVIGATOR::TNAVIGATOR() {
  // The picture is compiled into the forms library, which a static link would otherwise drop.
  Q_INIT_RESOURCE(resources);
  SetBounds(30, 112, 970, 695);
  SetCaption("NAVIGATOR");
  SetFont("MS Sans Serif", 8);
  // Only registered here: the date panel stays blank until the form raises OnCreate.
  OnCreate = [this] { FormCreate(); };

  Image1 = new TImage(this);
  ::SetBounds(Image1, 0, -2, 921, 587);
  Image1->LoadPngPicture(":/navigator.png");

  StatusBar1 = new TStatusBar(this, 49);
  // Panels are numbered from 0 in the order added, so FormCreate's panel 1 is the one 100 wide.
  StatusBar1->AddPanel(50);
  StatusBar1->AddPanel(100);
  StatusBar1->AddPanel(50);

  MainMenu1 = new TMainMenu(this);
  // Adds one entry and returns it, so that it can be the parent of later ones; a parent must
  // therefore be made before its children. A null parent gives a top-level entry, and a null
  // handler leaves OnClick unset. The click closure copies the handler, because the parameter is
  // gone by the time anyone clicks.
  auto item = [this](TMenuItem* parent, const char* name, const char* caption,
                     void (TNAVIGATOR::*handler)()) {
    TMenuItem* added = MainMenu1->Add(parent, name, caption);
    if (handler) added->OnClick = [this, handler] { (this->*handler)(); };
    return added;
  };
  DOSTAVA1 = item(nullptr, "DOSTAVA1", "DOSTAVA", nullptr);
  UNOS1 = item(DOSTAVA1, "UNOS1", "UNOS", &TNAVIGATOR::UNOS1Click);
  ISPORUKA1 = item(nullptr, "ISPORUKA1", "ISPORUKA", nullptr);
  ISPORUCI1 = item(ISPORUKA1, "ISPORUCI1", "ISPORUCI", &TNAVIGATOR::ISPORUCI1Click);
  KARTOVANJE1 = item(nullptr, "KARTOVANJE1", "KARTOVANJE", nullptr);
  UNOS2 = item(KARTOVANJE1, "UNOS2", "UNOS PISAMA", &TNAVIGATOR::UNOS2Click);
  UNOSVRECA1 = item(KARTOVANJE1, "UNOSVRECA1", "UNOS VRECA", &TNAVIGATOR::UNOSVRECA1Click);
  IZVESTAJI1 = item(nullptr, "IZVESTAJI1", "KARTE", nullptr);
  VKARTA1 = item(IZVESTAJI1, "VKARTA1", "V KARTA", &TNAVIGATOR::VKARTA1Click);
  PVKARTA1 = item(IZVESTAJI1, "PVKARTA1", "PV KARTA", &TNAVIGATOR::PVKARTA1Click);
  ZKARTA1 = item(IZVESTAJI1, "ZKARTA1", "Z KARTA", nullptr);
  PEKARTA1 = item(IZVESTAJI1, "PEKARTA1", "PE KARTA", nullptr);
  PEPISMA2 = item(PEKARTA1, "PEPISMA2", "PE PISMA", &TNAVIGATOR::PEPISMA2Click);
  PEPAKETIVANVRECE1 =
      item(PEKARTA1, "PEPAKETIVANVRECE1", "PE PAKETI(VAN VRECE)", &TNAVIGATOR::PEPAKETIVANVRECE1Click);
  OSTATKA1 = item(IZVESTAJI1, "OSTATKA1", "OSTATKA", &TNAVIGATOR::OSTATKA1Click);
  POPISI1 = item(nullptr, "POPISI1", "POPISI", nullptr);
  VREDNOSNAPISMA2 = item(POPISI1, "VREDNOSNAPISMA2", "VREDNOSNA PISMA", &TNAVIGATOR::VREDNOSNAPISMA2Click);
  PAKETI2 = item(POPISI1, "PAKETI2", "PAKETI", &TNAVIGATOR::PAKETI2Click);
  RINO2 = item(POPISI1, "RINO2", "R INO", &TNAVIGATOR::RINO2Click);
  PE1 = item(POPISI1, "PE1", "PE", nullptr);
  PEPISMA3 = item(PE1, "PEPISMA3", "PE PISMA", &TNAVIGATOR::PEPISMA3Click);
  PEPAKETIVANVRECE2 =
      item(PE1, "PEPAKETIVANVRECE2", "PE PAKETI(VAN VRECE)", &TNAVIGATOR::PEPAKETIVANVRECE2Click);
  SPISKOVIRAZMENE1 = item(nullptr, "SPISKOVIRAZMENE1", "SPISKOVI RAZMENE", nullptr);
  VSPISAK1 = item(SPISKOVIRAZMENE1, "VSPISAK1", "V SPISAK", &TNAVIGATOR::VSPISAK1Click);
  PVSPISAK1 = item(SPISKOVIRAZMENE1, "PVSPISAK1", "PV SPISAK", &TNAVIGATOR::PVSPISAK1Click);
  ZSPISAK1 = item(SPISKOVIRAZMENE1, "ZSPISAK1", "Z SPISAK", &TNAVIGATOR::ZSPISAK1Click);
  PESPISAK1 = item(SPISKOVIRAZMENE1, "PESPISAK1", "PE SPISAK", nullptr);
  PEPAKETI1 = item(PESPISAK1, "PEPAKETI1", "PE PAKETI", nullptr);
  PEPISMA1 = item(PESPISAK1, "PEPISMA1", "PE PISMA", &TNAVIGATOR::PEPISMA1Click);
  OSTATAK1 = item(nullptr, "OSTATAK1", "OSTATAK", nullptr);
  VREDNOSNAPISMA1 = item(OSTATAK1, "VREDNOSNAPISMA1", "VREDNOSNA PISMA", &TNAVIGATOR::VREDNOSNAPISMA1Click);
  PAKETI1 = item(OSTATAK1, "PAKETI1", "PAKETI", &TNAVIGATOR::PAKETI1Click);
  RINO1 = item(OSTATAK1, "RINO1", "R INO", &TNAVIGATOR::RINO1Click);
  SERVIS1 = item(nullptr, "SERVIS1", "SERVIS", nullptr);
  KRAJDANA1 = item(SERVIS1, "KRAJDANA1", "KRAJ DANA", &TNAVIGATOR::KRAJDANA1Click);

  // An empty PRIMALAC marks an outgoing item; the intake window lists only rows where it is
  // filled.
  Query1 = std::make_unique<TQuery>("Query1");
  Query1->SQL()->Add("DELETE  FROM PISMA");
  Query1->SQL()->Add("WHERE PRIMALAC = ''");
  // No WHERE: the end of day empties this table.
  Query2 = std::make_unique<TQuery>("Query2");
  Query2->SQL()->Add("DELETE FROM VRECE");
  // The comparison is strict, so an item dated exactly on :danas stays, and other kinds are kept
  // whatever their age.
  Query3 = std::make_unique<TQuery>("Query3");
  Query3->SQL()->Add("delete from pisma");
  Query3->SQL()->Add("where datum <:danas  and vrsta = '5-R UPS'");
}

void TNAVIGATOR::FormCreate() {
  StatusBar1->SetPanelText(1, DateToStr(Date()));
}

void TNAVIGATOR::UNOS1Click() {
  // The window is only shown here, through its global pointer, so it must have been made before
  // the click. The next three handlers rely on the same.
  DOSTAVAUNOS->Show();
}

void TNAVIGATOR::ISPORUCI1Click() {
  ISPORUKA->Show();
}

void TNAVIGATOR::UNOS2Click() {
  KARTOVANJEUNOS->Show();
}

void TNAVIGATOR::UNOSVRECA1Click() {
  VRECE->Show();
}

void TNAVIGATOR::KRAJDANA1Click() {
  // Anything but a yes, closing the dialog included, leaves before a table or the archive is
  // touched.
  if (MessageDlg("DA LI ZAISTA ZELIS DA URADIS KRAJ DANA ?  ", TMsgDlgType::mtConfirmation,
                 {TMsgDlgBtn::mbYes, TMsgDlgBtn::mbNo}, 0) != TModalResult::mrYes)
    return;
  // Declared outside the block so that the warnings outlive the wait cursor and the progress
  // window and are shown once both are gone.
  QStringList warnings;
  {
    const WaitCursor wait;
    TProgressWindow progress("KRAJ DANA");
    // Read once, before any copy or deletion, so that CloseDay, the pruning and the space check
    // work by the same rules.
    const ArchiveRules rules = ArchiveSettings(warnings);
    // The day's copy is made before anything is deleted; without it nothing is. A server keeps it
    // itself, written in the same transaction as the deletions.
    progress.Step("KOPIRANJE TABELA U ARHIVU");
    const std::shared_ptr<Store> store = Store::Acquire("PISMA.DB");
    // Stays empty when the store archives days itself; that emptiness later skips the pruning and
    // the space check.
    QString archive;
    DaysCopy copy;
    if (!store->ArchivesDays()) {
      archive = ArchiveFolder();
      copy = MakeDaysCopy({}, archive, Now(), [&] { progress.Pulse(); });
      if (!copy.error.isEmpty())
        throw std::runtime_error(QStringLiteral("Cannot copy the tables into %1: %2. Nothing was deleted.")
                                     .arg(archive, copy.error)
                                     .toStdString());
    }
    // Declared after the progress window it refers to, so it is destroyed first and cannot pulse a
    // window that is gone.
    const StatementProgress pulses([&] { progress.Pulse(); });
    // The deletions are handed over as a callback, which lets the store join them with its own
    // archiving.
    store->CloseDay(rules.days, rules.eventDays, [&] {
      progress.Step("BRISANJE POSILJAKA I VRECA");
      Query1->Close();
      Query2->Close();
      {
        // The braces end this cause with Query1's deletion, so that the later ones do not fall
        // under it.
        const EventCause sent("sent");
        Query1->ExecSQL();
      }
      Query2->ExecSQL();
      Query3->Close();
      // On 20 March the limit is 13 March: an item of the 12th is deleted, one of the 13th stays.
      Query3->Params(0)->SetAsDate(Date().addDays(-7));
      // An incoming item kept past its days goes back to its sender.
      const EventCause returned("returned");
      Query3->ExecSQL();
    });
    // The deletions are done by now, so a failure from here on is reported but undoes nothing.
    if (!archive.isEmpty()) {
      const QString pruned = PruneArchive(archive, Now(), rules, copy.folder);
      // Gathered before the pruning result is tested, so that the error below can carry this
      // warning too.
      if (const QString room = ArchiveSpaceWarning(archive, copy.folder, rules); !room.isEmpty())
        warnings << room;
      // Throwing skips the warning dialog at the end, so the warnings travel inside the error
      // text.
      if (!pruned.isEmpty())
        throw std::runtime_error(
            (QStringList{QStringLiteral("The day was closed, but: %1").arg(pruned)} + warnings)
                .join("\n\n")
                .toStdString());
    }
  }
  if (!warnings.isEmpty()) MessageDlg(warnings.join("\n\n"), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
}
