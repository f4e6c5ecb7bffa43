/*
 * Drives the desk's own global windows and tables from a benchmark, without the clicks a clerk
 * would make. The item list functions work on POPIS, so the desk must have been created before
 * they are called, and the list opened before its rows are read.
 */
#include "DeskParts.h"

#include "app/Desk.h"
#include "dispatch/Unit3.h"
#include "platform/db/StoreFields.h"
#include "platform/db/TTable.h"
#include "reports/Unit10.h"

void OpenValueLetterList() {
  POPIS->Query1->Close();
  POPIS->Query2->Close();
  POPIS->Query1->SQL()->Clear();
  POPIS->Query2->SQL()->Clear();
  POPIS->Query1->SQL()->Add("SELECT * FROM PISMA");
  POPIS->Query1->SQL()->Add("WHERE VRSTA = \"1-VV\" and primalac = \"\"");
  // Counts under the same condition as Query1, so the total matches the rows listed.
  POPIS->Query2->SQL()->Add("SELECT COUNT(BROJPOSILJKE) AS ZBIR1 FROM PISMA");
  POPIS->Query2->SQL()->Add("WHERE VRSTA = \"1-VV\"  AND PRIMALAC = \"\"");
  POPIS->Query1->Open();
  POPIS->Query2->Open();
}

void ReadListedRows() {
  TQuery& rows = *POPIS->Query1;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    rows.FieldByName(QStringLiteral("BROJPOSILJKE"))->AsString();
    rows.FieldByName(QStringLiteral("PRPOSTA"))->AsString();
  }
}

void OpenCounterTable(TTable& table) {
  table.SetTableName("PISMA.DB");
  table.SetFieldDefs(FieldDefsOf(PismaLayout()));
  table.SetFilter("PRIMALAC <> ''");
  table.SetFiltered(true);
  table.Open();
}

void OpenRegistration(TApplication& application, const QString& store) {
  // Set before CreateDesk, so that the store is already named when the desk is created.
  qputenv("POSTDESK_DATABASE", store.toUtf8());
  CreateDesk(application);
  KARTOVANJEUNOS->Show();
  KARTOVANJEUNOS->ComboBox1->SetText("1-VV");
  KARTOVANJEUNOS->ComboBox1Change();
}
