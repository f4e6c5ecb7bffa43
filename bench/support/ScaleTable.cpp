/*
 * Prints the heading and rows of a two-sided timing table, with `width` and `gap` passed to printf
 * as field widths.
 */
#include "ScaleTable.h"

#include <cstdio>

void ScaleTable::Header(const char* title) const {
  std::printf("%-*s %-16s median [low..high]%*s%-16s median [low..high]%*sratio\n", width, title,
              "1,000,000 items", gap + 2, "", "10,000 items", gap + 1, "");
}

void ScaleTable::Row(const char* what, const Figures& large, const Figures& small) const {
  // The empty strings are padded to make the gaps. Medians of 3.00 and 2.00 end the line with a
  // ratio of 1.50.
  std::printf("%-*s %9.2f [%8.2f..%8.2f]%*s%9.2f [%8.2f..%8.2f]%*s%6.2f\n", width, what, large.median,
              large.low, large.high, gap, "", small.median, small.low, small.high, gap - 1, "",
              large.median / small.median);
  std::fflush(stdout);
}
