#pragma once

#include "TField.h"
#include "store/Layout.h"

#include <vector>

// The declared field list of a stored table, for TDataSet::SetFieldDefs.
std::vector<TFieldDef> FieldDefsOf(const TableLayout& layout);
