/*
 * The lines change before the callback runs, so the owner reads the new text.
 */
#include "TStrings.h"

void TStrings::Clear() {
  lines_.clear();
  if (changed_) changed_();
}

void TStrings::Add(const QString& line) {
  lines_.append(line);
  if (changed_) changed_();
}
