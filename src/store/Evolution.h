#pragma once

#include "Layout.h"

#include <QString>

// How a store made for an earlier version of a layout gains the fields added since: each store
// records the version of the layout its table was last made or evolved for (the folder's table
// file in its user_version, the server's table in its comment); a table recording an earlier
// version gets every field of the layout it lacks, added empty, and then records the layout's
// version, so the next opening finds nothing to do. A store recording no version was made before
// versions were recorded, by version 1. Fields are only added: a field a store has and the
// layout lacks stays, and a store recording a later version than the desk's is left as it is.

// One store's table as the evolution sees it, inside a transaction the caller holds.
class EvolvingTable {
public:
  virtual ~EvolvingTable() = default;
  // The version the table records; 0 when it records none.
  virtual int RecordedVersion() = 0;
  virtual bool HasField(const QString& name) = 0;
  // Each returns an empty text on success, else what went wrong.
  virtual QString AddField(const StoreField& field) = 0;
  virtual QString RecordVersion(int version) = 0;
};

// The version a table recording `recorded` was made for.
int MadeForVersion(int recorded);
// Whether a table recording `recorded` lacks fields of `layout`.
bool NeedsEvolving(int recorded, const TableLayout& layout);
// Adds the fields the table lacks and records the layout's version; nothing when it needs none.
// Returns an empty text on success, else what went wrong, the caller then rolling back.
QString EvolveTable(EvolvingTable& table, const TableLayout& layout);
