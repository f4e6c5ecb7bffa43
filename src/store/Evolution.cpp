#include "Evolution.h"

#include <algorithm>

int MadeForVersion(int recorded) {
  return std::max(recorded, 1);
}

bool NeedsEvolving(int recorded, const TableLayout& layout) {
  return MadeForVersion(recorded) < LayoutVersion(layout);
}

QString EvolveTable(EvolvingTable& table, const TableLayout& layout) {
  if (!NeedsEvolving(table.RecordedVersion(), layout)) return {};
  // By name, not by the recorded version: another tool, or a field list that came in its own
  // way, may have added some of them already.
  for (const StoreField& field : layout.fields) {
    if (table.HasField(field.name)) continue;
    if (const QString error = table.AddField(field); !error.isEmpty()) return error;
  }
  return table.RecordVersion(LayoutVersion(layout));
}
