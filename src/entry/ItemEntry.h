#pragma once

#include "platform/db/TTable.h"
#include "platform/ui/TDBEdit.h"
#include "platform/ui/TLabel.h"
#include "platform/ui/TNotice.h"

#include <QString>

// What the two windows that register items share: the dispatch registration window's UNOS and
// the intake window's UNOS and UNOS R UPS.

// UNOS takes item numbers of exactly this many characters.
constexpr int ItemNumberLength = 13;
// Office codes have this many digits: a longer text in the office field is an item number
// scanned into it.
constexpr int OfficeCodeLength = 5;

// Registers the table's row being entered. The number typed must have exactly `numberLength`
// characters, or with 0 any number that is not empty, and the office text no more characters
// than an office code. A refused item shows the refusal and starts the row again empty; an
// accepted one gets the working date and the kind code written into the window's hidden edits,
// and starting the next row stores it. Returns whether the item was stored.
bool RegisterItem(TTable& table, const QString& number, int numberLength, const QString& office,
                  TDBEdit& dateEdit, const QString& date, TDBEdit& kindEdit, const QString& kind);

// Says to a screen reader, wherever its focus is, that an item was stored: the new count (as the
// count's query has it, before its field shows it) and the control the focus went back to, as
// their labels name them ("UKUPNO: 12. BROJPOSILJKE"). The focus alone says nothing when it was
// there already.
void AnnounceStored(TNotice& notice, const TLabel& countLabel, const QString& count, QWidget* focus);
