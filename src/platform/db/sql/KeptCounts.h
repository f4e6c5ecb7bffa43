#pragma once

#include "Compiler.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

struct TableLayout;

// A count answered from the counts the table file keeps of its rows (store/ItemCounts.h) instead
// of from the rows, so it costs the same at any size. It qualifies when every comparison of the
// condition tests
//   - a field of the layout's `countedValues` with = against a text or number constant or a
//     parameter holding a non-empty text or a number, or against the empty text;
//   - any counted field against the empty text (the blank rule, as the compiler applies it);
// and `countField` (empty: every row) is a counted field. Anything else takes the general path.
struct KeptCount {
  QString sql;                  // one row with one whole number
  std::vector<QVariant> values; // bound from ?1 on
};

std::optional<KeptCount> CompileKeptCount(const TableLayout& layout, const Condition& condition,
                                          const QString& countField,
                                          const std::vector<std::pair<QString, QVariant>>& params,
                                          SqlDialect dialect = SqlDialect::Sqlite);
