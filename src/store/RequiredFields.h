#pragma once

#include "Layout.h"

#include <QString>

struct sqlite3;

// The first field of `layout` that the table of the open file lacks (names without regard to
// case), when the layout requires its fields (TableLayout::fieldsRequired); else an empty text.
// Only the fields of the version the file was made for are required: a later version's fields
// are added to it (Evolution.h). Only reads the file.
QString MissingRequiredField(sqlite3* db, const TableLayout& layout);
