#pragma once

#include "platform/db/TQuery.h"

#include <QString>

// The step order the list reports' commands share: close both queries, clear both statements,
// give the list all fields of the items of its selection and the total its count line over its
// own selection, open both. A step that fails ends it there.
void OpenListAndTotal(TQuery& list, const QString& listSelection, TQuery& total, const QString& count,
                      const QString& totalSelection);
