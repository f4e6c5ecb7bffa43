#pragma once

#include "Timing.h"

// A table of steps timed at 1,000,000 items beside the same at 10,000 items, a step a line: the
// median and range (ms) of each side and the ratio of the medians. `width` is the steps' column
// and `gap` the room before the second side; each benchmark keeps its own layout.
struct ScaleTable {
  int width;
  int gap;
  void Header(const char* title) const;
  // Flushed at once, as a line can take minutes.
  void Row(const char* what, const Figures& large, const Figures& small) const;
};
