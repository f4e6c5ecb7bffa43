#pragma once

#include <QString>

class TApplication;
class TTable;

// Pieces of the desk's windows that benchmarks drive without the rest of the window.

// Creates the desk on `store` (a connection string, or empty for the folder it is in) with the
// registration window open on the value letters.
void OpenRegistration(TApplication& application, const QString& store);
// The statements of the command "VREDNOSNA PISMA" in the item list, opened afresh.
void OpenValueLetterList();
// Reading the item list's rows alone, as its preparation reads them.
void ReadListedRows();
// Opens `table` as the counter window's table of incoming items, without the grid that
// follows it.
void OpenCounterTable(TTable& table);
