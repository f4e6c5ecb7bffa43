/*
 * Compares the counts kept in a server table with counts taken from the item rows, inside one
 * query, and returns the differences as text.
 */
#include "ServerCounts.h"

#include "store/ServerLink.h"

namespace {

const char kCountsFromRows[] =
    "SELECT coalesce(\"VRSTA\", ''), coalesce(\"VAN VRECE\", ''), (coalesce(\"BROJPOSILJKE\", '') <> "
    "'')::int, "
    "(coalesce(\"PRIMALAC\", '') <> '')::int, (\"PRPOSTA\" IS NOT NULL)::int, count(*) FROM \"PISMA\" "
    "GROUP BY 1, 2, 3, 4, 5";
// Grouping rows never yields a zero count, so kept zeros are left out before comparing.
const char kKeptCounts[] = "SELECT * FROM \"PISMA COUNTS\" WHERE \"N\" <> 0";

} // namespace

QStringList CountsDisagreement(ServerLink& link) {
  // Subtracting both ways catches either side's extras: 3 kept against 2 counted gives a "kept"
  // row ending in 3 and a "rows" row ending in 2.
  const ServerResult result =
      link.Run(QStringLiteral("SELECT concat_ws('|', 'kept', k.*) FROM ((%1) EXCEPT ALL (%2)) k UNION ALL "
                              "SELECT concat_ws('|', 'rows', r.*) FROM ((%2) EXCEPT ALL (%1)) r")
                   .arg(kKeptCounts, kCountsFromRows));
  if (!result.Ok()) return {result.Error()};
  QStringList rows;
  for (int row = 0; row < result.Rows(); ++row)
    rows << result.Text(row, 0);
  return rows;
}
